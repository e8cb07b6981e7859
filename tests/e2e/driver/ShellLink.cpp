/*
 * Reads a shortcut's fields through COM into plain strings, and tells from the running system
 * whether its target path can be compared.
 */
#include "ShellLink.h"

#include <objbase.h>
#include <shlobj.h>
#include <windows.h>

#include "Report.h"
#include "platform/Utf16.h"

namespace e2e {

ShellLink ReadShellLink(const std::string& file) {
  const HRESULT init = CoInitialize(nullptr);
  IShellLinkW* link = nullptr;
  IPersistFile* persist = nullptr;
  ShellLink read;
  HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                    reinterpret_cast<void**>(&link));
  if (SUCCEEDED(result))
    result = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist));
  if (SUCCEEDED(result)) result = persist->Load(platform::Wide(file).c_str(), STGM_READ);
  if (SUCCEEDED(result)) {
    constexpr int kSize = 1024;
    wchar_t text[kSize] = {};
    link->GetPath(text, kSize, nullptr, SLGP_RAWPATH);
    read.Target = platform::Narrow(text);
    // Emptied before each further getter, so that one which writes nothing yields an empty string
    // and not the previous field's text.
    text[0] = 0;
    link->GetWorkingDirectory(text, kSize);
    read.WorkingFolder = platform::Narrow(text);
    text[0] = 0;
    link->GetDescription(text, kSize);
    read.Description = platform::Narrow(text);
    text[0] = 0;
    link->GetIconLocation(text, kSize, &read.IconIndex);
    read.IconLocation = platform::Narrow(text);
    text[0] = 0;
    link->GetArguments(text, kSize);
    read.Arguments = platform::Narrow(text);
  }
  // Both interfaces are released before CoUninitialize, which is owed only where CoInitialize
  // succeeded, S_FALSE included; a failure is thrown only after this cleanup.
  if (persist) persist->Release();
  if (link) link->Release();
  if (SUCCEEDED(init)) CoUninitialize();
  if (FAILED(result))
    throw ScenarioFailure("cannot load the shortcut " + file + " (HRESULT " +
                          std::to_string(static_cast<long>(result)) + ")");
  return read;
}

bool ShellKeepsTargetLetters() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  // Wine's ntdll exports wine_get_version and Windows' does not, so on Windows the answer is true
  // whatever the code page.
  const bool wine = ntdll && GetProcAddress(ntdll, "wine_get_version");
  return !wine || GetACP() == 1251;  // the demo's targets are Russian
}

}  // namespace e2e
