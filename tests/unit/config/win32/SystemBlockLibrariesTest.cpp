// The system's module loader (config/win32/SystemBlockLibraries.cpp) with real DLLs: modules are
// loaded from the folder they are asked for, with their own dependencies found beside them, and
// never a module of the same name from the current folder or PATH; names that are not plain
// file names are refused before anything is loaded; every failure names the module. The
// answers are read back through the BlockLibrary interface, which calls the export.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "TestLibrary.h"
#include "archive/Crc32.h"
#include "config/BlockLibrary.h"
#include "config/LibInfoCall.h"
#include "config/WrittenLibrary.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/Utf16.h"
#include "support/Bytes.h"
#include "support/ExpectError.h"
#include "support/ScratchFolderTest.h"

namespace {

namespace fs = std::filesystem;
using test_support::Contains;
using test_support::ExpectError;
using test_support::StartsWith;

// Fills the text buffer before each query, so that a text not written shows.
constexpr char kUnwritten = 0x7F;
constexpr std::int32_t kUntouched = 0x5A5A5A5A;

struct Reply {
  std::int32_t Index;
  std::int32_t Value;
  std::string Text;  // up to the terminating zero
  bool WroteBeyondText;
};

using Query = config::LibInfoQuery;

std::string CodeText(Query query) { return std::to_string(static_cast<std::int32_t>(query)); }

Reply Ask(config::BlockLibrary& library, Query query, std::int32_t index = kUntouched,
          std::int32_t value = kUntouched) {
  char text[config::kLibInfoTextSize];
  std::memset(text, kUnwritten, sizeof text);
  library.GetLibInfo(query, &index, &value, text);
  const void* end = std::memchr(text, '\0', sizeof text);
  Reply reply{index, value, {}, false};
  if (!end) {
    reply.Text = "<not terminated>";
    return reply;
  }
  const std::size_t length = static_cast<const char*>(end) - text;
  reply.Text.assign(text, length);
  for (std::size_t i = length + 1; i < sizeof text; ++i) reply.WroteBeyondText |= text[i] != kUnwritten;
  return reply;
}

std::string Palette(config::BlockLibrary& library) {
  return Ask(library, Query::PaletteName).Text;
}

bool IsLoaded(const std::string& path) { return GetModuleHandleW(platform::Wide(path).c_str()) != nullptr; }

// The current folder, or PATH, set for one test and restored after it.
class CurrentFolder {
 public:
  explicit CurrentFolder(const std::string& folder) {
    old_ = platform::GetCurrentDir();
    if (!platform::SetCurrentDir(folder)) ADD_FAILURE() << "cannot make " << folder << " current";
  }
  ~CurrentFolder() { platform::SetCurrentDir(old_); }

 private:
  std::string old_;
};

class PathPrefix {
 public:
  explicit PathPrefix(const std::string& folder) {
    wchar_t old[32768];
    const DWORD length = GetEnvironmentVariableW(L"PATH", old, 32768);
    if (length > 0 && length < 32768) old_.emplace(old, length);
    SetEnvironmentVariableW(L"PATH", (platform::Wide(folder) + (old_ ? L";" + *old_ : L"")).c_str());
  }
  ~PathPrefix() { SetEnvironmentVariableW(L"PATH", old_ ? old_->c_str() : nullptr); }

 private:
  std::optional<std::wstring> old_;
};

class SystemLoaderTest : public test_support::ScratchFolderTest {
 protected:
  // The modules are copied while the current folder is still the build's, whose drive the
  // build's paths name.
  void Copy(const char* built, const std::string& folder, const std::string& name = {}) {
    fs::create_directories(*this / test_support::Utf8Path(folder));
    const fs::path from(built);
    fs::copy_file(from, *this / test_support::Utf8Path(folder) /
                            (name.empty() ? from.filename() : test_support::Utf8Path(name)));
  }
  std::string Bin() const { return PlatformPath("bin"); }

  std::unique_ptr<config::BlockLibraryLoader> loader_ = config::MakeSystemLibraryLoader();
};

TEST_F(SystemLoaderTest, AnswersThroughTheExportAndUnloadsWhenReleased) {
  Copy(LIRK_TEST_LIBRARY, "bin");
  const std::string path = Bin() + "\\testblocks.dll";
  std::unique_ptr<config::BlockLibrary> library = loader_->Load(Bin(), "testblocks.dll", nullptr);
  EXPECT_TRUE(IsLoaded(path));

  struct TextCase {
    Query Code;
    std::int32_t Index, Value;
    std::string Text;
  };
  const TextCase texts[] = {
      {Query::PaletteName, kUntouched, kUntouched, blocklibs::kTestPalette},
      {Query::BlockName, 1, 4, "Генератор шума"},  // Value holds the library counter
      {Query::BlockName, 2, 4, "Фильтр"},
      {Query::BlockTitle, 2, 0, "Фильтр одиннадцатого порядка"},
      {Query::BlockImage, 1, 0, "BMP\\noise.bmp"},
      {Query::BlockImage, 2, 0, ""},
      {Query::BlockEditor, 2, 0, "Редактор фильтра"},
      {Query::InputSide, 2, 0, "0 2 "},
      {Query::OutputChoice, 2, 0, "0"},
      {Query::ParamDefault, 2, 11, "П11"},  // the last of eleven parameters
      {Query::ParamSize, 2, 11, "$B"},
      {Query::ParamType, 1, 1, " 12"},
      {Query::ParamSize, 1, 1, ""},  // an empty size
      {Query::FunctionName, 2, 0, "hypot"},
      {Query::FunctionText, 1, 0, "Гиперболический синус"},
  };
  for (const TextCase& c : texts) {
    SCOPED_TRACE("query " + CodeText(c.Code) + " for " + std::to_string(c.Index) + ", " +
                 std::to_string(c.Value));
    const Reply reply = Ask(*library, c.Code, c.Index, c.Value);
    EXPECT_EQ(reply.Text, test_support::Cp1251(c.Text));  // the library answers in 1251
    EXPECT_FALSE(reply.WroteBeyondText);
    EXPECT_EQ(reply.Index, c.Index);
    EXPECT_EQ(reply.Value, c.Value);
  }

  // Counts come back through Index, the other integers through Value.
  struct IntegerCase {
    Query Code;
    std::int32_t Index, Value;
    std::int32_t ExpectedIndex, ExpectedValue;
  };
  const IntegerCase integers[] = {
      {Query::BlockCount, 0, kUntouched, 2, kUntouched},
      {Query::FunctionCount, 0, kUntouched, 2, kUntouched},
      {Query::BlockIndex, 1, 0, 1, 7},
      {Query::BlockType, 1, 0, 1, -1},
      {Query::BlockStructure, 1, 0, 1, 1},
      {Query::BlockHelpIndex, 2, 0, 2, 80},
      {Query::InputCount, 1, 0, 1, -2},
      {Query::OutputCount, 1, 0, 1, -3},
      {Query::InputCount, 2, 0, 2, 2},
      {Query::ParameterCount, 2, 0, 2, 11},
      {Query::ParameterCount, 1, 0, 1, 1},
      {Query::FunctionArguments, 2, 0, 2, 2},
  };
  for (const IntegerCase& c : integers) {
    SCOPED_TRACE("query " + CodeText(c.Code) + " for " + std::to_string(c.Index));
    const Reply reply = Ask(*library, c.Code, c.Index, c.Value);
    EXPECT_EQ(reply.Index, c.ExpectedIndex);
    EXPECT_EQ(reply.Value, c.ExpectedValue);
    EXPECT_EQ(reply.Text, "<not terminated>");  // no text written
  }

  library.reset();
  EXPECT_FALSE(IsLoaded(path));
}

// A decoy module beside the running program for one test: the first place a bare name is
// looked for, where a DLL put beside setup.exe would be found.
class BesideProgram {
 public:
  explicit BesideProgram(const char* built) {
    wchar_t program[MAX_PATH * 2];
    const DWORD length = GetModuleFileNameW(nullptr, program, MAX_PATH * 2);
    folder_ = fs::path(std::wstring(program, length)).parent_path();
    copy_ = folder_ / fs::path(built).filename();
    fs::copy_file(built, copy_, fs::copy_options::overwrite_existing);
  }
  ~BesideProgram() {
    std::error_code ignored;
    fs::remove(copy_, ignored);
  }
  std::string Folder() const { return platform::Narrow(folder_.wstring()); }

 private:
  fs::path folder_;
  fs::path copy_;
};

// A module found by its bare name would come from the program's folder, the current folder or
// PATH: a decoy of the same file name is put in each place in turn, and the bare name is shown
// to reach it.
TEST_F(SystemLoaderTest, TakesTheModuleFromTheFolderNotTheProgramsTheCurrentFolderOrPath) {
  Copy(LIRK_TEST_LIBRARY, "bin");
  Copy(LIRK_DECOY_LIBRARY, "current");
  Copy(LIRK_DECOY_LIBRARY, "on path");
  for (const std::string place : {"beside the program", "current", "on path"}) {
    SCOPED_TRACE(place);
    std::string decoyFolder = PlatformPath(place);
    std::optional<CurrentFolder> current;
    std::optional<PathPrefix> path;
    std::optional<BesideProgram> beside;
    if (place == "current") {
      current.emplace(decoyFolder);
    } else if (place == "on path") {
      current.emplace(PlatformPath());
      path.emplace(decoyFolder);
    } else {
      current.emplace(PlatformPath());
      beside.emplace(LIRK_DECOY_LIBRARY);
      decoyFolder = beside->Folder();
    }

    // The bare name reaches the decoy.
    const HMODULE bare = LoadLibraryW(L"testblocks.dll");
    ASSERT_NE(bare, nullptr);
    const auto bareGetLibInfo = reinterpret_cast<config::GetLibInfoProc>(
        reinterpret_cast<void*>(GetProcAddress(bare, "GetLibInfo")));
    ASSERT_NE(bareGetLibInfo, nullptr);
    char text[config::kLibInfoTextSize] = {};
    std::int32_t index = 0, value = 0;
    bareGetLibInfo(static_cast<std::int32_t>(Query::PaletteName), &index, &value, text);
    EXPECT_EQ(std::string(text), test_support::Cp1251(blocklibs::kDecoyPalette));
    FreeLibrary(bare);
    ASSERT_FALSE(IsLoaded(decoyFolder + "\\testblocks.dll"));

    // The loader does not.
    std::unique_ptr<config::BlockLibrary> library = loader_->Load(Bin(), "testblocks.dll", nullptr);
    EXPECT_EQ(Palette(*library), test_support::Cp1251(blocklibs::kTestPalette));
    EXPECT_FALSE(IsLoaded(decoyFolder + "\\testblocks.dll"));
  }
}

// The dependent module imports the helper: found beside it, though the current folder is
// elsewhere; without it the dependent cannot load, and the error names the dependent.
TEST_F(SystemLoaderTest, FindsTheModulesOwnDependenciesBesideIt) {
  Copy(LIRK_DEPENDENT_LIBRARY, "bin");
  Copy(LIRK_HELPER_LIBRARY, "bin");
  Copy(LIRK_DEPENDENT_LIBRARY, "alone");
  CurrentFolder current(PlatformPath());

  {
    std::unique_ptr<config::BlockLibrary> library = loader_->Load(Bin(), "dependent.dll", nullptr);
    EXPECT_EQ(Palette(*library), test_support::Cp1251(blocklibs::kHelperPalette));
    EXPECT_EQ(Ask(*library, Query::BlockName, 1, 1).Text,
              test_support::Cp1251(blocklibs::kHelperBlockName));
    EXPECT_EQ(Ask(*library, Query::ParameterCount, 1, 0).Value, 3);
    EXPECT_TRUE(IsLoaded(Bin() + "\\blockhelper.dll"));
  }
  EXPECT_FALSE(IsLoaded(Bin() + "\\dependent.dll"));
  EXPECT_FALSE(IsLoaded(Bin() + "\\blockhelper.dll"));

  const std::string alone = PlatformPath("alone") + "\\dependent.dll";
  const auto error = ExpectError<platform::Exception>(
      [&] { loader_->Load(PlatformPath("alone"), "dependent.dll", nullptr); },
      StartsWith("Не удалось загрузить библиотеку блоков '" + alone + "': "));
  if (error) {
    EXPECT_GT(error->Message().size(), alone.size() + 45) << "no reason given";
  }
}

// The helper is put beside the running program (where setup.exe would be) and nowhere else:
// the system's default folders would find it there, the loader must not. The bare name shows
// that the helper can be found beside the program at all.
TEST_F(SystemLoaderTest, DoesNotTakeTheModulesDependenciesFromTheProgramsFolder) {
  Copy(LIRK_DEPENDENT_LIBRARY, "bin");
  CurrentFolder current(PlatformPath());
  const BesideProgram helper(LIRK_HELPER_LIBRARY);
  const HMODULE bare = LoadLibraryW(L"blockhelper.dll");
  ASSERT_NE(bare, nullptr) << "the helper beside the program is not found by its bare name";
  FreeLibrary(bare);
  ASSERT_FALSE(IsLoaded(helper.Folder() + "\\blockhelper.dll"));

  const std::string path = Bin() + "\\dependent.dll";
  const auto error = ExpectError<platform::Exception>(
      [&] { loader_->Load(Bin(), "dependent.dll", nullptr); },
      StartsWith("Не удалось загрузить библиотеку блоков '" + path + "': "));
  if (error) {
    EXPECT_GT(error->Message().size(), path.size() + 45) << "no reason given";
  }
  EXPECT_FALSE(IsLoaded(path));
  EXPECT_FALSE(IsLoaded(helper.Folder() + "\\blockhelper.dll"));
}

TEST_F(SystemLoaderTest, AMissingModuleIsAnErrorNamingIt) {
  fs::create_directories(*this / "bin");
  const std::string path = Bin() + "\\отсутствует.dll";
  const auto error = ExpectError<platform::Exception>(
      [&] { loader_->Load(Bin(), "отсутствует.dll", nullptr); },
      StartsWith("Не удалось загрузить библиотеку блоков '" + path + "': "));
  if (error) {
    EXPECT_GT(error->Message().size(), path.size() + 45) << "no reason given";
  }
}

TEST_F(SystemLoaderTest, AModuleWithoutGetLibInfoIsAnErrorAndIsUnloaded) {
  Copy(LIRK_NOEXPORT_LIBRARY, "bin");
  const std::string path = Bin() + "\\noexport.dll";
  ExpectError<platform::Exception>([&] { loader_->Load(Bin(), "noexport.dll", nullptr); },
                                   "В библиотеке блоков '" + path + "' нет функции GetLibInfo.");
  EXPECT_FALSE(IsLoaded(path));
}

// A module whose file the installation wrote loads only as it was written: the same bytes load;
// a file of another size or with other bytes of the same size (the decoy of the same name put
// in its place, or the file cut or grown) is refused, named, and never loaded. Meanwhile the file
// is held against change: while it loads, no one may write or delete it.
TEST_F(SystemLoaderTest, AWrittenModuleLoadsOnlyAsItWasWritten) {
  Copy(LIRK_TEST_LIBRARY, "bin");
  const std::string path = Bin() + "\\testblocks.dll";
  const std::string bytes = test_support::ReadWholeFile(path);
  const config::WrittenFile written{static_cast<std::int64_t>(bytes.size()),
                                    zlb::Crc32(0, bytes.data(), bytes.size())};
  {
    std::unique_ptr<config::BlockLibrary> library =
        loader_->Load(Bin(), "testblocks.dll", &written);
    EXPECT_EQ(Palette(*library), test_support::Cp1251(blocklibs::kTestPalette));
  }
  ASSERT_FALSE(IsLoaded(path));

  const std::string decoy = test_support::ReadWholeFile(LIRK_DECOY_LIBRARY);
  std::string sameSize = bytes;
  sameSize[sameSize.size() / 2] ^= 1;
  const struct {
    const char* What;
    std::string Bytes;
  } changed[] = {
      {"the decoy of the same name", decoy},
      {"one bit changed", sameSize},
      {"a byte more", bytes + '\0'},
      {"a byte less", bytes.substr(0, bytes.size() - 1)},
  };
  for (const auto& c : changed) {
    SCOPED_TRACE(c.What);
    test_support::WriteWholeFile(path, c.Bytes);
    ExpectError<platform::Exception>(
        [&] { loader_->Load(Bin(), "testblocks.dll", &written); },
        "Библиотека блоков '" + path + "' не загружена: файл изменён после установки.");
    EXPECT_FALSE(IsLoaded(path));
  }
  ASSERT_TRUE(platform::RemoveFile(path));
  ExpectError<platform::Exception>(
      [&] { loader_->Load(Bin(), "testblocks.dll", &written); },
      StartsWith("Библиотека блоков '" + path + "' не загружена: файл не открывается ("));
}

// The file checked stays held until it is loaded: neither written nor deleted meanwhile.
TEST_F(SystemLoaderTest, TheCheckedFileIsHeldAgainstChange) {
  Copy(LIRK_TEST_LIBRARY, "bin");
  const std::string path = Bin() + "\\testblocks.dll";
  const std::string bytes = test_support::ReadWholeFile(path);
  const config::WrittenFile written{static_cast<std::int64_t>(bytes.size()),
                                    zlb::Crc32(0, bytes.data(), bytes.size())};
  platform::NativeFile held = config::OpenUnchangedLibrary(path, written);
  const HANDLE writer = CreateFileW(platform::Wide(path).c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
  if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
  EXPECT_FALSE(platform::RemoveFile(path));
  EXPECT_FALSE(MoveFileW(platform::Wide(path).c_str(), platform::Wide(path + ".old").c_str()));
  held.Close();
  EXPECT_TRUE(platform::RemoveFile(path));
}

// Each refused name leads to a real module, so a loader that let it through would succeed.
TEST_F(SystemLoaderTest, RefusesNamesThatAreNotPlainFileNames) {
  Copy(LIRK_TEST_LIBRARY, "bin");
  Copy(LIRK_TEST_LIBRARY, "", "x.dll");
  Copy(LIRK_TEST_LIBRARY, "bin/a", "b.dll");
  const std::string root = PlatformPath();
  const std::string absolute = PlatformPath("x.dll");
  CurrentFolder current(Bin());
  for (const std::string& name : {std::string("..\\x.dll"), std::string("../x.dll"),
                                  std::string("a\\b.dll"), std::string("a/b.dll"),
                                  root.substr(0, 2) + "x.dll", absolute, std::string(""),
                                  std::string("."), std::string("..")}) {
    SCOPED_TRACE(name);
    ExpectError<platform::Exception>([&] { loader_->Load(Bin(), name, nullptr); },
                                     "Недопустимое имя библиотеки блоков: '" + name + "'.");
  }
  EXPECT_FALSE(IsLoaded(absolute));
  EXPECT_FALSE(IsLoaded(Bin() + "\\a\\b.dll"));
}

// The demo distribution's library (examples/demo) loads and describes itself: the palette
// "Демо", three blocks with names, and one function.
TEST_F(SystemLoaderTest, TheDemoLibraryLoadsAndAnswers) {
  Copy(LIRK_DEMO_LIBRARY, "bin");
  std::unique_ptr<config::BlockLibrary> library = loader_->Load(Bin(), "lirkdemo.dll", nullptr);
  EXPECT_EQ(Palette(*library), test_support::Cp1251("Демо"));
  ASSERT_EQ(Ask(*library, Query::BlockCount).Index, 3);
  EXPECT_EQ(Ask(*library, Query::BlockName, 1, 1).Text, test_support::Cp1251("Ступенька"));
  EXPECT_EQ(Ask(*library, Query::BlockName, 2, 1).Text, test_support::Cp1251("Осциллограф"));
  EXPECT_EQ(Ask(*library, Query::BlockName, 3, 1).Text, test_support::Cp1251("Задержка"));
  ASSERT_EQ(Ask(*library, Query::FunctionCount).Index, 1);
  EXPECT_EQ(Ask(*library, Query::FunctionName, 1).Text, test_support::Cp1251("Насыщение"));
  EXPECT_EQ(Ask(*library, Query::FunctionArguments, 1, 0).Value, 2);
}

}  // namespace
