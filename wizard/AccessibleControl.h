#pragma once
// What screen readers are told about the form's controls (Microsoft Active Accessibility). A
// control that needs more than the system gives it answers WM_GETOBJECT (OBJID_CLIENT) through
// a window subclass with an accessible object of its own, which hands everything else to the
// system's standard object for the window:
//   - a control whose row names it (AccessibleName) answers with that name;
//   - the logo is a decoration: a graphic without a name, which screen readers pass over;
//   - the check list is a list whose children are its items, each a check box with the item's
//     text as its name, checked when marked, the focus and selection of the list, its place on
//     the screen, and the default action that toggles it ("Отметить" / "Снять отметку").
// The object lives as long as anyone holds it; once its window is gone it answers
// CO_E_OBJNOTCONNECTED, and remote holders are disconnected.
//
// oleacc.dll is loaded from the system folder when first asked for, never from the program's
// folder; without it the controls answer as the system makes them.

#include <windows.h>

namespace wizard {

struct ControlDef;

namespace accessible {

// Gives `control` what its row of the form asks for: the check list's object for the check
// list, a decoration for the logo, its name for a control whose row names it; nothing for a
// control the system names well by itself (buttons, labels, the check box: their own text).
void Attach(HWND control, const ControlDef& def);

// The three kinds of object, each attached to a control once, before anyone asks for it.
void AttachName(HWND control, const char* name);
void AttachDecoration(HWND control);
void AttachCheckList(HWND list, const char* name);

// Answers the calls of screen readers that wait for this thread now. COM hands calls into the
// window's single-threaded apartment to its thread as messages posted to a hidden window of its
// own; a stretch of work on the thread that takes no posted messages (the installation, which
// only repaints) would leave a reader waiting until it ends. Nothing to do before the first
// object has been handed out.
void AnswerWaitingCalls();

// The check list items' default actions, for a mark set and for one not set.
inline constexpr char kUncheckAction[] = "Снять отметку";
inline constexpr char kCheckAction[] = "Отметить";

}  // namespace accessible
}  // namespace wizard
