#include "install/UninstallLog.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "platform/CodePage.h"

namespace install {

namespace {
constexpr char kLineEnd[] = "\r\n";
constexpr char kEndOfText = 26;
}  // namespace

UninstallLogWriter::UninstallLogWriter(const std::string& fileName, const std::string& installDir,
                                       const std::string& groupDir) {
  file_.Rewrite(fileName);
  WriteLines({installDir, groupDir});
}

UninstallLogWriter::UninstallLogWriter(const platform::HeldFolder& folder, std::string_view name,
                                       const std::string& knownAs, const std::string& installDir,
                                       const std::string& groupDir) {
  file_.RewriteIn(folder, name, knownAs);
  WriteLines({installDir, groupDir});
}

void UninstallLogWriter::WriteLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + kLineEnd;
  Write(std::move(text));
}

void UninstallLogWriter::WriteLine(const std::string& line) { Write(line + kLineEnd); }

void UninstallLogWriter::Write(std::string text) {
  if (text.empty()) return;
  if (!utf8_) {
    if (const std::optional<std::string> ansi = platform::Utf8ToAnsi(text)) {
      file_.BlockWrite(ansi->data(), ansi->size());
      written_ += text;
      return;
    }
    utf8_ = true;
    text = std::string(platform::kUtf8ByteOrderMark) + written_ + text;
    written_.clear();
    file_.Seek(0);
  }
  file_.BlockWrite(text.data(), text.size());
}

void UninstallLogWriter::Close() { file_.Close(); }

UninstallLogReader::UninstallLogReader(std::string bytes) {
  if (bytes.starts_with(platform::kUtf8ByteOrderMark))
    bytes_ = bytes.substr(platform::kUtf8ByteOrderMark.size());
  else
    bytes_ = platform::AnsiToUtf8(bytes);
  const std::size_t stop = bytes_.find(kEndOfText);
  end_ = stop == std::string::npos ? bytes_.size() : stop;
}

std::string UninstallLogReader::ReadLine() {
  if (AtEnd()) return {};
  std::size_t stop = bytes_.find('\r', position_);
  if (stop == std::string::npos || stop > end_) stop = end_;
  std::string line = bytes_.substr(position_, stop - position_);
  position_ = stop;
  if (position_ < end_) {  // at the CR
    ++position_;
    if (position_ < end_ && bytes_[position_] == '\n') ++position_;
  }
  return line;
}

UninstallLogContents ReadUninstallLog(const std::string& fileName) {
  platform::UntypedFile file;
  file.ResetReadOnly(fileName);
  std::string bytes(static_cast<std::size_t>(file.FileSize()), '\0');
  if (!bytes.empty()) file.BlockRead(bytes.data(), bytes.size());
  file.Close();

  UninstallLogReader reader(std::move(bytes));
  UninstallLogContents contents;
  contents.InstallDir = reader.ReadLine();
  contents.GroupDir = reader.ReadLine();
  while (!reader.AtEnd()) contents.Entries.push_back(reader.ReadLine());
  return contents;
}

}  // namespace install
