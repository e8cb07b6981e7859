// The wizard window itself: its class and its controls made from the form definition, labels,
// pages, the one door for messages, the dispatcher that shows errors, and the window procedure.
#include "wizard/MainSetupUnit.h"
// (MainSetupUnit.h brings windows.h, which the system headers below need first)
#include <commctrl.h>
#include <richedit.h>
#include <shlobj.h>

#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

#include "install/LoggedView.h"
#include "platform/Exceptions.h"
#include "platform/Utf16.h"
#include "wizard/AccessibleControl.h"
#include "wizard/CheckListBox.h"
#include "wizard/ControlText.h"
#include "wizard/DirectoryEdit.h"
#include "wizard/FormDefinition.h"
#include "wizard/res/resource.h"

namespace wizard {

namespace {

constexpr wchar_t kFormClass[] = L"TSetupForm";
constexpr wchar_t kContainerClass[] = L"TLirkPanel";

// The built-in terms text, shown when there is no setup.txt.
std::string BuiltInTerms(HINSTANCE instance) {
  const HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(IDR_TERMS),
                                   MAKEINTRESOURCEW(10) /* RT_RCDATA */);
  if (!found) return {};
  const HGLOBAL loaded = LoadResource(instance, found);
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) return {};
  return std::string(static_cast<const char*>(data), SizeofResource(instance, found));
}

// The plain containers: panels, the page control and its sheets. They pass the notifications
// of their controls on to their parent, so that all of them reach the window. A container never
// closes: a multi-line edit answers Esc by posting WM_CLOSE to its parent, which must not take a
// page and its controls away.
LRESULT CALLBACK ContainerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      return 0;
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
      return SendMessageW(GetParent(window), message, wParam, lParam);
    case WM_PAINT: {
      PAINTSTRUCT paint;
      const HDC dc = BeginPaint(window, &paint);
      if (GetWindowLongPtrW(window, GWLP_USERDATA) & kLoweredBevel) {
        RECT bevel;
        GetClientRect(window, &bevel);
        InflateRect(&bevel, -2, -2);  // inside the border of 2
        DrawEdge(dc, &bevel, BDR_SUNKENOUTER, BF_RECT);
      }
      EndPaint(window, &paint);
      return 0;
    }
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure, HICON icon) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hIcon = icon;
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = name;
  RegisterClassExW(&windowClass);
}

// A system DLL, loaded from the system folder by its full name: never a DLL of the same name that
// lies beside setup.exe or in the current folder.
HMODULE LoadSystemLibrary(const wchar_t* name) {
  wchar_t folder[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  return LoadLibraryW((std::wstring(folder, length) + L"\\" + name).c_str());
}

HFONT MakeFont(FontDef font) {
  const bool large = font == FontDef::Bold10 || font == FontDef::Regular10;
  const bool bold = font == FontDef::Bold8 || font == FontDef::Bold10;
  // Asked for with the Cyrillic character set, whatever the system's code page: the font the
  // system maps the name to must have the letters of the texts.
  return CreateFontW(large ? -13 : -11, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                     RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
}


}  // namespace

TSetupForm::TSetupForm(HINSTANCE instance, std::string applicationTitle,
                       install::SetupOptions options, install::InstallLog* log)
    : instance_(instance),
      applicationTitle_(std::move(applicationTitle)),
      options_(std::move(options)),
      log_(log) {}

TSetupForm::~TSetupForm() {
  if (handle_) DestroyWindow(handle_);
  for (HFONT font : fonts_)
    if (font) DeleteObject(font);
  if (logo_) DeleteObject(logo_);
  if (icon_) DestroyIcon(icon_);
  if (richEditLibrary_) FreeLibrary(richEditLibrary_);
}

bool TSetupForm::Create() {
  INITCOMMONCONTROLSEX classes{sizeof classes, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&classes);
  richEditLibrary_ = LoadSystemLibrary(L"riched20.dll");
  for (int i = 0; i < kFontCount; ++i) fonts_[i] = MakeFont(static_cast<FontDef>(i));
  icon_ = static_cast<HICON>(
      LoadImageW(instance_, MAKEINTRESOURCEW(IDI_SETUP), IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR));
  logo_ = static_cast<HBITMAP>(
      LoadImageW(instance_, MAKEINTRESOURCEW(IDB_LOGO), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));

  RegisterWindowClass(instance_, kFormClass, WindowProc, icon_);
  RegisterWindowClass(instance_, kContainerClass, ContainerProc, nullptr);

  // Fixed dialog border with the close box only, centred on the screen.
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | DS_MODALFRAME;
  const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CONTROLPARENT;
  RECT frame{0, 0, kForm.ClientWidth, kForm.ClientHeight};
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  if (!CreateWindowExW(exStyle, kFormClass, platform::Wide(kForm.Caption).c_str(), style, left,
                       top, width, height, nullptr, nullptr, instance_, this))
    return false;
  SendMessageW(handle_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
  CreateControls();

  Dispatch(&TSetupForm::FormCreate);
  // The page active when the window is first shown gets its OnShow, as at every page change.
  if (const auto onShow = kPages[static_cast<int>(activePage_)].OnShow) Dispatch(onShow);
  ShowWindow(handle_, SW_SHOW);
  UpdateWindow(handle_);
  return true;
}

// How each kind of control is made: its window class, what it adds to the styles every control
// has (WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, and those of its row's options), and what is done
// to it once it exists. One row per kind.
struct TSetupForm::KindDef {
  ControlKind Kind;
  const wchar_t* WindowClass;
  DWORD Style;
  DWORD ExStyle;
  void (TSetupForm::*Prepare)(HWND control, const ControlDef& def);
};

constexpr DWORD kContainerStyle = WS_CLIPCHILDREN;
constexpr DWORD kContainerExStyle = WS_EX_CONTROLPARENT;

// clang-format off
const TSetupForm::KindDef TSetupForm::kKinds[] = {
  {ControlKind::Panel,         kContainerClass, kContainerStyle,                  kContainerExStyle, nullptr},
  {ControlKind::SpeedButton,   L"BUTTON",       BS_PUSHBUTTON | BS_FLAT,          0,                 nullptr},
  {ControlKind::Image,         L"STATIC",       SS_BITMAP,                        0,                 &TSetupForm::PrepareImage},
  {ControlKind::PageControl,   kContainerClass, kContainerStyle,                  kContainerExStyle, nullptr},
  {ControlKind::TabSheet,      kContainerClass, kContainerStyle,                  kContainerExStyle, nullptr},
  {ControlKind::RichEdit,      RICHEDIT_CLASSW, ES_MULTILINE | ES_AUTOVSCROLL,    WS_EX_CLIENTEDGE,  &TSetupForm::PrepareRichEdit},
  {ControlKind::CheckBox,      L"BUTTON",       BS_AUTOCHECKBOX,                  0,                 nullptr},
  {ControlKind::Label,         L"STATIC",       SS_NOPREFIX,                      0,                 &TSetupForm::PrepareLabel},
  {ControlKind::DirectoryEdit, L"EDIT",         diredit::kStyle,                  WS_EX_CLIENTEDGE,  &TSetupForm::PrepareDirectoryEdit},
  {ControlKind::Edit,          L"EDIT",         ES_AUTOHSCROLL,                   WS_EX_CLIENTEDGE,  nullptr},
  {ControlKind::CheckListBox,  L"LISTBOX",      checklist::kStyle,                WS_EX_CLIENTEDGE,  &TSetupForm::PrepareCheckListBox},
  {ControlKind::ListBox,       L"LISTBOX",      LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL,
                                                                                  WS_EX_CLIENTEDGE,  &TSetupForm::PrepareListBox},
  {ControlKind::Memo,          L"EDIT",         ES_MULTILINE | ES_AUTOVSCROLL,    WS_EX_CLIENTEDGE,  nullptr},
  {ControlKind::ProgressBar,   PROGRESS_CLASSW, 0,                                0,                 nullptr},
};
// clang-format on

void TSetupForm::CreateControls() {
  std::vector<HWND> byNumber(kControlCount);
  const auto slotOf = [](ControlId id) {
    return static_cast<std::size_t>(Number(id) - Number(ControlId::Panel_SpdBtns));
  };
  const auto parentOf = [&](ControlId id) {
    return id == ControlId::None ? handle_ : byNumber[slotOf(id)];
  };
  for (int i = 0; i < kControlCount; ++i) {
    const ControlDef& def = kControls[i];
    const auto row = std::find_if(std::begin(kKinds), std::end(kKinds),
                                  [&](const KindDef& k) { return k.Kind == def.Kind; });
    if (row == std::end(kKinds))
      throw platform::Exception("control " + std::to_string(Number(def.Id)) +
                                " is of a kind the form cannot make");
    const KindDef& kind = *row;
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | kind.Style;
    // Only the first page is shown at start.
    if (def.Kind == ControlKind::TabSheet && def.Control != kPages[0].Sheet) style &= ~WS_VISIBLE;
    if (def.Options & kRightAligned) style |= SS_RIGHT;
    if (def.Options & kReadOnly) style |= ES_READONLY;
    if (def.Options & kVScroll) style |= WS_VSCROLL;
    if (def.Options & kSmooth) style |= PBS_SMOOTH;
    if (def.Options & kDisabled) style |= WS_DISABLED;
    if (def.Options & kTabStop) style |= WS_TABSTOP;

    const HWND control = CreateWindowExW(
        kind.ExStyle, kind.WindowClass, platform::Wide(def.Caption).c_str(), style, def.Left,
        def.Top, def.Width,
        def.Height, parentOf(def.Parent),
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(Number(def.Id))), instance_, nullptr);
    byNumber[slotOf(def.Id)] = control;
    this->*def.Control = control;
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_[static_cast<int>(def.Font)]),
                 FALSE);
    if (kind.WindowClass == kContainerClass)
      SetWindowLongPtrW(control, GWLP_USERDATA, static_cast<LONG_PTR>(def.Options));
    if (kind.Prepare) (this->*kind.Prepare)(control, def);
    accessible::Attach(control, def);
  }
  // The blank caption panel lies above the page control, over its tab strip.
  SetWindowPos(Panel_Caption, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void TSetupForm::PrepareImage(HWND control, const ControlDef&) {
  SendMessageW(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(logo_));
}

void TSetupForm::PrepareRichEdit(HWND control, const ControlDef&) {
  SendMessageW(control, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
  SetPlainText(control, BuiltInTerms(instance_));
}

void TSetupForm::PrepareLabel(HWND control, const ControlDef& def) {
  if (def.Options & kAutoSize) SetCaption(control, def.Caption);
}

void TSetupForm::PrepareDirectoryEdit(HWND control, const ControlDef&) {
  diredit::Attach(control, kBrowseButtonId);
}

void TSetupForm::PrepareCheckListBox(HWND control, const ControlDef& def) {
  checklist::Attach(control, def.ItemHeight);
}

void TSetupForm::PrepareListBox(HWND control, const ControlDef& def) {
  SendMessageW(control, LB_SETITEMHEIGHT, 0, def.ItemHeight);
}

const ControlDef& TSetupForm::DefinitionOf(HWND control) const {
  const int number = GetDlgCtrlID(control);
  for (int i = 0; i < kControlCount; ++i)
    if (Number(kControls[i].Id) == number) return kControls[i];
  throw platform::Exception("control " + std::to_string(number) + " is not in the form");
}

// Sets a label's text; a label that sizes to its text takes the size of the new one, and every
// label is repainted at once, as the install sequence runs without the message loop.
void TSetupForm::SetCaption(HWND label, const std::string& text) {
  SetText(label, text);
  if (DefinitionOf(label).Options & kAutoSize) {
    const SIZE size = TextExtent(label, text);
    SetWindowPos(label, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
  }
  UpdateWindow(label);
}

// Sets the text of a right-aligned figure label. A label wraps at a space when its text is wider
// than the label, which would push the unit " Кбайт." out of sight; so the figure always stays on
// one line, and a label too narrow for it grows to the left (its right edge stays where the form
// puts it) into the free room before it, over the empty end of the caption beside it.
void TSetupForm::SetFigure(HWND label, const std::string& text) {
  const ControlDef& def = DefinitionOf(label);
  constexpr int kSlack = 2;  // rounding of the static's own text layout
  const int width = std::max<int>(def.Width, TextExtent(label, text).cx + kSlack);
  const int right = def.Left + def.Width;
  const int left = std::max(0, right - width);
  SetWindowPos(label, HWND_TOP, left, def.Top, right - left, def.Height, 0);
  SetText(label, text);
  InvalidateRect(GetParent(label), nullptr, TRUE);
  UpdateWindow(GetParent(label));
}

// A multi-line text shows its vertical scroll bar only when its lines do not fit.
void TSetupForm::ShowVerticalScrollBarIfNeeded(HWND memo) {
  ShowScrollBar(memo, SB_VERT, FALSE);
  RECT format{};
  SendMessageW(memo, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  const auto lines = static_cast<int>(SendMessageW(memo, EM_GETLINECOUNT, 0, 0));
  const int lineHeight = TextExtent(memo, "Ay").cy;
  if (lines * lineHeight > format.bottom - format.top) ShowScrollBar(memo, SB_VERT, TRUE);
}

void TSetupForm::SetActivePageIndex(Page page) {
  const int index = static_cast<int>(page);
  if (index < 0 || index >= kPageCount || page == activePage_) return;
  const HWND previous = this->*kPages[static_cast<int>(activePage_)].Sheet;
  const HWND next = this->*kPages[index].Sheet;
  ShowWindow(next, SW_SHOW);
  ShowWindow(previous, SW_HIDE);
  activePage_ = page;
  if (const auto onShow = kPages[index].OnShow) (this->*onShow)();
  FocusFirstIfLost();
}

// Closing is asked for, not done at once: the window goes when the handler has returned.
void TSetupForm::Close() {
  if (handle_) PostMessageW(handle_, WM_CLOSE, 0, 0);
}

int TSetupForm::UserMessage(const std::string& text, const std::string& caption, UINT flags) {
  // While the window is being destroyed it can own nothing.
  const HWND owner = destroying_ ? nullptr : handle_;
  const HWND focused = GetFocus();
  const int answer = ::MessageBoxW(owner, platform::Wide(text).c_str(),
                                   platform::Wide(caption).c_str(), flags | MB_SETFOREGROUND);
  if (focused && IsWindow(focused) && IsWindowVisible(focused) && IsWindowEnabled(focused))
    SetFocus(focused);
  return answer;
}

// The application's default error handler: every handler runs through here, and nothing unwinds
// into the window procedure and the system beyond it.
void TSetupForm::Dispatch(void (TSetupForm::*handler)()) {
  std::string message;
  try {
    (this->*handler)();
    return;
  } catch (const platform::Exception& error) {
    message = error.Message();
  } catch (const std::exception& error) {
    message = error.what();
  } catch (...) {
    message = "Внутренняя ошибка программы установки.";
  }
  install::LogError(log_, message);
  UserMessage(message, applicationTitle_, MB_OK | MB_ICONERROR);
}

void TSetupForm::HandleCommand(int id, int notification) {
  for (int i = 0; i < kControlCount; ++i) {
    const ControlDef& def = kControls[i];
    if (Number(def.Id) != id || !def.OnEvent) continue;
    bool raised = false;
    switch (def.Kind) {
      case ControlKind::SpeedButton:
      case ControlKind::CheckBox:
        raised = notification == BN_CLICKED;
        break;
      case ControlKind::CheckListBox:
        raised = notification == checklist::kClickCheck;
        break;
      case ControlKind::ListBox:
        raised = notification == LBN_SELCHANGE;
        break;
      default:
        break;
    }
    if (raised) Dispatch(def.OnEvent);
    return;
  }
}

LRESULT TSetupForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (lParam) HandleCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item.hwndItem == CheckListBox_Select) {
        checklist::DrawItem(item);
        return TRUE;
      }
      break;
    }
    case WM_ACTIVATE:
      HandleActivate(wParam);
      return 0;
    case WM_TIMER:
      if (wParam != ProgressPage::kProgressTimer) break;
      progressPage_.ShowPendingProgress();
      return 0;
    case WM_CLOSE:
      // The installation runs inside a Next press and lets the system repaint the window; a
      // close asked for meanwhile waits until the sequence has ended.
      if (installing_) {
        closeRequested_ = true;
        return 0;
      }
      DestroyWindow(handle_);
      return 0;
    case WM_DESTROY:
      destroying_ = true;
      Dispatch(&TSetupForm::FormDestroy);
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(handle_, message, wParam, lParam);
}

// The keyboard focus leaves with the window and comes back with it: whoever had it when the user
// switched to another window (or a message box came up) has it again on return.
void TSetupForm::HandleActivate(WPARAM state) {
  if (LOWORD(state) == WA_INACTIVE) {
    const HWND focused = GetFocus();
    focusWhileInactive_ = focused && IsChild(handle_, focused) ? focused : nullptr;
    return;
  }
  if (focusWhileInactive_ && IsWindow(focusWhileInactive_) &&
      IsWindowVisible(focusWhileInactive_) && IsWindowEnabled(focusWhileInactive_))
    SetFocus(focusWhileInactive_);
  else
    FocusFirstIfLost();
}

LRESULT CALLBACK TSetupForm::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* form = static_cast<TSetupForm*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    form->handle_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  }
  auto* form = reinterpret_cast<TSetupForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!form) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    form->handle_ = nullptr;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return form->HandleMessage(message, wParam, lParam);
}

}  // namespace wizard
