#pragma once
// What the uninstaller (UnInstal.exe) says to the person: the caption of its message boxes, its
// question and the messages of its outcome. Texts are UTF-8, as ProductTexts.h's.

namespace product {

// The caption of every message box of the uninstaller.
constexpr char kUninstallCaption[] = "Удаление ЛИРК 3.0";
// The question asked before anything is removed (not with /S).
constexpr char kUninstallQuestion[] = "Удалить ЛИРК 3.0 со всеми его компонентами?";

// The installation is gone; the person's own files stay.
constexpr char kUninstalledMessage[] = "ЛИРК 3.0 удалён.";
// Files of the installation stayed: this text, their count and a full stop, then up to
// kLeftFilesNamed of their names a line each, and kMoreFilesLeft on a line of its own when
// there are more.
constexpr char kPartlyUninstalledMessage[] =
    "ЛИРК 3.0 удалён не полностью: не удалось удалить файлов — ";
constexpr unsigned kLeftFilesNamed = 5;
constexpr char kMoreFilesLeft[] = "…";
// The product key names another installation folder: the keys stay (a line after the outcome).
constexpr char kOtherInstallationKeys[] =
    "Параметры ЛИРК 3.0 в реестре относятся к установке в другой папке и оставлены.";
// The uninstaller's copy, which does the removal, ended without reporting its exit code.
constexpr char kCopyGoneMessage[] = "Копия программы удаления завершилась, не сообщив результата.";
// ...so what it removed is not known (a line after it).
constexpr char kOutcomeUnknownMessage[] =
    "Неизвестно, что удалено: смотрите журнал удаления (параметр /LOG).";

}  // namespace product
