#include "wizard/ControlText.h"

#include <richedit.h>

#include <algorithm>

namespace wizard {

namespace {

struct StreamSource {
  const std::string* text;
  std::size_t position;
};

DWORD CALLBACK ReadStreamSource(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* given) {
  auto& from = *reinterpret_cast<StreamSource*>(cookie);
  const std::size_t count =
      std::min<std::size_t>(from.text->size() - from.position, static_cast<std::size_t>(wanted));
  std::copy_n(from.text->data() + from.position, count, buffer);
  from.position += count;
  *given = static_cast<LONG>(count);
  return 0;
}

}  // namespace

std::string Text(HWND control) {
  const auto length = static_cast<int>(SendMessageA(control, WM_GETTEXTLENGTH, 0, 0));
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const auto got = static_cast<int>(SendMessageA(control, WM_GETTEXT, length + 1,
                                                 reinterpret_cast<LPARAM>(text.data())));
  text.resize(static_cast<std::size_t>(got));
  return text;
}

void SetText(HWND control, const std::string& text) { SetWindowTextA(control, text.c_str()); }

void SetPlainText(HWND richEdit, const std::string& text) {
  StreamSource source{&text, 0};
  EDITSTREAM stream{};
  stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
  stream.pfnCallback = ReadStreamSource;
  SendMessageA(richEdit, EM_STREAMIN, SF_TEXT, reinterpret_cast<LPARAM>(&stream));
}

}  // namespace wizard
