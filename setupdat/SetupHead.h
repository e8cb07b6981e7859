#pragma once
// Reading the head of setup.dat: the version number and the component table (the map of the
// bytes is in SetupTypeUnit.h). The reader reports each field to a visitor as soon as it has read
// it, so a file cut short leaves exactly what was read before the cut.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/FileStream.h"
#include "setupdat/SetupSource.h"
#include "setupdat/SetupTypeUnit.h"

namespace setupdat {

class SetupHeadVisitor {
 public:
  virtual ~SetupHeadVisitor() = default;
  virtual void Modification(std::int32_t modification) = 0;
  // The number of records, once read and found to be one of the format; before the first record.
  virtual void ComponentCount(int /*count*/) {}
  // Record `index` (from 0), read whole and found to be one of the format.
  virtual void Component(int index, const TSetupComponentRec& rec) = 0;
};

// A value of the head that lies outside the format.
struct HeadFault {
  enum class Kind { ComponentCount, NameLength, ArchiveLength };
  Kind What = Kind::ComponentCount;
  int Component = 0;       // the record (from 0) of a length fault
  int Value = 0;           // the count or the length byte found
  int Limit = 0;           // kMaxComponents, or the capacity of the field
  std::size_t Offset = 0;  // of the byte found, from the start of the file
};

// Words the message of the platform::Exception raised for a fault.
using HeadFaultMessage = std::function<std::string(const HeadFault&)>;

// Reads the head from `source`, standing at the start of the file, and leaves it after the
// table, where the settings sections begin. A record is read field by field (each read names its
// field for the source) and judged once it has been read whole. A count above kMaxComponents, or
// a length byte above its field's capacity, raises platform::Exception(message(fault)): such a
// file is refused rather than guessed at.
void ReadSetupHead(SetupSource& source, SetupHeadVisitor& visitor,
                   const HeadFaultMessage& message);

// The installer's reading: from `file`, open at its start, through a FileSource. A read past the
// end raises EInOutError ("Read beyond end of file"); a fault's message names `fileName`.
void ReadSetupHead(platform::UntypedFile& file, const std::string& fileName,
                   SetupHeadVisitor& visitor);

}  // namespace setupdat
