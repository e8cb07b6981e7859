#include "platform/CodePage.h"

#include "platform/Exceptions.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>

#include <memory>
#include <mutex>
#include <unordered_map>
#endif

namespace platform {

namespace {
#ifndef _WIN32
// A single-byte code page as a table: the Unicode character of each of its 256 bytes. A byte
// the page leaves undefined (0x98 in 1251) stands for the C1 control of the same value, as
// Windows' own conversion has it, so that every byte crosses and comes back.
struct ByteTable {
  char32_t character[256];
  std::unordered_map<char32_t, unsigned char> byteOf;
};

std::optional<char32_t> DecodeByte(iconv_t cd, unsigned char byte) {
  char in[1] = {static_cast<char>(byte)};
  char32_t out[2] = {};
  char* inPtr = in;
  char* outPtr = reinterpret_cast<char*>(out);
  std::size_t inLeft = 1, outLeft = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) ||
      outLeft != sizeof out - sizeof(char32_t))
    return std::nullopt;
  return out[0];
}

const ByteTable& TableOf(int codePage) {
  static std::mutex guard;
  static std::unordered_map<int, std::unique_ptr<ByteTable>> tables;
  const std::lock_guard<std::mutex> lock(guard);
  std::unique_ptr<ByteTable>& table = tables[codePage];
  if (!table) {
    const std::string name = "CP" + std::to_string(codePage);
    iconv_t cd = iconv_open("UTF-32LE", name.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) throw Exception("Unknown code page " + name);
    auto built = std::make_unique<ByteTable>();
    for (unsigned byte = 0; byte < 256; ++byte) {
      const char32_t c = DecodeByte(cd, static_cast<unsigned char>(byte)).value_or(byte);
      built->character[byte] = c;
      built->byteOf.emplace(c, static_cast<unsigned char>(byte));
    }
    iconv_close(cd);
    table = std::move(built);
  }
  return *table;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The characters of a UTF-8 text; empty when it is not well-formed UTF-8.
std::optional<std::u32string> DecodeUtf8(std::string_view utf8) {
  iconv_t cd = iconv_open("UTF-32LE", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw Exception("UTF-8 is not available");
  std::u32string out(utf8.size(), U'\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char* outPtr = reinterpret_cast<char*>(out.data());
  std::size_t outLeft = out.size() * sizeof(char32_t);
  const std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (rc == static_cast<std::size_t>(-1)) return std::nullopt;
  out.resize(out.size() - outLeft / sizeof(char32_t));
  return out;
}
#endif

// ASCII is the same in UTF-8 and in every code page the package uses, and most names are ASCII.
bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}
}  // namespace

#ifdef _WIN32
std::string AnsiToUtf8(std::string_view ansi, int codePage) {
  if (IsAscii(ansi)) return std::string(ansi);
  const int n = static_cast<int>(ansi.size());
  std::wstring wide(MultiByteToWideChar(codePage, 0, ansi.data(), n, nullptr, 0), L'\0');
  MultiByteToWideChar(codePage, 0, ansi.data(), n, wide.data(), static_cast<int>(wide.size()));
  std::string utf8(WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(),
                      static_cast<int>(utf8.size()), nullptr, nullptr);
  return utf8;
}

std::optional<std::string> Utf8ToAnsi(std::string_view utf8, int codePage) {
  if (IsAscii(utf8)) return std::string(utf8);
  const int n = static_cast<int>(utf8.size());
  const int wideLength = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), n, nullptr, 0);
  if (wideLength == 0) return std::nullopt;
  std::wstring wide(wideLength, L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), n, wide.data(), wideLength);
  BOOL usedDefault = FALSE;
  const int ansiLength = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength,
                                             nullptr, 0, nullptr, &usedDefault);
  if (ansiLength == 0 || usedDefault) return std::nullopt;
  std::string ansi(ansiLength, '\0');
  WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, ansi.data(),
                      ansiLength, nullptr, &usedDefault);
  return ansi;
}
#else
std::string AnsiToUtf8(std::string_view ansi, int codePage) {
  if (IsAscii(ansi)) return std::string(ansi);
  const ByteTable& table = TableOf(codePage);
  std::string utf8;
  utf8.reserve(ansi.size() * 2);
  for (char byte : ansi) AppendUtf8(utf8, table.character[static_cast<unsigned char>(byte)]);
  return utf8;
}

std::optional<std::string> Utf8ToAnsi(std::string_view utf8, int codePage) {
  if (IsAscii(utf8)) return std::string(utf8);
  const std::optional<std::u32string> characters = DecodeUtf8(utf8);
  if (!characters) return std::nullopt;
  const ByteTable& table = TableOf(codePage);
  std::string ansi;
  ansi.reserve(characters->size());
  for (char32_t c : *characters) {
    const auto found = table.byteOf.find(c);
    if (found == table.byteOf.end()) return std::nullopt;
    ansi += static_cast<char>(found->second);
  }
  return ansi;
}
#endif

std::size_t Utf8SequenceLength(std::string_view text) {
  if (text.empty()) return 0;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // range of the second byte
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if ((byte(i) & 0xC0) != 0x80) return 0;
  return length;
}

bool IsUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = Utf8SequenceLength(text.substr(at));
    if (length == 0) return false;
    at += length;
  }
  return true;
}

}  // namespace platform
