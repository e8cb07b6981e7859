/*
 * Loads a shortcut file through the shell's COM object and copies its fields into a plain struct.
 * Each COM step runs only if the one before succeeded, and `result` carries the first failure to
 * the end. The interfaces are released and COM is closed before that failure is thrown.
 */
#include "ShellLink.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include "Report.h"

namespace e2e {

ShellLink ReadShellLink(const std::string& file) {
  const HRESULT init = CoInitialize(nullptr);
  IShellLinkA* link = nullptr;
  IPersistFile* persist = nullptr;
  ShellLink read;
  HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                    reinterpret_cast<void**>(&link));
  if (SUCCEEDED(result))
    result = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist));
  if (SUCCEEDED(result)) {
    wchar_t wide[MAX_PATH] = {};
    MultiByteToWideChar(CP_ACP, 0, file.c_str(), -1, wide, MAX_PATH);
    result = persist->Load(wide, STGM_READ);
  }
  if (SUCCEEDED(result)) {
    char text[1024] = {};
    link->GetPath(text, sizeof text, nullptr, SLGP_RAWPATH);
    read.Target = text;
    // Emptied before each getter, so that one which writes nothing does not repeat the previous
    // field.
    text[0] = 0;
    link->GetWorkingDirectory(text, sizeof text);
    read.WorkingFolder = text;
    text[0] = 0;
    link->GetDescription(text, sizeof text);
    read.Description = text;
    text[0] = 0;
    link->GetIconLocation(text, sizeof text, &read.IconIndex);
    read.IconLocation = text;
    text[0] = 0;
    link->GetArguments(text, sizeof text);
    read.Arguments = text;
  }
  if (persist) persist->Release();
  if (link) link->Release();
  // Only a successful CoInitialize, S_FALSE included, needs its matching CoUninitialize.
  if (SUCCEEDED(init)) CoUninitialize();
  if (FAILED(result))
    throw ScenarioFailure("cannot load the shortcut " + file + " (HRESULT " +
                          std::to_string(static_cast<long>(result)) + ")");
  return read;
}

}  // namespace e2e
