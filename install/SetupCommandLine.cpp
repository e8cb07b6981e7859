#include "install/SetupCommandLine.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "install/OptionText.h"
#include "install/SetupExitCode.h"
#include "platform/WinPath.h"

namespace install {

namespace {

using option_text::Quoted;
using option_text::TrimBlanks;

constexpr OptionDef<SetupOptions> kOptions[] = {
    {{"quiet", "S", ValueRule::None, OptionRole::QuietMode, "", nullptr},
     "установка без окна и без вопросов",
     [](SetupOptions& o, std::string) { o.Mode = RunMode::Quiet; }},
    {{"passive", "", ValueRule::None, OptionRole::Mode, "", nullptr},
     "показывается только ход установки, без вопросов",
     [](SetupOptions& o, std::string) { o.Mode = RunMode::Passive; }},
    {{"DIR", "", ValueRule::Checked, OptionRole::Plain, "папка", InstallDirFault},
     "папка установки, полный путь: C:\\папка или \\\\сервер\\ресурс\\папка",
     [](SetupOptions& o, std::string v) { o.InstallDir = CanonicalInstallDir(v); }},
    {{"COMPONENTS", "", ValueRule::AnyText, OptionRole::Plain, "список", nullptr},
     "устанавливаемые компоненты через запятую: номера от 0 или имена; пустой список — ни "
     "одного",
     [](SetupOptions& o, std::string v) { o.Components = std::move(v); }},
    {{"GROUP", "", ValueRule::Checked, OptionRole::Plain, "имя", GroupNameFault},
     "папка ярлыков в меню «Пуск»; пустое имя — сама папка «Программы»",
     [](SetupOptions& o, std::string v) { o.GroupName = std::move(v); }},
    {{"ALLUSERS", "", ValueRule::None, OptionRole::ShortcutsFor, "", nullptr},
     "ярлыки в папке «Программы» для всех пользователей (только с /quiet или /passive; так по "
     "умолчанию, когда установка идет от имени LocalSystem или службы без своего профиля)",
     [](SetupOptions& o, std::string) { o.Shortcuts = ShortcutsChoice{ShortcutsFor::AllUsers}; }},
    {{"CURRENTUSER", "", ValueRule::None, OptionRole::ShortcutsFor, "", nullptr},
     "ярлыки в папке «Программы» той учетной записи, от имени которой идет установка (только с "
     "/quiet или /passive; так по умолчанию для обычной учетной записи)",
     [](SetupOptions& o, std::string) {
       o.Shortcuts = ShortcutsChoice{ShortcutsFor::CurrentUser};
     }},
    {{"ACCEPTTERMS", "", ValueRule::None, OptionRole::Plain, "", nullptr},
     "условия использования приняты (без него /quiet и /passive ничего не устанавливают)",
     [](SetupOptions& o, std::string) { o.AcceptTerms = true; }},
    {{"NOREMOVE", "", ValueRule::None, OptionRole::Plain, "", nullptr},
     "не удалять найденную предыдущую версию; тогда ничего не устанавливается",
     [](SetupOptions& o, std::string) { o.NoRemove = true; }},
    {{"LOG", "", ValueRule::NotEmpty, OptionRole::Plain, "файл", nullptr},
     "записать журнал установки в файл",
     [](SetupOptions& o, std::string v) { o.LogFile = std::move(v); }},
    {{"SAVEINF", "", ValueRule::NotEmpty, OptionRole::Plain, "файл", nullptr},
     "записать в файл ответы: папку установки, компоненты, папку ярлыков и /ALLUSERS или "
     "/CURRENTUSER, если задан",
     [](SetupOptions& o, std::string v) { o.SaveAnswers = std::move(v); }},
    {{"LOADINF", "", ValueRule::NotEmpty, OptionRole::Plain, "файл", nullptr},
     "взять ответы из файла; параметры командной строки важнее",
     [](SetupOptions& o, std::string v) { o.LoadAnswers = std::move(v); }},
    {{"?", "help", ValueRule::None, OptionRole::Plain, "", nullptr},
     "показать эту справку",
     [](SetupOptions& o, std::string) { o.Help = true; }},
};

// The exit codes as the usage text describes them.
constexpr std::pair<SetupExitCode, const char*> kExitCodes[] = {
    {SetupExitCode::Installed, "установка завершена (или показана эта справка)"},
    {SetupExitCode::Refused, "командная строка, setup.dat или setup.txt не приняты; ничего не "
                             "изменено"},
    {SetupExitCode::Cancelled, "условия использования не приняты или установка отменена"},
    {SetupExitCode::NewerVersionInstalled, "уже установлена более новая версия ПК ЛИРК"},
    {SetupExitCode::EarlierKept, "предыдущая версия оставлена (/NOREMOVE или ответ «Нет»); "
                                 "ничего не установлено"},
    {SetupExitCode::Failed, "установка началась и не удалась; извлеченные файлы остаются"},
};

bool IsLatinLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// How much of `path` is its root, "X:\" or "\\server\share\" (without the last backslash when
// the share ends the path); 0 when `path` is not a full path.
std::size_t RootLength(std::string_view path) {
  if (path.size() >= 3 && IsLatinLetter(path[0]) && path[1] == ':' && path[2] == '\\') return 3;
  if (path.size() < 3 || path[0] != '\\' || path[1] != '\\') return 0;
  const std::size_t serverEnd = path.find('\\', 2);
  if (serverEnd == std::string_view::npos) return 0;
  const std::string_view server = path.substr(2, serverEnd - 2);
  // "\\.\" opens the device namespace, not a share ("\\?\" falls to the character rule).
  if (server.empty() || server == "." || server == "..") return 0;
  const std::size_t shareEnd = path.find('\\', serverEnd + 1);
  const std::size_t shareLength =
      (shareEnd == std::string_view::npos ? path.size() : shareEnd) - serverEnd - 1;
  if (shareLength == 0) return 0;
  return shareEnd == std::string_view::npos ? path.size() : shareEnd + 1;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The names between the separators of `path`, the empty ones left out.
std::vector<std::string_view> NamesOf(std::string_view path) {
  std::vector<std::string_view> names;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    if (end > start) names.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

// A full path as Windows reads it: its root, ending in `\`, and the names below it with `.`
// left out and each `..` resolved (one at the root stays there).
struct CanonicalPath {
  std::string Root;
  std::vector<std::string_view> Names;

  std::string Text() const {
    std::string text = Root;
    for (std::size_t i = 0; i < Names.size(); ++i) {
      if (i > 0) text += '\\';
      text += Names[i];
    }
    return text;
  }
};

// `path`, which has a root (RootLength), made canonical.
CanonicalPath Canonical(std::string_view path) {
  std::string slashes(path);
  std::replace(slashes.begin(), slashes.end(), '/', '\\');
  const std::size_t root = RootLength(slashes);
  CanonicalPath canonical;
  canonical.Root = platform::IncludeTrailingBackslash(slashes.substr(0, root));
  for (const std::string_view name : NamesOf(path.substr(root))) {
    if (name == ".") continue;
    if (name == "..") {
      if (!canonical.Names.empty()) canonical.Names.pop_back();
      continue;
    }
    canonical.Names.push_back(name);
  }
  return canonical;
}

// The first character of `path` that no Windows path may hold (a colon only where a drive
// letter has it), or nullopt.
std::optional<char> ForbiddenCharacter(std::string_view path) {
  constexpr std::string_view kForbidden = "<>\"|?*";
  for (std::size_t i = 0; i < path.size(); ++i) {
    const char c = path[i];
    if (static_cast<unsigned char>(c) < 32 || kForbidden.find(c) != std::string_view::npos ||
        (c == ':' && i != 1))
      return c;
  }
  return std::nullopt;
}

std::string CharacterText(char c) {
  if (static_cast<unsigned char>(c) < 32)
    return "с кодом " + std::to_string(static_cast<unsigned char>(c));
  return Quoted(std::string_view(&c, 1));
}

bool IsAllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The position an item of digits gives; nullopt when it is past any table's size.
std::optional<int> Position(std::string_view digits) {
  int number = 0;
  for (const char digit : digits) {
    number = number * 10 + (digit - '0');
    if (number > setupdat::kMaxComponents) return std::nullopt;
  }
  return number;
}

// The check marks one item of a component list sets: the position it gives, or every
// component of that name.
void MarkItem(std::string_view item, const std::string& list,
              const setupdat::ComponentTable& table, std::vector<bool>& marks) {
  const std::string where = "Список компонентов " + Quoted(list) + ": ";
  const int count = static_cast<int>(marks.size());
  if (item.empty()) throw CommandLineError(where + "пустой элемент.");
  if (IsAllDigits(item)) {
    const std::optional<int> number = Position(item);
    if (!number || *number >= count) {
      std::string fault = where + "компонента с номером " + std::string(item) + " нет; ";
      fault += count == 0 ? "в setup.dat нет компонентов."
                          : "номера от 0 до " + std::to_string(count - 1) + ".";
      throw CommandLineError(fault);
    }
    marks[static_cast<std::size_t>(*number)] = true;
    return;
  }
  bool named = false;
  for (int i = 0; i < count; ++i) {
    const std::string name = setupdat::ComponentName(table[static_cast<std::size_t>(i)]);
    if (platform::SameTextLatin(TrimBlanks(name), item)) {
      marks[static_cast<std::size_t>(i)] = true;
      named = true;
    }
  }
  if (!named) throw CommandLineError(where + "компонента " + Quoted(item) + " нет.");
}

}  // namespace

SetupOptions ParseSetupCommandLine(const std::vector<std::string>& arguments) {
  SetupOptions options = ParseCommandLine(kOptions, arguments);
  // The wizard's program-folder page keeps the person's own Programs folder: a choice it would
  // not follow is refused rather than dropped.
  if (options.Shortcuts && !options.Unattended() && !options.Help) {
    const std::string_view name =
        options.Shortcuts->For == ShortcutsFor::AllUsers ? "ALLUSERS" : "CURRENTUSER";
    // Named as it was written: a switch's argument is its prefix and its name.
    std::string given = "/" + std::string(name);
    for (const std::string& argument : arguments)
      if (argument.size() > 1 &&
          platform::SameTextLatin(std::string_view(argument).substr(1), name))
        given = argument;
    throw CommandLineError("Параметр " + Quoted(given) +
                           " действует только вместе с /quiet или /passive: мастер создает "
                           "ярлыки в папке «Программы» того, кто его запустил.");
  }
  return options;
}

bool SetupQuietAsked(const std::vector<std::string>& arguments) {
  return QuietModeAsked(RulesOf(kOptions), arguments);
}

std::optional<std::string> SetupLogAsked(const std::vector<std::string>& arguments) {
  return ValueAsked(RulesOf(kOptions), arguments, "LOG");
}

std::optional<std::string> InstallDirFault(std::string_view installDir) {
  if (installDir.empty()) return "папка установки не задана.";
  const std::string folder = "папка установки " + Quoted(installDir);
  const std::size_t root = RootLength(installDir);
  if (root == 0)
    return folder + " задана не полным путем; нужен путь вида C:\\папка или " +
           "\\\\сервер\\ресурс\\папка.";
  if (const std::optional<char> c = ForbiddenCharacter(installDir))
    return "в пути " + Quoted(installDir) + " недопустимый знак " + CharacterText(*c) + ".";
  // Judged as Windows will read it: `C:\lirk\..` is the root, whatever its spelling.
  const CanonicalPath canonical = Canonical(installDir);
  if (canonical.Names.empty())
    return folder + " — корень диска или сетевого ресурса; нужна папка в нем.";
  for (const std::string_view name : canonical.Names) {
    if (platform::IsDeviceName(name))
      return "в пути " + Quoted(installDir) + " имя " + Quoted(name) +
             " занято устройством Windows.";
    if (name.back() == '.' || name.back() == ' ')
      return "в пути " + Quoted(installDir) + " имя " + Quoted(name) +
             " оканчивается точкой или пробелом, которые Windows отбрасывает.";
  }
  const std::size_t length = platform::Utf16Length(canonical.Text());
  if (length > kMaxInstallDirLength)
    return folder + " длиннее " + std::to_string(kMaxInstallDirLength) + " знаков (в ней " +
           std::to_string(length) +
           "): имена файлов пакета в ней не уложатся в предел Windows в 259 знаков.";
  return std::nullopt;
}

std::string CanonicalInstallDir(std::string_view installDir) {
  return Canonical(installDir).Text();
}

std::optional<std::string> GroupNameFault(std::string_view groupName) {
  const std::string group = "папка ярлыков " + Quoted(groupName);
  if (!groupName.empty() && IsSeparator(groupName.front()))
    return group + " начинается с разделителя; нужно имя папки внутри папки «Программы».";
  for (std::size_t i = 0; i < groupName.size(); ++i) {
    const char c = groupName[i];
    if (c == ':') return group + " содержит двоеточие; нужно имя папки внутри папки «Программы».";
    if (static_cast<unsigned char>(c) < 32)
      return "в имени папки ярлыков " + Quoted(groupName) + " недопустимый знак " +
             CharacterText(c) + ".";
  }
  for (const std::string_view name : NamesOf(groupName))
    if (name.find_first_not_of(". ") == std::string_view::npos)
      return group + ": имя " + Quoted(name) +
             " из одних точек и пробелов выводит за папку «Программы» или теряется.";
  return std::nullopt;
}

std::vector<bool> ResolveComponents(const std::string& list, const setupdat::ComponentTable& table,
                                    int count) {
  if (count < 0 || count > setupdat::kMaxComponents)
    throw std::invalid_argument("ResolveComponents: count out of range");
  std::vector<bool> marks(static_cast<std::size_t>(count), false);
  if (TrimBlanks(list).empty()) return marks;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = list.find(',', start);
    const std::size_t end = comma == std::string::npos ? list.size() : comma;
    MarkItem(TrimBlanks(std::string_view(list).substr(start, end - start)), list, table, marks);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return marks;
}

std::string ComponentNumbers(const std::vector<bool>& checkMarks) {
  std::string numbers;
  for (std::size_t i = 0; i < checkMarks.size(); ++i) {
    if (!checkMarks[i]) continue;
    if (!numbers.empty()) numbers += ',';
    numbers += std::to_string(i);
  }
  return numbers;
}

std::string SetupUsageText() {
  constexpr char kLineEnd[] = "\r\n";
  std::string text = "Установка ЛИРК 3.0: setup.exe [параметры]; без параметров открывается "
                     "мастер установки.";
  text += kLineEnd;
  text += "Параметры (регистр латинских букв не важен, вместо / можно писать -):";
  text += kLineEnd;
  for (const OptionDef<SetupOptions>& option : kOptions) {
    text += "  /";
    text += option.Rule.Name;
    if (option.Rule.Rule != ValueRule::None) (text += "=") += option.Rule.Placeholder;
    if (!option.Rule.OtherName.empty()) (text += ", /") += option.Rule.OtherName;
    ((text += " — ") += option.Description) += kLineEnd;
  }
  text += "Коды завершения:";
  text += kLineEnd;
  for (const auto& [code, meaning] : kExitCodes)
    text += "  " + std::to_string(static_cast<int>(code)) + " — " + meaning + kLineEnd;
  return text;
}

}  // namespace install
