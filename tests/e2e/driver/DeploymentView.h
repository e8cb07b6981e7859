#pragma once
// An installation as a deployment tool finds it: a 64-bit program on 64-bit Windows, which reads
// the registry's 64-bit view. The 32-bit setup.exe writes its keys under Software in the 32-bit
// view, which the 64-bit view shows under Software\WOW6432Node, and its default folder is the
// 32-bit programs' one, "ProgramFilesDir (x86)"; the 64-bit setup.exe writes where it names its
// keys and installs under "ProgramFilesDir". The driver is built with the setup.exe it drives, so
// its own bitness says which is under test.

#include <string>

namespace e2e {

constexpr bool kSetupIs32Bit = sizeof(void*) == 4;

// `key` below HKEY_LOCAL_MACHINE as the 64-bit view names what setup.exe wrote as `key`
// ("Software\LIRK" is "Software\WOW6432Node\LIRK" for the 32-bit setup.exe).
std::string KeyAsDeployed(const std::string& key);
// The programs folder setup.exe installs under by default, as the 64-bit view tells it.
std::string ProgramFilesAsDeployed();
// The product key and the uninstall entry of the installation in `installDir` where a deployment
// tool looks for them: InstallPath, InstallLocation, the name and both uninstall commands; and
// that nothing of them is in the other view.
void ExpectFoundAsDeployed(const std::string& installDir);

}  // namespace e2e
