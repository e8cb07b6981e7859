// The install sequence against a scratch folder, archives made by the writer, and recorders of
// what it reports and of the shortcuts it makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "InstallRecorder.h"
#include "archive/Crc32.h"
#include "archive/ZLBWriter.h"
#include "install/InstallSequence.h"
#include "install/removal/Removal.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/FolderAccess.h"
#include "support/Bytes.h"
#include "support/ExpectError.h"
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>

#include "support/NameSwapper.h"
#endif
#include "support/ScratchFolderTest.h"

namespace {

using install::ComponentChoice;
using install::InstallJob;
using test_support::kMissingParentCode;
using Lines = std::vector<std::string>;

struct Entry {
  std::string path, name, bytes;
};

class InstallSequenceTest : public test_support::ScratchFolderTest {
 protected:
  InstallSequenceTest() {
    platform::CreateDir(PlatformPath("src"));
    platform::CreateDir(PlatformPath("Меню"));
    job_.InstallDir = PlatformPath("ЛИРК 3.0");
    job_.GroupDir = PlatformPath("Меню\\ЛИРК 3.0");
    job_.SourceFolder = PlatformPath("src\\");
    install::ApplyInstallSettings(archive_);
  }
  // The sequence enters the folders it probes; Windows cannot remove a process's current folder.
  ~InstallSequenceTest() override { platform::SetCurrentDir(startFolder_); }

  // An archive `base`.zlb of `entries` in the source folder.
  void MakeArchive(const std::string& base, const std::vector<Entry>& entries,
                   const zlb::WriteOptions& options = {}) {
    zlb::ArchiveWriter writer(*this / "src" / (base + ".zlb"), options);
    for (const Entry& e : entries) writer.AddBytes(e.path, e.name, e.bytes);
    writer.Finish();
  }

  void Run() {
    install::InstallSequence sequence(archive_, view_, links_);
    try {
      sequence.Run(job_);
    } catch (...) {
      doneSize_ = sequence.DoneSize();
      throw;
    }
    doneSize_ = sequence.DoneSize();
  }

  std::string Installed(const std::string& leaf) const {
    return test_support::ReadWholeFile(job_.InstallDir + "\\" + leaf);
  }
  std::string Log() const { return Installed("Bin\\UnInstal.dat"); }
  // The log's bytes for the two head lines and `entries`, in 1251.
  std::string LogOf(const Lines& entries) const {
    std::string text = job_.InstallDir + "\r\n" + job_.GroupDir + "\r\n";
    for (const std::string& entry : entries) text += entry + "\r\n";
    return test_support::Cp1251(text);
  }
  // The files below the installation folder but the log, named as the log's lines name them.
  std::set<std::string> InstalledFiles() const {
    std::set<std::string> files;
    const std::filesystem::path folder =
        *this / test_support::Utf8Path(job_.InstallDir.substr(PlatformPath().size()));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      if (!entry.is_regular_file()) continue;
      std::string name = test_support::Utf8Text(entry.path().lexically_relative(folder));
      std::replace(name.begin(), name.end(), '/', '\\');
      if (name != "Bin\\UnInstal.dat") files.insert(name);
    }
    return files;
  }
  std::string Link(const std::string& name, const std::string& target) const {
    const std::string full = job_.InstallDir + target;
    return "link " + job_.GroupDir + "\\" + name + ".lnk | " + full + " | " +
           full.substr(0, full.rfind('\\') + 1) + " | Лирконика |  | " + full + ",0";
  }

  const std::string startFolder_ = platform::GetCurrentDir();
  InstallJob job_;
  zlb::TZLBArchive archive_;
  test_support::EventLog events_;
  install_test::RecordingView view_{events_};
  install_test::RecordingLinks links_{events_};
  std::int64_t doneSize_ = -1;
};

// What is spoilt in an archive made by the writer, so that its extraction fails: the archive as a
// whole (its own CRC-32), or one entry.
enum class Spoil {
  WholeArchive,  // OpenArchive refuses it: nothing of it is extracted
  EntryCrc,      // the entry's recorded CRC-32: its file is written whole, then found wrong
  EntryData,     // a byte inside the entry's packed data: its file is left written in part
  EntryPlace,    // the record's data offset: refused before anything is made for it
};

// Changes the archive `name` (written with a plain directory) as `spoil` says for entry `index`;
// an entry's change keeps the archive's own CRC-32 right, so that only the entry fails.
void SpoilArchive(const std::string& name, Spoil spoil, int index) {
  std::string bytes = test_support::ReadWholeFile(name);
  const std::size_t trailerAt = bytes.size() - sizeof(zlb::TZLBTrailer);
  if (spoil == Spoil::WholeArchive) {
    bytes[8] = static_cast<char>(~bytes[8]);
    test_support::WriteWholeFile(name, bytes);
    return;
  }
  zlb::TZLBTrailer trailer;
  std::memcpy(&trailer, bytes.data() + trailerAt, sizeof trailer);
  ASSERT_EQ(trailer.DirCompressed, 0);
  const auto recordAt = [&](int i) {
    return static_cast<std::size_t>(trailer.DirOffset) + static_cast<std::size_t>(i) * 532;
  };
  zlb::TZLBFileRec record;
  std::memcpy(&record, bytes.data() + recordAt(index), sizeof record);
  if (spoil == Spoil::EntryCrc) record.FileCRC ^= 1;
  if (spoil == Spoil::EntryPlace) record.DataOffset = -1;
  if (spoil == Spoil::EntryData) {
    // The entry's packed data end where the next entry's begin, or the directory.
    std::int32_t end = trailer.DirOffset;
    if (index + 1 < trailer.EntryCount) {
      zlb::TZLBFileRec next;
      std::memcpy(&next, bytes.data() + recordAt(index + 1), sizeof next);
      end = next.DataOffset;
    }
    const std::size_t at =
        static_cast<std::size_t>(record.DataOffset + (end - record.DataOffset) * 3 / 4);
    bytes[at] = static_cast<char>(~bytes[at]);
  }
  std::memcpy(bytes.data() + recordAt(index), &record, sizeof record);
  const std::uint32_t crc = zlb::Crc32(0, bytes.data(), trailerAt);
  std::memcpy(bytes.data() + trailerAt, &crc, sizeof crc);
  test_support::WriteWholeFile(name, bytes);
}

// Bytes that do not pack into much: enough of them that an entry is read in several steps.
std::string NoiseBytes(std::size_t size, std::uint32_t seed) {
  std::string bytes(size, '\0');
  for (char& byte : bytes) {
    seed = seed * 1664525 + 1013904223;
    byte = static_cast<char>(seed >> 24);
  }
  return bytes;
}

const std::string kProgram(5000, 'p');
const std::string kBitmap(3000, 'b');
const std::string kManual = "руководство";

TEST_F(InstallSequenceTest, InstallsCheckedComponentsInListOrder) {
  MakeArchive("prog", {{"Bin\\", "LIRK.exe", kProgram}, {"", "readme.txt", "0123456789"}});
  MakeArchive("libs", {{"Bin\\BMP\\", "a.bmp", kBitmap}});
  MakeArchive("docs", {{"Doc\\", "manual.doc", kManual}});
  MakeArchive("empty", {});
  job_.Components = {{true, "prog"}, {false, "help"}, {true, "libs"},
                     {true, "docs"}, {true, "empty"}};
  job_.NeedSize = 5000 + 10 + 3000 + static_cast<std::int32_t>(kManual.size());
  Run();

  for (const char* folder : {"", "\\Bin", "\\Bin\\BMP", "\\Doc", "\\Demo", "\\Projects"})
    EXPECT_TRUE(platform::DirectoryExists(job_.InstallDir + folder)) << folder;
  EXPECT_TRUE(platform::DirectoryExists(job_.GroupDir));
  EXPECT_EQ(Installed("Bin\\LIRK.exe"), kProgram);
  EXPECT_EQ(Installed("readme.txt"), "0123456789");
  EXPECT_EQ(Installed("Bin\\BMP\\a.bmp"), kBitmap);
  EXPECT_EQ(Installed("Doc\\manual.doc"), kManual);
  EXPECT_EQ(Log(),
            test_support::Cp1251(
                job_.InstallDir + "\r\n" + job_.GroupDir +
                "\r\nBin\\LIRK.exe\r\nreadme.txt\r\nBin\\BMP\\a.bmp\r\nDoc\\manual.doc\r\n"));

  // Overall progress after each file: 5000, 5010, 8010 and 8021 bytes of 8021; every entry named
  // as it starts.
  EXPECT_EQ(events_.NumbersAfter("total "), (std::vector<int>{62, 62, 99, 100}));
  EXPECT_EQ(doneSize_, job_.NeedSize);
  EXPECT_EQ(events_.LinesStartingWith("current "),
            (Lines{"current " + job_.InstallDir + "\\Bin\\LIRK.exe",
                   "current " + job_.InstallDir + "\\readme.txt",
                   "current " + job_.InstallDir + "\\Bin\\BMP\\a.bmp",
                   "current " + job_.InstallDir + "\\Doc\\manual.doc"}));
  EXPECT_TRUE(events_.Contains("status Распаковывается LIRK.exe"));
  EXPECT_TRUE(events_.Contains("alive"));
  EXPECT_TRUE(events_.LinesStartingWith("disk ").empty());
  // Shortcuts for items 0 and 3, not 1 (unchecked), and always the uninstaller's, in that order.
  EXPECT_EQ(events_.LinesStartingWith("link "),
            (Lines{Link("ЛИРК 3.0", "\\Bin\\LIRK.exe"), Link("Документация ЛИРК 3.0", "\\Doc\\manual.doc"),
                   Link("Удалить ЛИРК 3.0", "\\Bin\\UnInstal.exe")}));
}

TEST_F(InstallSequenceTest, NothingCheckedStillLogsAndMakesTheUninstallShortcut) {
  job_.Components = {{false, "prog"}, {false, "help"}, {false, "libs"}, {false, "docs"}};
  Run();  // no archive exists, and none is looked for
  EXPECT_EQ(Log(), test_support::Cp1251(job_.InstallDir + "\r\n" + job_.GroupDir + "\r\n"));
  EXPECT_TRUE(platform::DirectoryExists(job_.GroupDir));
  EXPECT_EQ(events_.Lines(), (Lines{Link("Удалить ЛИРК 3.0", "\\Bin\\UnInstal.exe")}));
}

TEST_F(InstallSequenceTest, FewerThanFourComponentsCountTheMissingOnesUnchecked) {
  MakeArchive("prog", {{"Bin\\", "LIRK.exe", "x"}});
  job_.Components = {{true, "prog"}};
  job_.NeedSize = 1;
  Run();
  EXPECT_EQ(events_.LinesStartingWith("link "),
            (Lines{Link("ЛИРК 3.0", "\\Bin\\LIRK.exe"), Link("Удалить ЛИРК 3.0", "\\Bin\\UnInstal.exe")}));
}

TEST_F(InstallSequenceTest, MissingArchiveIsAskedForUntilItIsThere) {
  job_.Components = {{false, "prog"}, {false, "help"}, {true, "lirk1234"}};
  job_.NeedSize = 1;
  int asked = 0;
  view_.onDisk = [&] {
    if (++asked == 3) MakeArchive("lirk1234", {{"Bin\\", "lib.dll", "L"}});
  };
  Run();
  EXPECT_EQ(events_.LinesStartingWith("disk "),
            Lines(3, "disk Вставьте диск с lirk1234.zlb"));
  EXPECT_EQ(Installed("Bin\\lib.dll"), "L");
}

TEST_F(InstallSequenceTest, ExistingFoldersAndFilesAreReusedAndTheLogReplaced) {
  for (const char* folder : {"", "\\Bin", "\\Bin\\BMP", "\\Doc", "\\Demo", "\\Projects"})
    ASSERT_TRUE(platform::CreateDir(job_.InstallDir + folder));
  ASSERT_TRUE(platform::CreateDir(job_.GroupDir));
  test_support::WriteWholeFile(job_.InstallDir + "\\Bin\\UnInstal.dat", "old\r\nlog\r\nold.txt\r\n");
  test_support::WriteWholeFile(job_.InstallDir + "\\Demo\\mine.prj", "kept");
  test_support::WriteWholeFile(job_.InstallDir + "\\Bin\\LIRK.exe", "an older program");
  MakeArchive("prog", {{"Bin\\", "LIRK.exe", kProgram}});
  job_.Components = {{true, "prog"}};
  job_.NeedSize = 5000;
  Run();
  EXPECT_EQ(Log(), test_support::Cp1251(job_.InstallDir + "\r\n" + job_.GroupDir +
                                        "\r\nBin\\LIRK.exe\r\n"));
  EXPECT_EQ(Installed("Demo\\mine.prj"), "kept");
  EXPECT_EQ(Installed("Bin\\LIRK.exe"), kProgram);
}

#ifndef _WIN32
// A folder that others may write (the world's write bit: Everyone's write, as Wine reports it
// too) is refused before anything is made or written in it: the installation folder, and Bin,
// where the block libraries and the log lie. A folder the sequence makes lets no one else write.
TEST_F(InstallSequenceTest, FolderThatOthersMayWriteIsRefusedBeforeAnythingIsMade) {
  using P = std::filesystem::perms;
  constexpr P kOwnerOnly =
      P::owner_all | P::group_read | P::group_exec | P::others_read | P::others_exec;
  struct Case {
    const char* Name;
    std::optional<P> Folder;  // the installation folder before the run; none: missing
    std::optional<P> Bin;     // its Bin
    const char* Refused;      // the folder refused, below the installation folder; null: none
  };
  const Case cases[] = {
      {"missing", std::nullopt, std::nullopt, nullptr},
      {"folder 0755", kOwnerOnly, std::nullopt, nullptr},
      {"folder and Bin 0755", kOwnerOnly, kOwnerOnly, nullptr},
      {"folder 0777", P::all, std::nullopt, ""},
      {"folder 0757", kOwnerOnly | P::others_write, std::nullopt, ""},
      {"Bin 0777", kOwnerOnly, P::all, "\\Bin"},
  };
  MakeArchive("prog", {{"Bin\\", "LIRK.exe", kProgram}});
  job_.Components = {{true, "prog"}};
  job_.NeedSize = 5000;
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string name = "ЛИРК " + std::to_string(++n);
    job_.InstallDir = PlatformPath(name);
    const std::filesystem::path folder = *this / test_support::Utf8Path(name);
    if (c.Folder) {
      std::filesystem::create_directory(folder);
      std::filesystem::permissions(folder, *c.Folder);
    }
    if (c.Bin) {
      std::filesystem::create_directory(folder / "Bin");
      std::filesystem::permissions(folder / "Bin", *c.Bin);
    }
    events_.Clear();
    if (!c.Refused) {
      Run();
      EXPECT_EQ(Installed("Bin\\LIRK.exe"), kProgram);
      const std::optional<platform::AccessList> access =
          platform::ReadFolderAccess(job_.InstallDir);
      ASSERT_TRUE(access);
      EXPECT_FALSE(platform::OtherWhoMayWrite(*access, platform::CurrentAccountSid()));
      continue;
    }
    const std::string refused = job_.InstallDir + c.Refused;
    test_support::ExpectError<platform::Exception>(
        [&] { Run(); }, "В папку '" + refused +
                            "' может записывать не только администратор: право записи есть у "
                            "группы \"Все\". Устанавливать программу в такую папку небезопасно: "
                            "выберите другую папку или оставьте право записи в неё только "
                            "администраторам.");
    EXPECT_EQ(events_.Lines(), Lines{});
    EXPECT_FALSE(platform::FileExists(job_.InstallDir + "\\Bin\\UnInstal.dat"));
    EXPECT_FALSE(platform::DirectoryExists(job_.InstallDir + "\\Doc"));
    EXPECT_EQ(platform::DirectoryExists(job_.InstallDir + "\\Bin"), c.Bin.has_value());
  }
}
#endif

TEST_F(InstallSequenceTest, AnErrorEndsTheSequenceWhereItHappensAndUndoesNothing) {
  // The installation folder's parent is missing: the folder cannot be made, nothing happens.
  job_.InstallDir = PlatformPath("нет\\ЛИРК 3.0");
  job_.Components = {{true, "prog"}};
  test_support::ExpectInOutError([&] { Run(); }, kMissingParentCode,
                                 test_support::kMissingParentMessage);
  EXPECT_TRUE(events_.Lines().empty());
}

TEST_F(InstallSequenceTest, DamagedArchiveKeepsTheComponentsBeforeIt) {
  MakeArchive("prog", {{"Bin\\", "LIRK.exe", kProgram}});
  test_support::WriteWholeFile(job_.SourceFolder + "docs.zlb", std::string(100, 'x'));
  job_.Components = {{true, "prog"}, {false, "help"}, {false, "libs"}, {true, "docs"}};
  job_.NeedSize = 10000;
  test_support::ExpectError<platform::Exception>([&] { Run(); }, "Файл архива поврежден");
  EXPECT_EQ(Installed("Bin\\LIRK.exe"), kProgram);
  EXPECT_EQ(doneSize_, 5000);
  // The log holds what was installed before the error; no shortcut was made.
  EXPECT_EQ(Log(), test_support::Cp1251(job_.InstallDir + "\r\n" + job_.GroupDir +
                                        "\r\nBin\\LIRK.exe\r\n"));
  EXPECT_TRUE(events_.LinesStartingWith("link ").empty());
}

// A program folder whose name 1251 cannot spell (below a profile named in Greek letters): the
// log is UTF-8 after the byte-order mark, every entry's line in it as in the 1251 form.
TEST_F(InstallSequenceTest, ALogInUtf8HoldsEveryEntryAsThe1251FormDoes) {
  job_.GroupDir = PlatformPath("Меню\\Αλέξης");
  MakeArchive("prog", {{"Bin\\", "LIRK.exe", kProgram}, {"", "readme.txt", "0123456789"}});
  MakeArchive("docs", {{"Doc\\", "Руководство.doc", kManual}});
  job_.Components = {{true, "prog"}, {false, "help"}, {false, "libs"}, {true, "docs"}};
  job_.NeedSize = 5010 + static_cast<std::int32_t>(kManual.size());
  Run();
  EXPECT_EQ(Log(), "\xEF\xBB\xBF" + job_.InstallDir + "\r\n" + job_.GroupDir +
                       "\r\nBin\\LIRK.exe\r\nreadme.txt\r\nDoc\\Руководство.doc\r\n");
}

// A failure at one entry of one of two archives ends the run. The log on disk then names the
// files made so far, in order, the failing entry's among them when its file was made (written
// whole or in part before the fault showed), and nothing else; the uninstaller's removal by that
// log leaves nothing of the installation.
TEST_F(InstallSequenceTest, AFailureHalfWayLeavesALogOfTheFilesWrittenSoFar) {
  const std::vector<Entry> prog = {{"Bin\\", "LIRK.exe", kProgram},
                                   {"", "readme.txt", "0123456789"},
                                   {"Bin\\BMP\\", "a.bmp", kBitmap}};
  const std::vector<Entry> libs = {{"Bin\\", "a.dll", NoiseBytes(20000, 1)},
                                   {"Bin\\", "b.dll", NoiseBytes(20000, 2)},
                                   {"Doc\\", "c.doc", kManual}};
  const struct {
    const char* What;
    int Archive;  // 0: prog, 1: libs
    int Entry;
    Spoil How;
    const char* Message;
    int Logged;  // how many entries of the failing archive have a line
  } cases[] = {
      {"the first entry of the first archive", 0, 0, Spoil::EntryCrc, "Файл (0) поврежден", 1},
      {"the last entry of the first archive", 0, 2, Spoil::EntryCrc, "Файл (2) поврежден", 3},
      {"an entry of the second archive whose data are damaged", 1, 1, Spoil::EntryData,
       "Файл (1) поврежден", 2},
      {"a record of the second archive whose data lie outside it", 1, 1, Spoil::EntryPlace,
       "Файл (1) поврежден", 1},
      {"the second archive as a whole", 1, 0, Spoil::WholeArchive, "Файл архива поврежден", 0},
  };
  zlb::WriteOptions plainDirectory;
  plainDirectory.CompressDirectory = false;
  job_.Components = {{true, "prog"}, {false, "help"}, {true, "libs"}};
  job_.NeedSize = 50000;
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    job_.InstallDir = PlatformPath("ЛИРК " + std::to_string(++n));
    MakeArchive("prog", prog, plainDirectory);
    MakeArchive("libs", libs, plainDirectory);
    SpoilArchive(job_.SourceFolder + (c.Archive == 0 ? "prog" : "libs") + ".zlb", c.How, c.Entry);
    test_support::ExpectError<platform::Exception>([&] { Run(); }, c.Message);

    Lines logged;
    for (int a = 0; a <= c.Archive; ++a) {
      const std::vector<Entry>& entries = a == 0 ? prog : libs;
      const int count = a < c.Archive ? static_cast<int>(entries.size()) : c.Logged;
      for (int i = 0; i < count; ++i) logged.push_back(entries[i].path + entries[i].name);
    }
    EXPECT_EQ(Log(), LogOf(logged));
    EXPECT_EQ(InstalledFiles(), std::set<std::string>(logged.begin(), logged.end()));

    install::RemovalScope scope;
    scope.ProgramsFolders = {PlatformPath("Меню")};
    scope.RemoveInstallFolder = true;
    install::RemoveLoggedFiles(job_.InstallDir + "\\Bin", scope);
    EXPECT_FALSE(platform::DirectoryExists(job_.InstallDir)) << "the removal left something";
  }
}

// A record whose file cannot be made (here a folder stands at its name; a program that holds the
// file open does the same) keeps the line written before the archive tried: it names a file of
// the installation's own, as the complete log would, and the removal leaves what is not a file.
TEST_F(InstallSequenceTest, ARecordWhoseFileCannotBeMadeKeepsItsLine) {
  MakeArchive("prog", {{"Bin\\", "LIRK.exe", kProgram},
                       {"", "readme.txt", "0123456789"},
                       {"Doc\\", "manual.doc", kManual}});
  job_.Components = {{true, "prog"}};
  job_.NeedSize = 6000;
  ASSERT_TRUE(platform::CreateDir(job_.InstallDir));
  ASSERT_TRUE(platform::CreateDir(job_.InstallDir + "\\readme.txt"));
  test_support::ExpectError<platform::EFCreateError>(
      [&] { Run(); }, "Cannot create file " + job_.InstallDir + "\\readme.txt");
  EXPECT_EQ(Log(), LogOf({"Bin\\LIRK.exe", "readme.txt"}));
  EXPECT_EQ(InstalledFiles(), std::set<std::string>{"Bin\\LIRK.exe"});

  install::RemovalScope scope;
  scope.ProgramsFolders = {PlatformPath("Меню")};
  scope.RemoveInstallFolder = true;
  install::RemoveLoggedFiles(job_.InstallDir + "\\Bin", scope);
  EXPECT_FALSE(platform::FileExists(job_.InstallDir + "\\Bin\\LIRK.exe"));
  EXPECT_TRUE(platform::DirectoryExists(job_.InstallDir + "\\readme.txt"));
}

#ifndef _WIN32
// The process ends at once, as when it is killed, right after the archive has made an entry's
// file and before a byte of it is written: the log on disk already names that file, after the
// files made before it. (POSIX: the run goes on in a child process, which ends itself there.)
TEST_F(InstallSequenceTest, AProcessEndedRightAfterAFileIsMadeHasThatFileLogged) {
  MakeArchive("prog", {{"Bin\\", "LIRK.exe", kProgram}, {"", "readme.txt", "0123456789"}});
  MakeArchive("libs", {{"Bin\\BMP\\", "a.bmp", kBitmap}, {"Doc\\", "c.doc", kManual}});
  job_.Components = {{true, "prog"}, {false, "help"}, {true, "libs"}};
  job_.NeedSize = 20000;
  const Lines all = {"Bin\\LIRK.exe", "readme.txt", "Bin\\BMP\\a.bmp", "Doc\\c.doc"};
  for (std::size_t made = 1; made <= all.size(); ++made) {
    SCOPED_TRACE(made);
    job_.InstallDir = PlatformPath("ЛИРК " + std::to_string(made));
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      // The first step of the entry's data has been read; it is written once the event returns.
      archive_.OnBytesDone = [&](std::int64_t) {
        if (events_.LinesStartingWith("current ").size() == made) _exit(0);
      };
      try {
        Run();
      } catch (...) {
      }
      _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run did not end there";
    const Lines logged(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(made));
    EXPECT_EQ(Log(), LogOf(logged));
    EXPECT_EQ(InstalledFiles(), std::set<std::string>(logged.begin(), logged.end()));
    EXPECT_EQ(Installed(logged.back()), "");
  }
}
#endif

TEST_F(InstallSequenceTest, ProgramFolderThatCannotBeMadeEndsItAfterTheLog) {
  job_.GroupDir = PlatformPath("нет\\Меню\\ЛИРК 3.0");
  job_.Components = {{false, "prog"}};
  test_support::ExpectInOutError([&] { Run(); }, kMissingParentCode,
                                 test_support::kMissingParentMessage);
  EXPECT_EQ(Log(), test_support::Cp1251(job_.InstallDir + "\r\n" + job_.GroupDir + "\r\n"));
  EXPECT_TRUE(events_.LinesStartingWith("link ").empty());
}

#ifndef _WIN32
// The installation folder's native name (the literals of this file are 1251 text).
const std::filesystem::path kInstallFolder(u8"ЛИРК 3.0");

// A junction or a symbolic link planted below the installation folder (here a POSIX symbolic
// link, which the POSIX file layer reports as a reparse point) is refused before anything is
// written through it: by the folder tree, by the log and by the extraction.
TEST_F(InstallSequenceTest, NothingIsWrittenThroughALinkBelowTheInstallationFolder) {
  namespace fs = std::filesystem;
  const struct {
    const char* link;  // below the installation folder, `/` between folders
    bool toFolder;     // a link to the folder "outside", else to the file outside/victim
    const char* refused;
  } cases[] = {
      {"Bin", true, "Bin"},
      {"Bin/BMP", true, "Bin\\BMP"},
      {"Doc", true, "Doc"},
      {"Projects", true, "Projects"},
      {"Bin/UnInstal.dat", false, "Bin\\UnInstal.dat"},
      {"Samples", true, "Samples"},  // a folder of an entry, not of the fixed tree
      {"Bin/LIRK.exe", false, "Bin\\LIRK.exe"},
  };
  MakeArchive("prog", {{"Bin\\", "LIRK.exe", kProgram}, {"Samples\\", "a.prj", "a"}});
  job_.Components = {{true, "prog"}};
  job_.NeedSize = 5001;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    fs::remove_all(*this / kInstallFolder);
    fs::remove_all(*this / "outside");
    Write("outside/victim", "the system's own");
    const fs::path link = *this / kInstallFolder / c.link;
    fs::create_directories(link.parent_path());
    if (c.toFolder)
      fs::create_directory_symlink(*this / "outside", link);
    else
      fs::create_symlink(*this / "outside" / "victim", link);
    test_support::ExpectError<platform::Exception>(
        [&] { Run(); }, "Невозможно записать через ссылку на другое место (" + job_.InstallDir +
                            "\\" + c.refused + ")");
    std::vector<std::string> outside;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(*this / "outside"))
      outside.push_back(entry.path().filename().string());
    EXPECT_EQ(outside, std::vector<std::string>{"victim"});
    EXPECT_EQ(Read("outside/victim"), "the system's own");
  }
}

// A user who may write the installation folder swaps Bin for a link to a folder outside, in a
// loop, while the installation makes its folders and extracts into them: nothing is made or
// written outside, whether the installation finishes or refuses the link it meets.
TEST_F(InstallSequenceTest, AFolderSwappedForALinkDuringTheInstallationReceivesNothing) {
  namespace fs = std::filesystem;
  MakeArchive("prog", {{"Bin\\", "LIRK.exe", kProgram}, {"Bin\\BMP\\", "a.bmp", "a"}});
  job_.Components = {{true, "prog"}};
  job_.NeedSize = 5001;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int runs = 0;
  int runsThatWroteOutside = 0;
  for (; runs < 200 && std::chrono::steady_clock::now() < deadline; ++runs) {
    fs::remove_all(*this / kInstallFolder);
    fs::remove_all(*this / "outside");
    fs::remove_all(*this / "Меню");
    Write("outside/victim", "the system's own");
    fs::create_directories(*this / kInstallFolder / "Bin");
    fs::create_directory_symlink(*this / "outside", *this / kInstallFolder / "Bin.swap");
    {
      const test_support::NameSwapper swapper(*this / kInstallFolder / "Bin",
                                              *this / kInstallFolder / "Bin.swap");
      try {
        Run();
      } catch (const platform::Exception&) {
        // A link met on the way is refused: one right outcome, finishing the other.
      }
    }
    std::vector<std::string> outside;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(*this / "outside"))
      outside.push_back(entry.path().filename().string());
    if (outside != std::vector<std::string>{"victim"} ||
        Read("outside/victim") != "the system's own")
      ++runsThatWroteOutside;
  }
  EXPECT_GE(runs, 20);
  EXPECT_EQ(runsThatWroteOutside, 0) << "of " << runs << " runs";
}

// The installation folder itself may be a link (a person may put the package on another drive
// that way): everything goes through it.
TEST_F(InstallSequenceTest, TheInstallationFolderItselfMayBeALink) {
  std::filesystem::create_directory(*this / "drive");
  std::filesystem::create_directory_symlink(*this / "drive", *this / kInstallFolder);
  MakeArchive("prog", {{"Bin\\", "LIRK.exe", kProgram}});
  job_.Components = {{true, "prog"}};
  job_.NeedSize = 5000;
  Run();
  EXPECT_EQ(Read("drive/Bin/LIRK.exe"), kProgram);
  EXPECT_EQ(Log(), test_support::Cp1251(job_.InstallDir + "\r\n" + job_.GroupDir +
                                        "\r\nBin\\LIRK.exe\r\n"));
}
#endif  // _WIN32

// Two records of one archive, or records of two archives, that name the same file: each is
// logged, and each counts its own size as done (not the size of the first record of the name).
TEST_F(InstallSequenceTest, RecordsNamingTheSameFileAreEachLoggedAndCounted) {
  MakeArchive("prog", {{"Bin\\", "x.dll", std::string(1000, 'a')},
                       {"Bin\\", "x.dll", std::string(3000, 'b')}});
  MakeArchive("libs", {{"Bin\\", "x.dll", std::string(6000, 'c')}});
  job_.Components = {{true, "prog"}, {false, "help"}, {true, "libs"}};
  job_.NeedSize = 10000;
  Run();
  EXPECT_EQ(Log(), test_support::Cp1251(job_.InstallDir + "\r\n" + job_.GroupDir +
                                        "\r\nBin\\x.dll\r\nBin\\x.dll\r\nBin\\x.dll\r\n"));
  EXPECT_EQ(events_.NumbersAfter("total "), (std::vector<int>{10, 40, 100}));
  EXPECT_EQ(doneSize_, 10000);
  EXPECT_EQ(Installed("Bin\\x.dll"), std::string(6000, 'c'));
}

// An archive whose directory claims entries of the given sizes, backed by enough bytes that the
// reader takes the claims (a zlib stream may inflate a thousandfold); its data are never read.
void WriteClaimingArchive(const std::string& name, const std::vector<std::int32_t>& sizes) {
  std::string bytes(4 << 20, '\0');
  const std::int32_t dirOffset = static_cast<std::int32_t>(bytes.size());
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    zlb::TZLBFileRec record{};
    record.FileName.Assign("big" + std::to_string(i) + ".dat");
    record.FilePath.Assign("Bin\\");
    record.FileSize = sizes[i];
    bytes.append(reinterpret_cast<const char*>(&record), sizeof record);
  }
  zlb::TZLBTrailer trailer{};
  trailer.ArchiveCRC = zlb::Crc32(0, bytes.data(), bytes.size());
  trailer.EntryCount = static_cast<std::int32_t>(sizes.size());
  trailer.DirOffset = dirOffset;
  bytes.append(reinterpret_cast<const char*>(&trailer), sizeof trailer);
  test_support::WriteWholeFile(name, bytes);
}

// Past 2 GiB the sum of the extracted sizes and the need figure (a 32-bit sum that has wrapped by
// then) are counted in 64 bits: the overall bar keeps growing. The entries are far larger than a
// test can write, so their extraction is reported to the handler as ExtractAll reports it.
TEST_F(InstallSequenceTest, OverallProgressPastTwoGigabytes) {
  const struct {
    std::int64_t need;
    std::vector<std::int32_t> sizes;
    std::vector<int> totals;
  } cases[] = {
      {3'000'000'000, {1'500'000'000, 1'500'000'000}, {50, 100}},
      {4'000'000'000, {2'000'000'000, 1'000'000'000, 500'000'000}, {50, 75, 87}},
      {2'100'000'000, {1'000'000'000, 1'000'000'000, 100'000'000}, {47, 95, 100}},
      {2'000'000'000, {2'000'000'000, 2'000'000'000}, {100, 100}},  // more than the need
  };
  job_.Components = {};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.need);
    events_.Clear();
    job_.NeedSize = static_cast<std::int32_t>(static_cast<std::uint32_t>(c.need));
    install::InstallSequence sequence(archive_, view_, links_);
    sequence.Run(job_);  // nothing checked: the sequence is set up and its sum starts at 0
    WriteClaimingArchive(job_.SourceFolder + "big.zlb", c.sizes);
    ASSERT_TRUE(archive_.OpenArchive(job_.SourceFolder + "big.zlb"));
    for (int i = 0; i < archive_.FileCount(); ++i)
      sequence.ZLBArchiveFileExtracted(job_.InstallDir + "\\Bin\\big" + std::to_string(i) + ".dat", i);
    EXPECT_EQ(events_.NumbersAfter("total "), c.totals);
    std::int64_t sum = 0;
    for (std::int32_t size : c.sizes) sum += size;
    EXPECT_EQ(sequence.DoneSize(), sum);
  }
}

TEST(NeedBytesTest, AFigureThatWrappedIsTakenBack) {
  const struct {
    std::int32_t figure;
    std::int64_t bytes;
  } cases[] = {
      {0, 0},
      {40'000'000, 40'000'000},
      {2'147'483'647, 2'147'483'647},
      {-2'147'483'648, 2'147'483'648},
      {-1'294'967'296, 3'000'000'000},
      {-1, 4'294'967'295},
  };
  for (const auto& c : cases) EXPECT_EQ(install::NeedBytes(c.figure), c.bytes) << c.figure;
}

TEST(TotalPercentTest, SixtyFourBitAndHeldBetweenZeroAndFull) {
  const struct {
    std::int64_t done, need;
    int percent;
  } cases[] = {
      {30'000'000, 40'000'000, 75},
      {0, 40'000'000, 0},
      {39'999'999, 40'000'000, 99},  // the remainder is dropped
      {40'000'000, 40'000'000, 100},
      {50'000'000, 40'000'000, 100},  // past the end stays full
      {2'000'000'000, 2'100'000'000, 95},  // the product needs 64 bits
      {5, 0, 100},  // nothing needed: full, not a division by zero
      {0, 0, 100},
      {5, -10, 0},  // a need figure that wrapped below zero
  };
  for (const auto& c : cases)
    EXPECT_EQ(install::TotalPercent(c.done, c.need), c.percent) << c.done << " of " << c.need;
}

TEST(DiskMessageTest, NamesTheWholeArchiveFileAndNoFolder) {
  EXPECT_EQ(install::DiskMessage("lirk1234"), "Вставьте диск с lirk1234.zlb");
  EXPECT_EQ(install::DiskMessage("d"), "Вставьте диск с d.zlb");
}

}  // namespace
