#include "LinkFile.h"

#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "platform/Utf16.h"

namespace install {

namespace {

std::string HexCode(HRESULT code) {
  char text[16];
  std::snprintf(text, sizeof text, "%08lx", static_cast<unsigned long>(code) & 0xFFFFFFFFul);
  return text;
}

void Require(HRESULT result, const char* step) {
  if (FAILED(result))
    throw std::runtime_error(std::string("reading a link: ") + step + " failed with " +
                             HexCode(result));
}

std::wstring WideName(const std::string& ansi) { return platform::Wide(ansi); }

// COM for the length of one reading, paired as it must be.
class ComForReading {
 public:
  ComForReading() { Require(CoInitialize(nullptr), "CoInitialize"); }
  ~ComForReading() { CoUninitialize(); }
};

}  // namespace

LinkFields ReadLinkFile(const std::string& linkFile) {
  const ComForReading com;
  IShellLinkW* link = nullptr;
  Require(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                           reinterpret_cast<void**>(&link)),
          "CoCreateInstance");
  IPersistFile* file = nullptr;
  LinkFields fields;
  try {
    Require(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)),
            "QueryInterface");
    Require(file->Load(WideName(linkFile).c_str(), STGM_READ), "Load");
    wchar_t text[INFOTIPSIZE];
    Require(link->GetPath(text, MAX_PATH, nullptr, 0), "GetPath");
    fields.Target = platform::Narrow(text);
    Require(link->GetWorkingDirectory(text, MAX_PATH), "GetWorkingDirectory");
    fields.WorkingFolder = platform::Narrow(text);
    Require(link->GetDescription(text, INFOTIPSIZE), "GetDescription");
    fields.Description = platform::Narrow(text);
    Require(link->GetArguments(text, INFOTIPSIZE), "GetArguments");
    fields.Arguments = platform::Narrow(text);
    Require(link->GetIconLocation(text, MAX_PATH, &fields.IconIndex), "GetIconLocation");
    fields.IconFile = platform::Narrow(text);
  } catch (...) {
    if (file) file->Release();
    link->Release();
    throw;
  }
  file->Release();
  link->Release();
  return fields;
}

bool SystemHasText(HRESULT code) {
  char text[1024];
  return FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                        static_cast<DWORD>(code), 0, text, sizeof text, nullptr) != 0;
}

std::string SystemTexts::OnThisSystem() const {
  const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  const bool wine = ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
  const bool russian = PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_RUSSIAN;
  if (wine) return russian ? WineRussian : WineEnglish;
  return russian ? WindowsRussian : WindowsEnglish;
}

std::string ExpectedOleMessage(HRESULT code) {
  const struct {
    HRESULT code;
    SystemTexts texts;
  } table[] = {
      {HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND),
       {"Путь не найден.", "Path not found.", "Системе не удается найти указанный путь.",
        "The system cannot find the path specified."}},
      {HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE),
       {"Слишком длинное имя файла.", "File name is too long.",
        "Имя файла или его расширение имеет недопустимую длину.",
        "The filename or extension is too long."}},
      {HRESULT_FROM_WIN32(ERROR_INVALID_NAME),
       {"Неверное имя.", "Invalid name.",
        "Синтаксическая ошибка в имени файла, имени папки или метке тома.",
        "The filename, directory name, or volume label syntax is incorrect."}},
      {RPC_E_CHANGED_MODE,
       {"OLE error 80010106", "OLE error 80010106",
        "Невозможно изменить режим потока после его установки.",
        "Cannot change thread mode after it is set."}},
      {E_FAIL, {"Сбой вызова.", "Call failed.", "Неопознанная ошибка", "Unspecified error"}},
      // A text on Windows, none under Wine.
      {E_NOINTERFACE,
       {"OLE error 80004002", "OLE error 80004002", "Интерфейс не поддерживается",
        "No such interface supported"}},
      // No system has a text for these: the code in hexadecimal, its leading zeros kept.
      {static_cast<HRESULT>(0x8FFF1234),
       {"OLE error 8fff1234", "OLE error 8fff1234", "OLE error 8fff1234", "OLE error 8fff1234"}},
      {static_cast<HRESULT>(0x00ABCDEF),
       {"OLE error 00abcdef", "OLE error 00abcdef", "OLE error 00abcdef", "OLE error 00abcdef"}},
      {static_cast<HRESULT>(0xCAFEBABE),
       {"OLE error cafebabe", "OLE error cafebabe", "OLE error cafebabe", "OLE error cafebabe"}},
  };
  for (const auto& row : table) {
    if (row.code == code) return row.texts.OnThisSystem();
  }
  throw std::logic_error("no expected text for the code " + HexCode(code));
}

std::vector<std::string> FolderEntries(std::string ansiFolder) {
  if (ansiFolder.empty() || ansiFolder.back() != '\\') ansiFolder += '\\';
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(platform::Wide(ansiFolder + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE)
    throw std::runtime_error("cannot list the folder " + ansiFolder);
  std::vector<std::string> names;
  do {
    const std::string name = platform::Narrow(found.cFileName);
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

bool FileExists(const std::string& fileName) {
  const DWORD attributes = GetFileAttributesW(platform::Wide(fileName).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace install
