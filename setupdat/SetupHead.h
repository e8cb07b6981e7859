#pragma once
// Reading the head of setup.dat: the version number and the component table (the map of the
// bytes is in SetupTypeUnit.h). The reader reports each field to a visitor as soon as it has read
// it, so a file cut short leaves exactly what was read before the cut.

#include <cstdint>
#include <string>

#include "platform/FileStream.h"
#include "setupdat/SetupTypeUnit.h"

namespace setupdat {

class SetupHeadVisitor {
 public:
  virtual ~SetupHeadVisitor() = default;
  virtual void Modification(std::int32_t modification) = 0;
  // Record `index` (from 0), read whole and found to be one of the format.
  virtual void Component(int index, const TSetupComponentRec& rec) = 0;
};

// Reads the head from `file`, open at its start, and leaves the file positioned after the table,
// where the settings sections begin. A read past the end raises EInOutError ("Read beyond end of
// file"). A count above kMaxComponents, or a length byte above its field's capacity, lies outside
// the format and raises platform::Exception naming `fileName`: such a file is refused rather than
// guessed at.
void ReadSetupHead(platform::UntypedFile& file, const std::string& fileName,
                   SetupHeadVisitor& visitor);

}  // namespace setupdat
