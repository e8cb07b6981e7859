// The demo distribution's setup.dat, cut short at every length and with single bytes changed,
// read by the package makers' parser and by the installer (its head, then the settings phase
// against an in-memory registry). setup.dat comes from the distribution's folder, which anyone
// may write: every case must end in success or in one of the program's own errors, never in a
// crash, a sanitizer report or an error of another kind.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "DistBuilder.h"
#include "Manifest.h"
#include "SetupDatParser.h"
#include "TableLibrary.h"
#include "install/InstallSession.h"
#include "install/InstallRecorder.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/MemoryRegistry.h"
#include "platform/Registry.h"
#include "support/CurrentFolder.h"
#include "support/EventLog.h"
#include "support/ExpectError.h"
#include "support/ScratchFolderTest.h"

namespace config_test {
namespace {

using namespace test_support;

// setup.dat as mkdist builds it for the demo distribution.
const std::string& DemoSetupDat() {
  static const std::string bytes = [] {
    ScratchFolder out;
    distkit::BuildDistribution(distkit::ReadManifest(LIRK_DEMO_MANIFEST), out.NativeRoot(), {});
    return out.Read("setup.dat");
  }();
  return bytes;
}

// How one case ended: "" for success, else the class and message of what was raised.
struct Outcome {
  bool Clean = true;  // success or a platform::Exception
  std::string Raised;
  int InOutCode = 0;  // of an EInOutError
};

Outcome RunCase(const std::function<void()>& action) {
  Outcome outcome;
  try {
    action();
  } catch (const platform::EInOutError& e) {
    outcome.Raised = "EInOutError " + e.Message();
    outcome.InOutCode = e.ErrorCode();
  } catch (const platform::Exception& e) {
    outcome.Raised = std::string(typeid(e).name()) + " " + e.Message();
  } catch (const std::exception& e) {
    outcome = {false, std::string(typeid(e).name()) + " " + e.what()};
  } catch (...) {
    outcome = {false, "an exception of no std::exception class"};
  }
  return outcome;
}

class SweepTest : public ScratchFolderTest {
 protected:
  SweepTest() { platform::ForceDirectories(installDir_ + "\\bin"); }

  // The case's file is made from the last one by changing it in place: emptying and rewriting a
  // file per case costs a flush of the disk on common file systems.
  std::filesystem::path SetupDat() const { return *this / "setup.dat"; }
  void Resize(std::size_t length) const { std::filesystem::resize_file(SetupDat(), length); }
  void Patch(std::size_t at, char value) const {
    std::fstream file(SetupDat(), std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(at));
    file.put(value);
    ASSERT_TRUE(file.good());
  }

  // The installer's reading of its setup.dat: the session reads the head, takes the file's own
  // check marks, then runs the settings phase over the same open file, into a fresh registry,
  // with the demo's block library answered.
  void Install() {
    install::InstallSession session;
    session.LoadSetupHead(PlatformPath("setup.dat"));
    session.SetInstallDir(installDir_);
    auto store = std::make_shared<platform::MemoryRegistry>();
    platform::TRegistry registry(store);
    EventLog log;
    install_test::RecordingView view{log};
    TableLoader loader{log};
    loader.Add("lirkdemo.dll", DemoLibrary());
    ended_ = session.SaveSettings(view, registry, loader);
    session.CloseSetupFile();
  }

  static TableModule DemoLibrary() {
    return {.Palette = "Демо",
            .Blocks = {{.Name = "Сумматор",
                        .Title = "Сумматор сигналов",
                        .Outputs = {.Count = 2},
                        .Parameters = {{.Default = "К"}}}},
            .Functions = {{"sin", "Синус", 1}}};
  }

  // Runs the parser over `bytes` and the installer over setup.dat, which holds the same bytes; a
  // case that ends unclean is added to `faults_` under `label`.
  void Sweep(const std::string& bytes, const std::string& label) {
    const Outcome parsed = RunCase([&] { distkit::ParseSetupDat(bytes); });
    if (!parsed.Clean) faults_.push_back(label + ", parser: " + parsed.Raised);
    const Outcome installed = RunCase([&] { Install(); });
    if (!installed.Clean) faults_.push_back(label + ", installer: " + installed.Raised);
    last_ = {parsed, installed};
  }

  void ReportFaults() const {
    for (std::size_t i = 0; i < faults_.size() && i < 20; ++i) ADD_FAILURE() << faults_[i];
    EXPECT_EQ(faults_.size(), 0u) << "cases that did not end cleanly";
  }

  const std::string installDir_ = PlatformPath("ЛИРК");
  bool ended_ = false;
  struct {
    Outcome Parsed, Installed;
  } last_;
  std::vector<std::string> faults_;

 private:
  // The phase enters the installation's bin folder: the folder current before is current again
  // after the test, and the scratch folder can go.
  test_support::CurrentFolderScope currentFolder_{PlatformPath()};
};

TEST_F(SweepTest, TheWholeFileReadsThroughInBothReaders) {
  const std::string& bytes = DemoSetupDat();
  Write("setup.dat", bytes);
  Sweep(bytes, "whole");
  ReportFaults();
  EXPECT_EQ(last_.Parsed.Raised, "");
  EXPECT_EQ(last_.Installed.Raised, "");
  EXPECT_TRUE(ended_);
}

// A proper prefix is a file that ends inside a field: the parser names the offset where it
// ends, the installer's reads run past the end.
TEST_F(SweepTest, EveryPrefixEndsInTheReadersOwnErrorForACutFile) {
  const std::string& bytes = DemoSetupDat();
  ASSERT_GT(bytes.size(), 100u);
  Write("setup.dat", bytes);
  for (std::size_t length = bytes.size(); length-- > 0;) {
    const std::string label = "prefix of " + std::to_string(length);
    Resize(length);
    Sweep(bytes.substr(0, length), label);
    if (last_.Parsed.Raised.find("setup.dat ends at offset " + std::to_string(length) + " ") ==
        std::string::npos)
      faults_.push_back(label + ", parser: " + last_.Parsed.Raised);
    if (last_.Installed.InOutCode != platform::EInOutError::kReadBeyondEnd)
      faults_.push_back(label + ", installer: " + last_.Installed.Raised);
  }
  ReportFaults();
}

// Each byte in turn changed to values that reach the edges of counts, lengths, flags and
// integers: its complement (a large count or length where it was small), its lowest bit flipped
// (one more or one less) and 0 (an empty list or text).
TEST_F(SweepTest, EveryChangedByteEndsInSuccessOrACleanError) {
  const std::string& bytes = DemoSetupDat();
  std::size_t refused = 0, cases = 0;
  Write("setup.dat", bytes);
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const auto original = static_cast<std::uint8_t>(bytes[at]);
    const std::uint8_t values[] = {static_cast<std::uint8_t>(~original),
                                   static_cast<std::uint8_t>(original ^ 0x01), 0x00};
    for (const std::uint8_t value : values) {
      if (value == original) continue;
      std::string changed = bytes;
      changed[at] = static_cast<char>(value);
      Patch(at, changed[at]);
      char label[64];
      std::snprintf(label, sizeof label, "byte %zu set to 0x%02X", at, value);
      Sweep(changed, label);
      ++cases;
      if (!last_.Parsed.Raised.empty() || !last_.Installed.Raised.empty()) ++refused;
    }
    Patch(at, bytes[at]);
  }
  ReportFaults();
  // The sweep reaches the readers' checks, not only their successes.
  EXPECT_GT(refused, 0u);
  EXPECT_LT(refused, cases);
}

}  // namespace
}  // namespace config_test
