#include "config/SaveSettings.h"

#include "config/BlockRegistryWriter.h"
#include "config/InstallLibraries.h"
#include "config/RegistryKeys.h"
#include "config/RegistryNames.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/NativeFile.h"
#include "product/ProductTexts.h"
#include "setupdat/SettingsWalk.h"

namespace config {

namespace {

using setupdat::BlockField;
using setupdat::HelpFileField;
using setupdat::ParamField;
using setupdat::PortField;
using setupdat::Ports;
using setupdat::Section;

constexpr char kSavingStatus[] = "Сохранение настроек";
constexpr char kLibrariesStatus[] = "Установка библиотек";

// Writes each field of the settings sections into the registry as the walk reads it. The product
// key is open when the walk starts.
class RegistryWriter : public setupdat::SettingsVisitor {
 public:
  RegistryWriter(const SettingsJob& job, platform::TRegistry& registry, BlockLibraryLoader& loader,
                 SettingsView& view)
      : job_(job),
        registry_(registry),
        view_(view),
        blocks_(registry),
        libraries_{registry, loader, view, job.InstallDir + product::kLibraryFolder, &job.Written} {
  }

  void BeginSection(Section section) override {
    switch (section) {
      case Section::PortTypes: OpenCreating(registry_, kPortTypeKey); break;
      case Section::Palette: OpenCreating(registry_, kPaletteKey); break;
      case Section::ShortBlocks:
        // The blocks' key exists even when no block follows.
        OpenCreating(registry_, kBlocksKey);
        registry_.CloseKey();
        break;
      case Section::Libraries:
        if (!platform::SetCurrentDir(libraries_.BinFolder))
          throw platform::EInOutError(platform::LastSystemErrorCode(), libraries_.BinFolder);
        if (job_.RegisterLibraries) view_.ShowPhase(kLibrariesStatus);
        break;
      default: break;
    }
  }

  void EndSection(Section section) override {
    if (section == Section::Values) WriteFixedValues();
    registry_.CloseKey();
  }

  void StringValue(const std::string& name, const std::string& text) override {
    registry_.WriteString(name, text);
  }
  void IntValue(const std::string& name, std::int32_t value) override {
    registry_.WriteInteger(name, value);
  }
  void FlagValue(const std::string& name, std::uint8_t flag) override {
    registry_.WriteFlag(name, flag);
  }
  void PortType(const std::string& name, std::int32_t value) override {
    registry_.WriteInteger(name, value);
  }
  void PaletteDefault(const std::string& text) override {
    registry_.WriteString(kDefaultValue, text);
  }
  void PaletteEntry(const std::string& name, const std::string& value) override {
    registry_.WriteString(name, value);
  }

  // Blocks go through the writer the block-library registration uses too.
  void BeginBlock(Section, int, const std::string& name) override { blocks_.BeginBlock(name); }
  void BlockText(BlockField field, const std::string& text) override { blocks_.Text(field, text); }
  void BlockNumber(BlockField field, std::int32_t value) override {
    blocks_.Number(field, value);
  }
  void BlockFlag(BlockField field, std::uint8_t flag) override { blocks_.Flag(field, flag); }
  void EndBlockFields() override { blocks_.EndFields(); }
  void BeginPorts(Ports ports) override { blocks_.BeginPorts(ports); }
  void PortCount(std::uint8_t count) override { blocks_.PortCount(count); }
  void PortText(PortField field, const std::string& text) override {
    blocks_.PortText(field, text);
  }
  void EndPorts() override { blocks_.EndPorts(); }
  void BeginParameters() override { blocks_.BeginParameters(); }
  void BeginParameter(int index) override { blocks_.BeginParameter(index); }
  void ParamText(ParamField field, const std::string& text) override {
    blocks_.ParamText(field, text);
  }
  void ParamNumber(ParamField field, std::int32_t value) override {
    blocks_.ParamNumber(field, value);
  }
  void EndParameter() override { blocks_.EndParameter(); }
  void EndBlock(int index, int count) override { view_.ShowTotalPercent((index + 1) * 100 / count); }

  void Library(int index, int count, const std::string& module) override {
    if (job_.RegisterLibraries) InstallLibrary(libraries_, index + 1, count, module);
  }

  bool WantsHelpFiles(int) override {
    if (!job_.RegisterHelpFiles) return false;
    OpenCreating(registry_, kMoreHelpKey);
    return true;
  }
  void HelpFile(const setupdat::HelpFileEntry& entry) override {
    registry_.WriteString(entry[HelpFileField::Name].Text,
                          job_.InstallDir + product::kDocFolder + entry[HelpFileField::File].Text);
  }

 private:
  // The product key's own values, after the values section so that they win over its entries.
  void WriteFixedValues() {
    registry_.WriteString(kInstallPathValue, job_.InstallDir);
    registry_.WriteInteger(kModificationValue, job_.Modification);
    registry_.WriteString(kPrjDirValue, job_.InstallDir + kProjectsFolder);
    registry_.WriteString(kSearchPathValue, job_.InstallDir + kProjectsFolder);
  }

  const SettingsJob& job_;
  platform::TRegistry& registry_;
  SettingsView& view_;
  BlockRegistryWriter blocks_;
  LibraryTarget libraries_;
};

// The size the system's list of programs shows, in kilobytes, rounded up; a need figure that
// wrapped past the 32-bit range counts as unknown (0).
std::int32_t EstimatedKilobytes(std::int32_t needSize) {
  return needSize <= 0 ? 0 : static_cast<std::int32_t>((std::int64_t{needSize} + 1023) / 1024);
}

// The system's uninstall entry. The key is not deleted first: values it holds besides these stay.
// The uninstaller's path is quoted where it makes a command: unquoted, a path with blanks such as
// "C:\Program Files\..." would let the system try "C:\Program.exe" first.
void WriteUninstallEntry(platform::TRegistry& registry, const SettingsJob& job) {
  const std::string uninstaller = job.InstallDir + product::kUninstaller;
  const std::string command = "\"" + uninstaller + "\"";
  OpenCreating(registry, product::kUninstallKey);
  registry.WriteString(kDisplayNameValue, product::kDisplayName);
  registry.WriteString(kUninstallStringValue, command);
  registry.WriteString(kDisplayIconValue, uninstaller);
  registry.WriteString(kInstallLocationValue, job.InstallDir);
  registry.WriteString(kDisplayVersionValue, std::to_string(job.Modification));
  registry.WriteString(kPublisherValue, product::kPublisher);
  registry.WriteInteger(kEstimatedSizeValue, EstimatedKilobytes(job.NeedSize));
  registry.WriteInteger(kNoModifyValue, 1);
  registry.WriteInteger(kNoRepairValue, 1);
  registry.WriteString(kQuietUninstallStringValue, command + " " + kSilentSwitch);
  registry.CloseKey();
}

}  // namespace

bool SaveSettings(setupdat::SetupSource& setupFile, const SettingsJob& job,
                  platform::TRegistry& registry, BlockLibraryLoader& loader,
                  SettingsView& view) {
  view.ShowPhase(kSavingStatus);

  registry.SetRootKey(platform::RegistryRoot::LocalMachine);
  if (registry.OpenKey(product::kProductKey, /*canCreate=*/false)) {
    registry.CloseKey();
    registry.DeleteKey(product::kProductKey);
  }
  if (!registry.OpenKey(product::kProductKey, /*canCreate=*/true)) return false;

  RegistryWriter writer(job, registry, loader, view);
  setupdat::WalkSettings(setupFile, writer);
  WriteUninstallEntry(registry, job);
  return true;
}

}  // namespace config
