#include "install/removal/ApplyRemoval.h"

#include "platform/FileSystem.h"

namespace install {

namespace {

class FileSystemFacts : public RemovalFacts {
 public:
  bool IsLink(const std::string& path) const override { return platform::IsReparsePoint(path); }
  std::string FirstLinkBelow(const std::string& base, const std::string& relative) const override {
    return platform::FirstReparsePointBelow(base, relative);
  }
  bool SamePath(const std::string& a, const std::string& b) const override {
    return platform::SamePath(a, b);
  }
};

void Apply(const RemovalAction& action, RemovalReport& report) {
  const std::string& shown = action.Reported.empty() ? action.Path : action.Reported;
  switch (action.Step) {
    case RemovalStep::DeleteFile:
      if (platform::RemoveFile(action.Path))
        report.Removed.push_back(shown);
      else if (platform::FileExists(action.Path))
        report.Left.push_back(shown);
      return;
    case RemovalStep::ReportLeft:
      report.Left.push_back(shown);
      return;
    case RemovalStep::RemoveFolderIfEmpty:
      platform::RemoveDir(action.Path);
      return;
    case RemovalStep::EnterFolder:
      platform::SetCurrentDir(action.Path);
      return;
    case RemovalStep::Keep:
      return;
  }
}

}  // namespace

const RemovalFacts& DiskFacts() {
  static const FileSystemFacts facts;
  return facts;
}

void ApplyRemoval(const RemovalPlan& plan, RemovalReport& report) {
  for (const RemovalAction& action : plan.Actions) Apply(action, report);
}

}  // namespace install
