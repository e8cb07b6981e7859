#include "install/win32/ComShellLinks.h"

#include <windows.h>
#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>

#include <array>

#include "install/win32/ComPtr.h"
#include "install/win32/OleError.h"
#include "platform/Utf16.h"

namespace install {

namespace {

// COM initialised on this thread for the length of one call. A CoInitialize that succeeded
// (S_OK, or S_FALSE when the thread already had COM) is paired with one CoUninitialize; one that
// failed raises and is not paired, so the caller's own apartment is left alone.
class ComInitialization {
 public:
  ComInitialization() { OleCheck(CoInitialize(nullptr)); }
  ~ComInitialization() { CoUninitialize(); }
  ComInitialization(const ComInitialization&) = delete;
  ComInitialization& operator=(const ComInitialization&) = delete;
};

// The link file's name as IPersistFile::Save takes it: UTF-16, with its terminating NUL, in
// MAX_PATH units. A longer name is an error, never a shortened one: a cut
// name would save the link under another file name than the one asked for.
using WideFileName = std::array<wchar_t, MAX_PATH>;

WideFileName ToWideFileName(const std::string& linkFile) {
  // The conversion ends at the first NUL; a name holding one would be saved under its start.
  if (linkFile.find('\0') != std::string::npos)
    throw OleSysError(HRESULT_FROM_WIN32(ERROR_INVALID_NAME));
  const std::wstring name = platform::Wide(linkFile);
  WideFileName wide{};
  if (name.size() >= wide.size()) throw OleSysError(HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE));
  name.copy(wide.data(), name.size());
  return wide;
}

}  // namespace

void ComShellLinks::CreateShellLink(const std::string& description, const std::string& target,
                                    const std::string& workingFolder,
                                    const std::string& arguments, const std::string& iconFile,
                                    const std::string& linkFile, std::int32_t iconIndex) {
  // Declared first, so it ends last: both references are released before CoUninitialize, on
  // every path out of here.
  const ComInitialization com;
  ComPtr<IShellLinkW> link;
  OleCheck(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                            link.Receive()));
  ComPtr<IPersistFile> file;
  OleCheck(link->QueryInterface(IID_IPersistFile, file.Receive()));

  // A target that does not exist (yet) gives S_FALSE, a success: the link is still written.
  OleCheck(link->SetPath(platform::Wide(target).c_str()));
  OleCheck(link->SetDescription(platform::Wide(description).c_str()));
  OleCheck(link->SetWorkingDirectory(platform::Wide(workingFolder).c_str()));
  OleCheck(link->SetArguments(platform::Wide(arguments).c_str()));
  OleCheck(link->SetIconLocation(platform::Wide(iconFile).c_str(), iconIndex));

  const WideFileName wideLinkFile = ToWideFileName(linkFile);
  OleCheck(file->Save(wideLinkFile.data(), TRUE));
}

}  // namespace install
