#include "MessageSeen.h"

#include <algorithm>
#include <vector>

#include "ScreenImage.h"
#include "WindowList.h"

namespace e2e {

namespace {

// How far the box's icon may be from the standard icon it shows (mean difference of the colour
// channels, 0 to 255): the same icon drawn by the same system differs by nothing.
constexpr double kSameIcon = 4.0;
// How long the screen may take to show the box as it has painted itself.
constexpr DWORD kPaintTimeoutMs = 5000;

struct StandardIcon {
  MessageIcon Icon;
  LPCSTR Resource;
};
const StandardIcon kStandardIcons[] = {
    {MessageIcon::Question, IDI_QUESTION},
    {MessageIcon::Error, IDI_ERROR},
    {MessageIcon::Warning, IDI_WARNING},
    {MessageIcon::Information, IDI_INFORMATION},
};

// The buttons a message box can have, in the order the sets below list them.
const int kBoxButtons[] = {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO};

struct ButtonSet {
  MessageButtons Buttons;
  std::vector<int> Ids;
};
const ButtonSet kButtonSets[] = {
    {MessageButtons::Ok, {IDOK}},
    {MessageButtons::OkCancel, {IDOK, IDCANCEL}},
    {MessageButtons::YesNo, {IDYES, IDNO}},
    {MessageButtons::YesNoCancel, {IDCANCEL, IDYES, IDNO}},
    {MessageButtons::RetryCancel, {IDCANCEL, IDRETRY}},
    {MessageButtons::AbortRetryIgnore, {IDABORT, IDRETRY, IDIGNORE}},
};

bool IsIconStatic(HWND child) {
  return ClassName(child) == "Static" &&
         (GetWindowLongPtrA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
}

std::vector<HWND> VisibleChildren(HWND box) {
  std::vector<HWND> children = ChildWindows(box);
  std::erase_if(children, [](HWND child) { return !IsWindowVisible(child); });
  return children;
}

std::string TextOf(HWND window) { return AskedText(window, 2000); }

// The standard icon whose pixels the icon control shows. Message boxes take their icons from
// the system (LoadIcon), so the driver draws each standard icon the way the control draws it
// and compares. The control's ground is seen at its corner, which no standard icon covers.
// A box without an icon may keep its icon control (Wine does, and lays the text over it): it
// holds no icon, so it draws none.
MessageIcon RecogniseIcon(HWND iconStatic) {
  RECT rect;
  GetClientRect(iconStatic, &rect);
  MapWindowPoints(iconStatic, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return MessageIcon::None;
  DWORD_PTR icon = 0;
  if (SendMessageTimeoutA(iconStatic, STM_GETICON, 0, 0, SMTO_NORMAL, 2000, &icon) && icon == 0)
    return MessageIcon::None;
  const ULONGLONG deadline = GetTickCount64() + kPaintTimeoutMs;
  for (;;) {
    const ScreenImage seen = CaptureScreen(rect);
    if (!seen.Bgra.empty()) {
      for (const StandardIcon& standard : kStandardIcons) {
        const ScreenImage drawn = DrawIconImage(LoadIconA(nullptr, standard.Resource), width,
                                                height, seen.Pixel(0, 0));
        if (MeanDifference(seen, drawn) <= kSameIcon) return standard.Icon;
      }
    }
    if (GetTickCount64() > deadline) return MessageIcon::Other;
    Sleep(20);
  }
}

MessageButtons RecogniseButtons(const std::vector<HWND>& children) {
  std::vector<int> shown;
  for (int id : kBoxButtons) {
    const bool visible = std::any_of(children.begin(), children.end(), [id](HWND child) {
      return GetDlgCtrlID(child) == id && ClassName(child) == "Button";
    });
    if (visible) shown.push_back(id);
  }
  for (const ButtonSet& set : kButtonSets)
    if (set.Ids == shown) return set.Buttons;
  return MessageButtons::Other;
}

}  // namespace

MessageSeen ReadMessageBox(HWND box) {
  MessageSeen seen;
  seen.Caption = WindowText(box);
  GetWindowRect(box, &seen.Frame);
  const std::vector<HWND> children = VisibleChildren(box);
  HWND iconStatic = nullptr;
  for (HWND child : children) {
    if (IsIconStatic(child)) {
      iconStatic = child;
    } else if (seen.Text.empty() && ClassName(child) == "Static") {
      seen.Text = TextOf(child);
    }
  }
  seen.Icon = iconStatic ? RecogniseIcon(iconStatic) : MessageIcon::None;
  seen.Buttons = RecogniseButtons(children);
  return seen;
}

std::string ToString(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::None: return "no icon";
    case MessageIcon::Question: return "the question icon";
    case MessageIcon::Error: return "the error icon";
    case MessageIcon::Warning: return "the warning icon";
    case MessageIcon::Information: return "the information icon";
    case MessageIcon::Other: return "an icon that is none of the standard ones";
  }
  return "?";
}

std::string ToString(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok: return "OK";
    case MessageButtons::OkCancel: return "OK and Cancel";
    case MessageButtons::YesNo: return "Yes and No";
    case MessageButtons::YesNoCancel: return "Yes, No and Cancel";
    case MessageButtons::RetryCancel: return "Retry and Cancel";
    case MessageButtons::AbortRetryIgnore: return "Abort, Retry and Ignore";
    case MessageButtons::Other: return "another set of buttons";
  }
  return "?";
}

}  // namespace e2e
