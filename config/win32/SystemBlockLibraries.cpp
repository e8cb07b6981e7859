// The system's module loader for block libraries. A module is loaded by the full path of the
// installed "bin" folder and its name, never by the bare name: a bare name is searched for in
// the folder of setup.exe (a download folder, say) and in the current folder and along PATH
// before anything else, so a DLL of the same name planted there would run inside the installer.
// A module whose file the installation wrote is checked first to be that file, unchanged, and
// held open against any change until it is loaded (WrittenLibrary.h).
// Where the system can, the module's own dependencies are looked for beside it and in System32
// only: the system's default folders would put the folder of setup.exe first, where a DLL of a
// dependency's name could have been planted.
#include <windows.h>

#include <memory>
#include <string>

#include "config/BlockLibrary.h"
#include "config/LibInfoCall.h"
#include "config/WrittenLibrary.h"
#include "platform/Exceptions.h"
#include "platform/SystemError.h"
#include "platform/Utf16.h"

namespace config {

namespace {

// A plain file name: not empty, no folder part, no drive, not "." or "..". Anything else would
// let the library list reach outside the installed "bin" folder.
bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of("\\/:") == std::string::npos;
}

// Whether LoadLibraryEx knows the LOAD_LIBRARY_SEARCH_* flags: systems that have
// AddDllDirectory and SetDefaultDllDirectories do (Windows 8 on, Windows 7 and Vista with the
// DLL-search update); older ones refuse the flags as an invalid parameter.
bool SystemHasSearchFlags() {
  const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  return kernel && GetProcAddress(kernel, "AddDllDirectory") &&
         GetProcAddress(kernel, "SetDefaultDllDirectories");
}

class SystemBlockLibrary final : public BlockLibrary {
 public:
  SystemBlockLibrary(HMODULE module, GetLibInfoProc getLibInfo)
      : module_(module), getLibInfo_(getLibInfo) {}
  ~SystemBlockLibrary() override { FreeLibrary(module_); }
  SystemBlockLibrary(const SystemBlockLibrary&) = delete;
  SystemBlockLibrary& operator=(const SystemBlockLibrary&) = delete;

  void GetLibInfo(LibInfoQuery query, std::int32_t* index, std::int32_t* value,
                  char* text) override {
    getLibInfo_(static_cast<std::int32_t>(query), index, value, text);
  }

 private:
  HMODULE module_;
  GetLibInfoProc getLibInfo_;  // never null: Load refuses a module without the export
};

class SystemLibraryLoader final : public BlockLibraryLoader {
 public:
  std::unique_ptr<BlockLibrary> Load(const std::string& folder, const std::string& name,
                                     const WrittenFile* written) override {
    if (!IsPlainFileName(name))
      throw platform::Exception("Недопустимое имя библиотеки блоков: '" + name + "'.");
    const std::string path = folder + "\\" + name;
    // A file the installation wrote is loaded only as it was written, and is held so until the
    // loader has mapped it.
    platform::NativeFile held;
    if (written) held = OpenUnchangedLibrary(path, *written);
    const DWORD flags = SystemHasSearchFlags()
                            ? LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32
                            : LOAD_WITH_ALTERED_SEARCH_PATH;
    const HMODULE module = LoadLibraryExW(platform::Wide(path).c_str(), nullptr, flags);
    if (!module) {
      const DWORD error = GetLastError();
      throw platform::Exception("Не удалось загрузить библиотеку блоков '" + path +
                                "': " + platform::SystemErrorTextOrCode(error));
    }
    const FARPROC found = GetProcAddress(module, "GetLibInfo");
    if (!found) {
      FreeLibrary(module);
      throw platform::Exception("В библиотеке блоков '" + path + "' нет функции GetLibInfo.");
    }
    const auto getLibInfo =
        reinterpret_cast<GetLibInfoProc>(reinterpret_cast<void*>(found));
    try {
      return std::make_unique<SystemBlockLibrary>(module, getLibInfo);
    } catch (...) {
      FreeLibrary(module);
      throw;
    }
  }
};

}  // namespace

std::unique_ptr<BlockLibraryLoader> MakeSystemLibraryLoader() {
  return std::make_unique<SystemLibraryLoader>();
}

}  // namespace config
