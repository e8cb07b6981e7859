#include <gtest/gtest.h>
#include <objbase.h>

#include <cstdint>
#include <exception>
#include <source_location>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "LinkFile.h"
#include "install/Shortcut.h"
#include "install/win32/ComShellLinks.h"
#include "platform/Exceptions.h"
#include "platform/Utf16.h"
#include "support/ExpectError.h"
#include "support/ScratchFolderTest.h"

namespace install {
namespace {

constexpr HRESULT kPathNotFound = HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
constexpr HRESULT kNameTooLong = HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
constexpr HRESULT kInvalidName = HRESULT_FROM_WIN32(ERROR_INVALID_NAME);

using Names = std::vector<std::string>;

class ComShellLinksTest : public test_support::ScratchFolderTest {
 protected:
  // A folder made in the scratch folder, named as CreateShortcut takes a folder: without its
  // final `\`.
  std::string MakeFolder(const std::string& leaf) const {
    const std::string folder = PlatformPath(leaf);
    if (!CreateDirectoryW(platform::Wide(folder).c_str(), nullptr))
      throw std::runtime_error("cannot make the folder " + leaf);
    return folder;
  }
  // The uninstaller's place in an installation that the tests never make.
  std::string MissingTarget() const { return PlatformPath("ЛИРК 3.0\\Bin\\UnInstal.exe"); }

  ComShellLinks links_;
};

// Expects `action` to raise EOleSysError carrying `code` and the message the system has for it.
template <class Action>
void ExpectOleError(Action&& action, HRESULT code,
                    const std::source_location& where = std::source_location::current()) {
  const auto error = test_support::ExpectError<platform::EOleSysError>(
      std::forward<Action>(action), ExpectedOleMessage(code), where);
  if (error && error->ErrorCode() != static_cast<std::int32_t>(code)) {
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
        << std::hex << "EOleSysError with code " << error->ErrorCode() << ", expected code "
        << static_cast<std::int32_t>(code);
  }
}

// The shortcuts as the installer makes them: CreateShortcut gives the link the target's folder
// (with its `\`) to work in and the target's first icon. A target that does not exist is stored
// as it was given (the link object's SetPath answers S_FALSE for it, a success).
TEST_F(ComShellLinksTest, ShortcutIsReadBackAsWritten) {
  struct Case {
    const char* name;
    const char* description;
    const char* targetLeaf;
    const char* arguments;
    bool targetExists;
  };
  const Case cases[] = {
      {"Удалить ЛИРК 3.0", "Лирконика", "ЛИРК 3.0\\Bin\\UnInstal.exe", "", false},
      {"ЛИРК 3.0", "Лирконика", "Программа\\Bin\\LIRK.exe", "", true},
      {"Пример", "", "Программа\\Bin\\LIRK.exe", "/open \"Пример 1.prj\"", true},
  };
  const std::string folder = MakeFolder("Программы");
  MakeFolder("Программа");
  test_support::WriteWholeFile(MakeFolder("Программа\\Bin") + "\\LIRK.exe", "MZ");

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = PlatformPath(c.targetLeaf);
    ASSERT_EQ(FileExists(target), c.targetExists);
    CreateShortcut(links_, c.name, folder, c.description, target, c.arguments);

    const LinkFields fields = ReadLinkFile(folder + "\\" + c.name + ".lnk");
    EXPECT_EQ(fields.Target, target);
    EXPECT_EQ(fields.WorkingFolder, target.substr(0, target.rfind('\\') + 1));
    EXPECT_EQ(fields.Description, c.description);
    EXPECT_EQ(fields.Arguments, c.arguments);
    EXPECT_EQ(fields.IconFile, target);
    EXPECT_EQ(fields.IconIndex, 0);
  }
  EXPECT_EQ(FolderEntries(folder), (Names{"ЛИРК 3.0.lnk", "Пример.lnk", "Удалить ЛИРК 3.0.lnk"}));
}

// A link of the same name is replaced, neither kept nor refused.
TEST_F(ComShellLinksTest, ExistingLinkIsReplaced) {
  const std::string folder = MakeFolder("Меню");
  CreateShortcut(links_, "Удалить ЛИРК 3.0", folder, "Первое описание", MissingTarget(), "");
  CreateShortcut(links_, "Удалить ЛИРК 3.0", folder, "Лирконика", MissingTarget(), "");

  EXPECT_EQ(ReadLinkFile(folder + "\\Удалить ЛИРК 3.0.lnk").Description, "Лирконика");
  EXPECT_EQ(FolderEntries(folder), Names{"Удалить ЛИРК 3.0.lnk"});
}

// The whole link file name, folder and all, must fit MAX_PATH UTF-16 units with its terminating
// NUL: up to 259 characters it is written under that very name; from 260 on the call raises
// before anything is saved and the folder stays empty (a shortened name neither).
TEST_F(ComShellLinksTest, LinkFileNameMustFitMaxPath) {
  struct Case {
    std::size_t linkFileLength;
    HRESULT error;  // S_OK: written
  };
  const Case cases[] = {
      {MAX_PATH - 2, S_OK},
      {MAX_PATH - 1, S_OK},
      {MAX_PATH, kNameTooLong},
      {MAX_PATH + 1, kNameTooLong},
      {MAX_PATH + 40, kNameTooLong},
  };
  ASSERT_TRUE(SystemHasText(kNameTooLong));
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.linkFileLength);
    const std::string folder = MakeFolder("Ярлыки " + std::to_string(++row));
    // The limit counts UTF-16 units, as the system does.
    const std::size_t fixed = platform::Wide(folder).size() + std::string("\\.lnk").size();
    ASSERT_LT(fixed, c.linkFileLength);
    const std::string name(c.linkFileLength - fixed, 'x');
    const std::string linkFile = folder + "\\" + name + ".lnk";
    ASSERT_EQ(platform::Wide(linkFile).size(), c.linkFileLength);
    const auto create = [&] {
      CreateShortcut(links_, name, folder, "Лирконика", MissingTarget(), "");
    };

    if (c.error == S_OK) {
      create();
      EXPECT_EQ(FolderEntries(folder), Names{name + ".lnk"});
      EXPECT_EQ(ReadLinkFile(linkFile).Target, MissingTarget());
    } else {
      ExpectOleError(create, c.error);
      EXPECT_EQ(FolderEntries(folder), Names{});
    }
  }
}

// A NUL inside the link file name would end the name there; the call refuses it rather than
// save the link under the name's start.
TEST_F(ComShellLinksTest, NulInTheLinkFileNameIsRefused) {
  const std::string folder = MakeFolder("Меню");
  const std::string linkFile = folder + "\\Удалить" + std::string(1, '\0') + "ЛИРК.lnk";
  ExpectOleError(
      [&] {
        links_.CreateShellLink("Лирконика", MissingTarget(), "", "", MissingTarget(), linkFile, 0);
      },
      kInvalidName);
  EXPECT_EQ(FolderEntries(folder), Names{});
}

// A failed COM step raises EOleSysError with its HRESULT and the system's text for it: saving
// into a folder that does not exist fails in IPersistFile::Save with "path not found".
TEST_F(ComShellLinksTest, FailedSaveRaisesTheSystemsError) {
  ASSERT_TRUE(SystemHasText(kPathNotFound));
  const std::string folder = PlatformPath("Нет такой папки");
  ExpectOleError(
      [&] { CreateShortcut(links_, "Удалить ЛИРК 3.0", folder, "Лирконика", MissingTarget(), ""); },
      kPathNotFound);
  EXPECT_EQ(FolderEntries(PlatformPath()), Names{});
}

// COM is left as the caller had it, whatever the outcome. Each call runs on a thread of its own
// that has initialised COM twice; afterwards exactly two initialisations must stand: after one
// CoUninitialize of ours COM is still initialised (CoInitializeEx answers S_FALSE), after two
// more it is not (S_OK). A CoUninitialize too many in the call (after a CoInitialize that failed,
// say) turns the first answer into S_OK; one missing, on any path, turns the second into S_FALSE.
TEST_F(ComShellLinksTest, ComIsLeftAsTheCallerHadIt) {
  struct Case {
    const char* what;
    DWORD apartment;
    bool folderExists;
    std::size_t nameLength;
    HRESULT error;  // S_OK: written
  };
  const Case cases[] = {
      {"written", COINIT_APARTMENTTHREADED, true, 16, S_OK},
      {"Save fails", COINIT_APARTMENTTHREADED, false, 16, kPathNotFound},
      {"name too long", COINIT_APARTMENTTHREADED, true, MAX_PATH, kNameTooLong},
      // CoInitialize asks for a single-threaded apartment, which a thread of the multi-threaded
      // one cannot enter: RPC_E_CHANGED_MODE.
      {"CoInitialize fails", COINIT_MULTITHREADED, true, 16, RPC_E_CHANGED_MODE},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string leaf = "Ярлыки " + std::to_string(++row);
    const std::string folder = c.folderExists ? MakeFolder(leaf) : PlatformPath(leaf);
    const std::string name(c.nameLength, 'x');

    struct Outcome {
      HRESULT first = E_UNEXPECTED;
      HRESULT second = E_UNEXPECTED;
      HRESULT afterOneUninitialize = E_UNEXPECTED;
      HRESULT afterAll = E_UNEXPECTED;
      std::exception_ptr error;
    } outcome;
    std::thread thread([&] {
      outcome.first = CoInitializeEx(nullptr, c.apartment);
      outcome.second = CoInitializeEx(nullptr, c.apartment);
      try {
        CreateShortcut(links_, name, folder, "Лирконика", MissingTarget(), "");
      } catch (...) {
        outcome.error = std::current_exception();
      }
      CoUninitialize();
      outcome.afterOneUninitialize = CoInitializeEx(nullptr, c.apartment);
      CoUninitialize();
      CoUninitialize();
      outcome.afterAll = CoInitializeEx(nullptr, c.apartment);
      CoUninitialize();
    });
    thread.join();

    ASSERT_EQ(outcome.first, S_OK);
    ASSERT_EQ(outcome.second, S_FALSE);
    if (c.error == S_OK) {
      EXPECT_FALSE(outcome.error);
      EXPECT_TRUE(FileExists(folder + "\\" + name + ".lnk"));
    } else {
      ExpectOleError(
          [&] {
            if (outcome.error) std::rethrow_exception(outcome.error);
          },
          c.error);
    }
    EXPECT_EQ(outcome.afterOneUninitialize, S_FALSE) << "the call uninitialised COM once too often";
    EXPECT_EQ(outcome.afterAll, S_OK) << "the call left COM initialised once more";
  }
}

}  // namespace
}  // namespace install
