#include "platform/SystemError.h"

#include <windows.h>

namespace platform {

namespace {

// A buffer that FormatMessageA allocated, given back with LocalFree.
class SystemText {
 public:
  SystemText() = default;
  ~SystemText() {
    if (text_) LocalFree(text_);
  }
  SystemText(const SystemText&) = delete;
  SystemText& operator=(const SystemText&) = delete;

  char** Receive() { return &text_; }
  const char* Get() const { return text_; }

 private:
  char* text_ = nullptr;
};

}  // namespace

std::string SystemErrorText(std::uint32_t code) {
  SystemText text;
  // With ALLOCATE_BUFFER the buffer argument is the address of the pointer to fill.
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char*>(text.Receive()), 0, nullptr);
  std::string message;
  if (length != 0 && text.Get()) message.assign(text.Get(), length);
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
