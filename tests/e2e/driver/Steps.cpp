/*
 * Drives the wizard through the steps scenarios have in common and builds the texts they expect.
 * GoTo begins with Agree, so both need a wizard still on page 0. Each move to a page is confirmed
 * with ExpectPage before the next input.
 */
#include "Steps.h"

namespace e2e {

const std::vector<CheckItem> kStandardMarks = {
    {"Программа ЛИРК 3.0", true},
    {"Справочная система", true},
    {"Библиотеки блоков", false},
    {"Документация", true},
    {"Исходные тексты и примеры моделей блоков", false},
};

Wizard Start(Scenario& s, const std::string& folder) {
  return Wizard(folder + "\\setup.exe", folder, s.PictureStore());
}

void Agree(Wizard& w) {
  w.ExpectPage(0);
  w.Click(ControlId::CheckBox_Agree);
  w.Click(ControlId::SpdBtn_Next);
  w.ExpectPage(1);
}

void GoTo(Wizard& w, int page, const std::string& path) {
  Agree(w);
  // Page 1 is reached with its path field untouched; `path` is typed only when going further.
  if (page == 1) return;
  w.Type(ControlId::Edit_Path, path);
  // For page 3 this clicks Next twice, checking page 2 and then page 3.
  for (int next = 2; next <= page; ++next) {
    w.Click(ControlId::SpdBtn_Next);
    w.ExpectPage(next);
  }
}

std::vector<std::string> Summary(const std::string& path, const std::vector<std::string>& items,
                                 const std::string& folder) {
  std::vector<std::string> lines = {"Устанавливаем ПК ЛИРК", "", "Путь установки:", "  " + path, "",
                                    "Компоненты для установки:"};
  // Items keep the caller's order; one item makes 6 + 1 + 3 = 10 lines.
  for (const std::string& item : items) lines.push_back("  " + item);
  lines.insert(lines.end(), {"", "Папка программы:", "  " + folder});
  return lines;
}

void ExpectFolderQuestion(Wizard& w, int answer) {
  w.ExpectMessage("Создание папки", "Папка с таким именем не существует. Создать такую папку?",
                  MessageIcon::Question, MessageButtons::YesNo, answer);
}

void ExpectError(Wizard& w, const std::string& text) {
  w.ExpectMessage(kTitle, text, MessageIcon::Error, MessageButtons::Ok, IDOK);
}

}  // namespace e2e
