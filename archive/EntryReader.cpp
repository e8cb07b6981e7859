#include "archive/EntryReader.h"

#include "platform/Exceptions.h"

namespace zlb {

EntryReader::EntryReader(platform::FileStream& archive) : input_(archive), inflater_(input_) {}

bool EntryReader::DataInside(const TZLBFileRec& record, std::int64_t archiveSize) {
  if (record.FileSize < 0 || record.DataOffset < 0 || record.DataOffset > archiveSize)
    return false;
  return record.Stored == 0 ||
         static_cast<std::int64_t>(record.FileSize) <= archiveSize - record.DataOffset;
}

void EntryReader::Start(const TZLBFileRec& record) {
  input_.Seek(record.DataOffset);
  stored_ = record.Stored != 0;
  if (!stored_) inflater_.Restart();
}

void EntryReader::Read(void* destination, std::size_t count, std::size_t& produced) {
  if (!stored_) {
    inflater_.Read(destination, count, produced);
    return;
  }
  produced = input_.Read(destination, count);
  if (produced != count) throw platform::EInOutError(platform::EInOutError::kReadBeyondEnd);
}

}  // namespace zlb
