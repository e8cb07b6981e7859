// Whose Programs folder an unattended run's shortcuts go to: what was asked, else the default of
// the account that runs, each with the reason the log gives.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "install/ProgramsFolderChoice.h"

namespace {

using install::AccountKind;
using install::ChoiceSource;
using install::DecideProgramsFolder;
using install::ShortcutsChoice;
using install::ShortcutsFor;

constexpr ShortcutsFor kAll = ShortcutsFor::AllUsers;
constexpr ShortcutsFor kOwn = ShortcutsFor::CurrentUser;

TEST(ProgramsFolderChoiceTest, WhatWasAskedElseTheAccountsDefault) {
  const std::optional<ShortcutsChoice> none;
  const ShortcutsChoice allUsers{kAll, ChoiceSource::CommandLine};
  const ShortcutsChoice currentUser{kOwn, ChoiceSource::CommandLine};
  const ShortcutsChoice fileAllUsers{kAll, ChoiceSource::AnswersFile};
  const ShortcutsChoice fileCurrentUser{kOwn, ChoiceSource::AnswersFile};
  const struct {
    std::optional<ShortcutsChoice> asked;
    AccountKind account;
    ShortcutsFor expected;
    const char* reason;
  } cases[] = {
      // Nothing asked: a deployment tool's accounts, whose own Start menu nobody sees, give
      // the common folder; a person's account (an administrator's) its own.
      {none, AccountKind::LocalSystem, kAll,
       "the default for LocalSystem, whose own Start menu no one sees"},
      {none, AccountKind::ServiceWithoutProfile, kAll,
       "the default for a service account without a profile of its own"},
      {none, AccountKind::Ordinary, kOwn, "the default for an ordinary account"},
      // The command line decides, whatever the account.
      {allUsers, AccountKind::Ordinary, kAll, "/ALLUSERS"},
      {allUsers, AccountKind::LocalSystem, kAll, "/ALLUSERS"},
      {currentUser, AccountKind::LocalSystem, kOwn, "/CURRENTUSER"},
      {currentUser, AccountKind::ServiceWithoutProfile, kOwn, "/CURRENTUSER"},
      {currentUser, AccountKind::Ordinary, kOwn, "/CURRENTUSER"},
      // So does the answers file.
      {fileAllUsers, AccountKind::Ordinary, kAll, "Shortcuts=AllUsers in the answers file"},
      {fileCurrentUser, AccountKind::LocalSystem, kOwn,
       "Shortcuts=CurrentUser in the answers file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.reason) + ", account " +
                 std::to_string(static_cast<int>(c.account)));
    const install::ProgramsFolderDecision decision = DecideProgramsFolder(c.asked, c.account);
    EXPECT_EQ(decision.For, c.expected);
    EXPECT_EQ(decision.Reason, c.reason);
  }
}

TEST(ProgramsFolderChoiceTest, TheLogLineNamesTheFolderWhoseItIsAndWhy) {
  EXPECT_EQ(install::ProgramsFolderLine({kAll, "/ALLUSERS"}, "C:\\ProgramData\\Programs"),
            "programs folder: C:\\ProgramData\\Programs (all users: /ALLUSERS)");
  EXPECT_EQ(install::ProgramsFolderLine({kOwn, "the default for an ordinary account"},
                                        "C:\\Users\\Иван\\Programs"),
            "programs folder: C:\\Users\\Иван\\Programs (this account: the default for an "
            "ordinary account)");
}

}  // namespace
