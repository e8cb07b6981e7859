#include "TextGuard.h"

#include <vector>

#include "DistText.h"
#include "Manifest.h"
#include "platform/CodePage.h"

namespace distkit {

TextGuard::TextGuard(std::string_view text, const std::string& sourceName)
    : text_(text), sourceName_(sourceName) {}

void TextGuard::Check() {
  CheckCharacters();
  at_ = 0;
  line_ = 1;
  CheckLayout();
}

void TextGuard::Fail(const std::string& message) const {
  throw EManifestError(sourceName_, line_, message);
}

bool TextGuard::AtEnd() const { return at_ >= text_.size(); }

unsigned char TextGuard::Byte(std::size_t ahead) const {
  return at_ + ahead < text_.size() ? static_cast<unsigned char>(text_[at_ + ahead]) : 0;
}

bool TextGuard::LooksAt(std::string_view what) const {
  return text_.substr(at_).starts_with(what);
}

void TextGuard::Advance(std::size_t count) {
  for (; count > 0 && !AtEnd(); --count, ++at_)
    if (text_[at_] == '\n') ++line_;
}

std::size_t TextGuard::SequenceLength() const {
  return AtEnd() ? 0 : platform::Utf8SequenceLength(text_.substr(at_));
}

std::string TextGuard::CharacterName() const {
  return distkit::CharacterName(text_.substr(at_, SequenceLength()));
}

void TextGuard::CheckCharacters() {
  while (!AtEnd()) {
    const std::size_t length = SequenceLength();
    if (length == 0) Fail("the line holds bytes that are not UTF-8");
    const unsigned char c = Byte();
    const bool control = (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F ||
                         (c == '\r' && Byte(1) != '\n');
    if (control) Fail("the line holds the control character " + CharacterName());
    Advance(length);
  }
}

void TextGuard::CheckLayout() {
  if (LooksAt("\xEF\xBB\xBF")) Advance(3);  // a byte order mark, which the library skips
  std::vector<char> open;  // the arrays and inline tables open in a value, '[' or '{'
  bool lineStart = true;  // nothing but white space yet on this line
  while (!AtEnd()) {
    const unsigned char c = Byte();
    if (c == '\n') {
      lineStart = true;
      Advance();
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r') {
      Advance();
      continue;
    }
    const bool first = lineStart;
    lineStart = false;
    if (c == '#') {
      while (!AtEnd() && Byte() != '\n') Advance();
    } else if (c == '"') {
      SkipBasicString();
    } else if (c == '\'') {
      SkipLiteralString();
    } else if (c >= 0x80 || c == ':') {
      // ':' outside a text belongs only to times, which no manifest holds and which the
      // library misreads in a date-time whose time does not start with a digit.
      Fail("the character " + CharacterName() + " may stand only in a text or a comment");
    } else if (c == '[' && first && open.empty()) {
      CheckTableName();
    } else if (((c >= '0' && c <= '9') || c == '+' || c == '-') && !AfterWordCharacter()) {
      CheckWordStartingWithDigitOrSign();
    } else {
      // In an array the library takes a '}' for the start of a value and misreads it.
      if (c == '}' && !open.empty() && open.back() == '[')
        Fail("'}' stands in an array, where it closes nothing");
      if (c == '[' || c == '{') open.push_back(static_cast<char>(c));
      if ((c == ']' || c == '}') && !open.empty()) open.pop_back();
      Advance();
    }
  }
}

void TextGuard::CheckWordStartingWithDigitOrSign() {
  const auto terminator = [](unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ']' || c == '}' ||
           c == ',' || c == '#';
  };
  std::size_t end = at_;
  while (end < text_.size() && !terminator(static_cast<unsigned char>(text_[end]))) ++end;
  const std::string_view run = text_.substr(at_, end - at_);
  const std::string_view word = run.substr(0, run.find('='));
  const bool digitFirst = Byte() >= '0' && Byte() <= '9';
  if (digitFirst && run.find('-') != std::string_view::npos)
    Fail("'" + std::string(run) + "' starts with a digit and holds '-': it is no integer, " +
         "and dates have no place in a manifest");
  for (std::size_t i = 0; i < run.size(); ++i) {
    const auto c = static_cast<unsigned char>(run[i]);
    if (c >= 0x80 || c == ':') {
      Advance(i);
      Fail("the character " + CharacterName() + " may stand only in a text or a comment");
    }
  }
  Advance(word.size());  // a key's '=' and its value are walked as usual
}

void TextGuard::CheckTableName() {
  Advance();
  const auto skipBlanks = [&] {
    while (Byte() == ' ' || Byte() == '\t') Advance();
  };
  if (Byte() == '[') Advance();
  skipBlanks();
  if (AtEnd()) return;
  const unsigned char c = Byte();
  const bool keyCharacter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '_' || c == '-';
  if (!keyCharacter && c != '"' && c != '\'' && c != ']')
    Fail("a table name must start with a letter, a digit, '_', '-' or a quote");
}

void TextGuard::SkipBasicString() {
  const bool multiLine = LooksAt("\"\"\"");
  Advance(multiLine ? 3 : 1);
  while (!AtEnd()) {
    const unsigned char c = Byte();
    if (c == '\n' && !multiLine) return;  // unterminated: the library says so
    if (c == '\\') {
      Advance();
      if (Byte() >= 0x80) Fail("the escape '\\' is followed by the character " + CharacterName());
      if (multiLine && IsBlank(Byte())) {
        // A line-ending backslash: the text goes on at the next character that is no white
        // space, which must not be one the library misreads as such.
        while (!AtEnd() && IsBlank(Byte())) Advance();
        if (Byte() >= 0x80)
          Fail("the character " + CharacterName() + " cannot follow a line-ending '\\'");
        continue;
      }
      Advance();
    } else if (multiLine && LooksAt("\"\"\"")) {
      Advance(3);
      for (int extra = 0; extra < 2 && Byte() == '"'; ++extra) Advance();  // quotes of the text
      return;
    } else if (!multiLine && c == '"') {
      Advance();
      return;
    } else {
      Advance();
    }
  }
}

void TextGuard::SkipLiteralString() {
  const bool multiLine = LooksAt("'''");
  Advance(multiLine ? 3 : 1);
  while (!AtEnd()) {
    const unsigned char c = Byte();
    if (c == '\n' && !multiLine) return;
    if (multiLine && LooksAt("'''")) {
      Advance(3);
      for (int extra = 0; extra < 2 && Byte() == '\''; ++extra) Advance();
      return;
    }
    Advance();
    if (!multiLine && c == '\'') return;
  }
}

bool TextGuard::AfterWordCharacter() const {
  if (at_ == 0) return false;
  const auto c = static_cast<unsigned char>(text_[at_ - 1]);
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         c == '_' || c == '-' || c == '+' || c == '.';
}

bool TextGuard::IsBlank(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace distkit
