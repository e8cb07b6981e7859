#include "wizard/ControlText.h"

#include <richedit.h>

#include <algorithm>

#include "platform/Utf16.h"

namespace wizard {

namespace {

// The plain text a rich-text box reads in, as UTF-16 bytes.
struct StreamSource {
  const std::wstring* text;
  std::size_t position;  // in bytes
};

DWORD CALLBACK ReadStreamSource(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* given) {
  auto& from = *reinterpret_cast<StreamSource*>(cookie);
  const auto* bytes = reinterpret_cast<const BYTE*>(from.text->data());
  const std::size_t size = from.text->size() * sizeof(wchar_t);
  const std::size_t count =
      std::min<std::size_t>(size - from.position, static_cast<std::size_t>(wanted));
  std::copy_n(bytes + from.position, count, buffer);
  from.position += count;
  *given = static_cast<LONG>(count);
  return 0;
}

}  // namespace

std::string Text(HWND control) {
  const auto length = static_cast<int>(SendMessageW(control, WM_GETTEXTLENGTH, 0, 0));
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const auto got = static_cast<int>(SendMessageW(control, WM_GETTEXT, length + 1,
                                                 reinterpret_cast<LPARAM>(text.data())));
  text.resize(static_cast<std::size_t>(std::max(got, 0)));
  return platform::Narrow(text);
}

void SetText(HWND control, const std::string& text) {
  SetWindowTextW(control, platform::Wide(text).c_str());
}

void SetPlainText(HWND richEdit, const std::string& text) {
  const std::wstring wide = platform::Wide(text);
  StreamSource source{&wide, 0};
  EDITSTREAM stream{};
  stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
  stream.pfnCallback = ReadStreamSource;
  SendMessageW(richEdit, EM_STREAMIN, SF_TEXT | SF_UNICODE, reinterpret_cast<LPARAM>(&stream));
}

int AddItemText(HWND list, const std::string& text) {
  const std::wstring wide = platform::Wide(text);
  return static_cast<int>(
      SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str())));
}

std::string ItemText(HWND list, int index) {
  const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, index, 0);
  if (length == LB_ERR) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return platform::Narrow(text);
}

SIZE TextExtent(HWND window, const std::string& text) {
  const HDC dc = GetDC(window);
  const HGDIOBJ old =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
  const std::wstring wide = platform::Wide(text);
  SIZE size{};
  GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  return size;
}

std::string FittedPath(HWND window, const std::string& text, int width) {
  const std::wstring wide = platform::Wide(text);
  const HDC dc = GetDC(window);
  const HGDIOBJ old =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
  const auto widthOf = [dc](const std::wstring& line) {
    SIZE size{};
    GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &size);
    return size.cx;
  };
  std::wstring fitted = wide;
  if (widthOf(wide) > width) {
    const std::size_t root = wide.find(L'\\', wide.size() > 2 && wide[1] == L':' ? 3 : 0);
    const std::wstring head =
        (root == std::wstring::npos ? std::wstring() : wide.substr(0, root + 1)) + L"\u2026";
    // The longest end that fits after the head; at the least the head and the last letter.
    std::size_t keep = wide.size() - std::min(wide.size(), head.size());
    while (keep > 1 && widthOf(head + wide.substr(wide.size() - keep)) > width) --keep;
    fitted = head + wide.substr(wide.size() - keep);
  }
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  return platform::Narrow(fitted);
}

void DrawLine(HDC dc, const std::string& text, RECT& area, UINT format) {
  const std::wstring wide = platform::Wide(text);
  DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &area, format);
}

}  // namespace wizard
