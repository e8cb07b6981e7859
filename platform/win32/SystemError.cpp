#include "platform/SystemError.h"

#include <windows.h>

#include "platform/Utf16.h"

namespace platform {

namespace {

// A buffer that FormatMessageW allocated, given back with LocalFree.
class SystemText {
 public:
  SystemText() = default;
  ~SystemText() {
    if (text_) LocalFree(text_);
  }
  SystemText(const SystemText&) = delete;
  SystemText& operator=(const SystemText&) = delete;

  wchar_t** Receive() { return &text_; }
  const wchar_t* Get() const { return text_; }

 private:
  wchar_t* text_ = nullptr;
};

}  // namespace

std::string SystemErrorText(std::uint32_t code) {
  SystemText text;
  // With ALLOCATE_BUFFER the buffer argument is the address of the pointer to fill.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(text.Receive()), 0, nullptr);
  std::string message;
  if (length != 0 && text.Get()) message = Narrow(std::wstring_view(text.Get(), length));
  // System texts end in a line break (CR LF); the message is the text before it, full stop kept.
  while (!message.empty() && (message.back() == '\r' || message.back() == '\n'))
    message.pop_back();
  return message;
}

std::string SystemErrorTextOrCode(std::uint32_t code) {
  const std::string text = SystemErrorText(code);
  return text.empty() ? "код ошибки " + std::to_string(code) : text;
}

}  // namespace platform
