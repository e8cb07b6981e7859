/*
 * Reads an installation's traces in HKLM from the 64-bit view, whatever the driver's own bitness.
 * Key names are first mapped to where that view shows them, then the strings are read and
 * compared, and every comparison goes to Check together with its report line. The mapping follows
 * kSetupIs32Bit, fixed when the driver is built. A missing key or value is an ordinary failed
 * check; only a missing programs folder throws, since no path can be built without it.
 */
#include "DeploymentView.h"

#include <windows.h>

#include <optional>

#include "Report.h"
#include "platform/Utf16.h"

namespace e2e {

namespace {

constexpr char kProductKey[] = "Software\\LIRK";
constexpr char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\LIRK";

// A string of HKLM\`key` in the 64-bit view; none when the key or the value is not there.
std::optional<std::string> String64(const std::string& key, const std::string& name) {
  HKEY opened = nullptr;
  // Without KEY_WOW64_64KEY a 32-bit driver would be redirected to the 32-bit view.
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, platform::Wide(key).c_str(), 0,
                    KEY_QUERY_VALUE | KEY_WOW64_64KEY, &opened) != ERROR_SUCCESS)
    return std::nullopt;
  wchar_t value[1024] = {};
  // RegGetValueW is offered 2046 of the 2048 bytes, so the zeroed last character stays a
  // terminator. A longer string fails the read and counts as none.
  DWORD size = sizeof value - sizeof(wchar_t);
  const LONG read = RegGetValueW(opened, nullptr, platform::Wide(name).c_str(), RRF_RT_REG_SZ,
                                 nullptr, value, &size);
  RegCloseKey(opened);
  if (read != ERROR_SUCCESS) return std::nullopt;
  return platform::Narrow(value);
}

// Any failure to open counts as absent, not only a key that is not there.
bool KeyExists64(const std::string& key) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, platform::Wide(key).c_str(), 0,
                    KEY_QUERY_VALUE | KEY_WOW64_64KEY, &opened) != ERROR_SUCCESS)
    return false;
  RegCloseKey(opened);
  return true;
}

void ExpectString64(const std::string& key, const std::string& name, const std::string& expected) {
  const std::optional<std::string> value = String64(key, name);
  // An empty optional equals no string, so a missing value fails even where `expected` is empty.
  Check(value == expected, "64-bit view: HKLM\\" + key + " " + name + " = " + Quote(expected) +
                               (value ? "" : " (missing)") +
                               (value && *value != expected ? " (seen " + Quote(*value) + ")" : ""));
}

// `key` under Software as the 64-bit view names it in the registry's 32-bit view.
std::string In32BitView(const std::string& key) {
  const std::string software = "Software\\";
  // The prefix is matched with its case; a key outside "Software\" has no 32-bit twin here and
  // comes back unchanged.
  if (key.compare(0, software.size(), software) != 0) return key;
  return software + "WOW6432Node\\" + key.substr(software.size());
}

}  // namespace

std::string KeyAsDeployed(const std::string& key) { return kSetupIs32Bit ? In32BitView(key) : key; }

std::string ProgramFilesAsDeployed() {
  const char* name = kSetupIs32Bit ? "ProgramFilesDir (x86)" : "ProgramFilesDir";
  const std::optional<std::string> folder =
      String64("Software\\Microsoft\\Windows\\CurrentVersion", name);
  if (!folder)
    throw ScenarioFailure(std::string("the 64-bit view has no ") + name +
                          " under HKLM\\Software\\Microsoft\\Windows\\CurrentVersion");
  return *folder;
}

void ExpectFoundAsDeployed(const std::string& installDir) {
  const std::string product = KeyAsDeployed(kProductKey);
  const std::string entry = KeyAsDeployed(kUninstallKey);
  // The quotes belong to the stored value and end before the switch: for C:\A it is
  // "C:\A\Bin\UnInstal.exe", then /S outside them.
  const std::string uninstaller = "\"" + installDir + "\\Bin\\UnInstal.exe\"";
  ExpectString64(product, "InstallPath", installDir);
  ExpectString64(entry, "DisplayName", "Лирконика");
  ExpectString64(entry, "InstallLocation", installDir);
  ExpectString64(entry, "UninstallString", uninstaller);
  ExpectString64(entry, "QuietUninstallString", uninstaller + " /S");
  // Nothing in the other view, where a tool of the other bitness would find a second copy.
  const std::string otherProduct = kSetupIs32Bit ? kProductKey : In32BitView(kProductKey);
  // KeyAsDeployed's choice turned round: a 32-bit build wants the plain names absent, a 64-bit
  // build the WOW6432Node ones.
  const std::string otherEntry = kSetupIs32Bit ? kUninstallKey : In32BitView(kUninstallKey);
  Check(!KeyExists64(otherProduct) && !KeyExists64(otherEntry),
        "64-bit view: nothing under HKLM\\" + otherProduct + " nor HKLM\\" + otherEntry);
}

}  // namespace e2e
