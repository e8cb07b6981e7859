#include "install/SetupAnswers.h"

#include <cstddef>
#include <string_view>
#include <utility>

#include "install/OptionText.h"
#include "platform/CodePage.h"
#include "platform/Exceptions.h"
#include "platform/FileStream.h"
#include "platform/WinPath.h"

namespace install {

namespace {

using option_text::Quoted;
using option_text::TrimBlanks;

constexpr char kSectionLine[] = "[LIRK Setup]";
constexpr char kLineEnd[] = "\r\n";

// The answers and their keys, in the order the writer writes them.
struct AnswerKey {
  const char* Key;
  std::optional<std::string> SetupAnswers::*Answer;
};
constexpr AnswerKey kKeys[] = {
    {"Dir", &SetupAnswers::InstallDir},
    {"Components", &SetupAnswers::Components},
    {"Group", &SetupAnswers::GroupName},
    {"Shortcuts", &SetupAnswers::Shortcuts},
};

// The keys, for a message: "Dir, Components, Group, Shortcuts".
std::string KeyList() {
  std::string list;
  for (const AnswerKey& answerKey : kKeys) {
    if (!list.empty()) list += ", ";
    list += answerKey.Key;
  }
  return list;
}

const AnswerKey* FindKey(std::string_view key) {
  for (const AnswerKey& answerKey : kKeys)
    if (platform::SameTextLatin(key, answerKey.Key)) return &answerKey;
  return nullptr;
}

CommandLineError LineError(const std::string& fileName, int lineNumber, const std::string& fault) {
  return CommandLineError("Файл ответов " + Quoted(fileName) + ", строка " +
                          std::to_string(lineNumber) + ": " + fault);
}

std::string ReadWholeFile(const std::string& fileName) {
  try {
    platform::UntypedFile file;
    file.ResetReadOnly(fileName);
    std::string bytes(static_cast<std::size_t>(file.FileSize()), '\0');
    if (!bytes.empty()) file.BlockRead(bytes.data(), bytes.size());
    file.Close();
    return bytes;
  } catch (const platform::Exception& error) {
    throw CommandLineError("Не удается прочитать файл ответов " + Quoted(fileName) + ": " +
                           error.Message());
  }
}

// The answers of the file's text `text`, by the reading rules of SetupAnswers.h.
SetupAnswers ParseAnswers(const std::string& fileName, std::string_view text) {
  SetupAnswers answers;
  bool sectionSeen = false;
  int lineNumber = 0;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t lineFeed = text.find('\n', start);
    const std::size_t end = lineFeed == std::string_view::npos ? text.size() : lineFeed;
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = TrimBlanks(line);
    if (line.empty() || line.front() == ';') continue;
    if (!sectionSeen) {
      if (!platform::SameTextLatin(line, kSectionLine))
        throw LineError(fileName, lineNumber,
                        std::string("ожидается строка раздела ") + kSectionLine + ".");
      sectionSeen = true;
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
      throw LineError(fileName, lineNumber, "нет знака «=»; ожидается ключ=значение.");
    // A CR that ends no line would be read into the value, which the writer could not write
    // back: such a line is none of the file's.
    if (line.find('\r') != std::string_view::npos)
      throw LineError(fileName, lineNumber,
                      "знак возврата каретки (CR) внутри строки; строки кончаются CR LF.");
    const std::string_view key = TrimBlanks(line.substr(0, equals));
    const AnswerKey* answerKey = FindKey(key);
    if (!answerKey)
      throw LineError(fileName, lineNumber,
                      "неизвестный ключ " + Quoted(key) + "; ключи файла: " + KeyList() + ".");
    std::optional<std::string>& answer = answers.*(answerKey->Answer);
    if (answer) throw LineError(fileName, lineNumber, "ключ " + Quoted(key) + " задан второй раз.");
    answer = std::string(TrimBlanks(line.substr(equals + 1)));
  }
  if (!sectionSeen)
    throw CommandLineError("Файл ответов " + Quoted(fileName) + ": нет строки раздела " +
                           kSectionLine + ".");
  return answers;
}

}  // namespace

SetupAnswers ReadSetupAnswers(const std::string& fileName) {
  const std::string bytes = ReadWholeFile(fileName);
  if (bytes.starts_with(platform::kUtf8ByteOrderMark))
    return ParseAnswers(fileName,
                        std::string_view(bytes).substr(platform::kUtf8ByteOrderMark.size()));
  // Without the mark: UTF-8 when it is well-formed UTF-8, else a file of earlier versions, in 1251.
  if (platform::IsUtf8(bytes)) return ParseAnswers(fileName, bytes);
  return ParseAnswers(fileName, platform::AnsiToUtf8(bytes));
}

std::optional<std::string> AnswersWriteFault(const std::string& fileName,
                                             const SetupAnswers& answers) {
  for (const AnswerKey& answerKey : kKeys) {
    const std::optional<std::string>& answer = answers.*(answerKey.Answer);
    if (!answer) continue;
    const std::string where =
        "В файл ответов " + Quoted(fileName) + " нельзя записать " + answerKey.Key;
    // A line break would end the line and start another, which the reader would take apart.
    if (answer->find_first_of("\r\n") != std::string::npos)
      return where + " с переводом строки в значении.";
    // The reader drops blanks around a value, so it would give back another one.
    if (TrimBlanks(*answer).size() != answer->size())
      return where + " с пробелом или табуляцией в начале или в конце значения.";
  }
  return std::nullopt;
}

void WriteSetupAnswers(const std::string& fileName, const SetupAnswers& answers) {
  if (const std::optional<std::string> fault = AnswersWriteFault(fileName, answers))
    throw CommandLineError(*fault);
  std::string text = std::string(platform::kUtf8ByteOrderMark) + kSectionLine + kLineEnd;
  for (const AnswerKey& answerKey : kKeys) {
    const std::optional<std::string>& answer = answers.*(answerKey.Answer);
    if (answer) text += std::string(answerKey.Key) + "=" + *answer + kLineEnd;
  }
  try {
    platform::UntypedFile file;
    file.Rewrite(fileName);
    file.BlockWrite(text.data(), text.size());
    file.Close();
  } catch (const platform::Exception& error) {
    throw CommandLineError("Не удается записать файл ответов " + Quoted(fileName) + ": " +
                           error.Message());
  }
}

void ApplyAnswers(SetupOptions& options, const SetupAnswers& answers) {
  const auto refuse = [&](const std::string& fault) {
    const std::string file = options.LoadAnswers ? " " + Quoted(*options.LoadAnswers) : "";
    return CommandLineError("Файл ответов" + file + ": " + fault);
  };
  // Every answer taken is judged before any is: a refused file leaves the options as they were.
  SetupOptions taken = options;
  if (!taken.InstallDir && answers.InstallDir) {
    if (const std::optional<std::string> fault = InstallDirFault(*answers.InstallDir))
      throw refuse(*fault);
    taken.InstallDir = CanonicalInstallDir(*answers.InstallDir);
  }
  if (!taken.GroupName && answers.GroupName) {
    if (const std::optional<std::string> fault = GroupNameFault(*answers.GroupName))
      throw refuse(*fault);
    taken.GroupName = answers.GroupName;
  }
  if (!taken.Components) taken.Components = answers.Components;
  if (!taken.Shortcuts && answers.Shortcuts) {
    const std::optional<ShortcutsFor> shortcuts = ShortcutsOfText(*answers.Shortcuts);
    if (!shortcuts)
      throw refuse("значение Shortcuts " + Quoted(*answers.Shortcuts) + " не годится; нужно " +
                   ShortcutsText(ShortcutsFor::AllUsers) + " или " +
                   ShortcutsText(ShortcutsFor::CurrentUser) + ".");
    taken.Shortcuts = ShortcutsChoice{*shortcuts, ChoiceSource::AnswersFile};
  }
  options = std::move(taken);
}

const char* ShortcutsText(ShortcutsFor shortcuts) {
  return shortcuts == ShortcutsFor::AllUsers ? "AllUsers" : "CurrentUser";
}

std::optional<ShortcutsFor> ShortcutsOfText(std::string_view text) {
  for (const ShortcutsFor shortcuts : {ShortcutsFor::AllUsers, ShortcutsFor::CurrentUser})
    if (platform::SameTextLatin(text, ShortcutsText(shortcuts))) return shortcuts;
  return std::nullopt;
}

}  // namespace install
