#pragma once
// Expected bytes of the binary formats (ZLB archives, setup.dat, UnInstal.dat), spelt out by the
// tests independently of the code that writes and reads them: integers little-endian, texts in
// code page 1251 as they lie in the files.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace test_support {

// The UTF-8 text in code page 1251, by a table of its own: ASCII, the Russian letters (А..я,
// Ё, ё) and « » № – — €. Raises std::invalid_argument for any other character, so that a test
// spells what it means in bytes instead.
std::string Cp1251(std::string_view utf8);

// `text` `times` over, for long texts of letters that take more than a byte in UTF-8.
std::string Repeated(std::string_view text, std::size_t times);

// The four bytes of a 32-bit integer, lowest first.
std::string Int32Bytes(std::int32_t value);
// A counted string: one length byte and the characters (at most 255) of the UTF-8 `text` in
// 1251; CountedBytes takes the characters' bytes as they are.
std::string CountedString(std::string_view text);
std::string CountedBytes(std::string_view bytes);
// Counted strings one after another, as lists of texts lie in a file.
std::string CountedStrings(std::initializer_list<std::string_view> texts);
// A short string in a field of fixed capacity: the length byte, the characters (of the UTF-8
// `text` in 1251), and `fill` up to `capacity` characters. A fill other than zero is junk that a
// reader must not take as text.
std::string FixedString(std::string_view text, std::size_t capacity, char fill = '\0');

// Overwrites the four bytes at `offset` with `value`, lowest first.
void PutInt32(std::string& bytes, std::size_t offset, std::uint32_t value);
// The 32-bit integer whose four bytes lie at `offset`, lowest first.
std::int32_t Int32At(std::string_view bytes, std::size_t offset);

}  // namespace test_support
