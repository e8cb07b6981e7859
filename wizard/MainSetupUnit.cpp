#include "wizard/MainSetupUnit.h"

#include <commctrl.h>
#include <richedit.h>
#include <shlobj.h>

#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

#include "install/InstallSequence.h"
#include "install/win32/ComShellLinks.h"
#include "install/WizardChoices.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "platform/WinPath.h"
#include "product/ProductTexts.h"
#include "setupdat/SetupHead.h"
#include "wizard/CheckListBox.h"
#include "wizard/DirectoryEdit.h"
#include "wizard/FormDefinition.h"
#include "wizard/res/resource.h"

namespace wizard {

namespace {

constexpr char kFormClass[] = "TSetupForm";
constexpr char kContainerClass[] = "TLirkPanel";

constexpr char kTermsFileName[] = "setup.txt";
constexpr char kSetupFileName[] = "setup.dat";

std::string Text(HWND control) {
  const auto length = static_cast<int>(SendMessageA(control, WM_GETTEXTLENGTH, 0, 0));
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const auto got = static_cast<int>(SendMessageA(control, WM_GETTEXT, length + 1,
                                                 reinterpret_cast<LPARAM>(text.data())));
  text.resize(static_cast<std::size_t>(got));
  return text;
}

void SetText(HWND control, const std::string& text) { SetWindowTextA(control, text.c_str()); }

struct StreamSource {
  const std::string* text;
  std::size_t position;
};

DWORD CALLBACK ReadStreamSource(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* given) {
  auto& from = *reinterpret_cast<StreamSource*>(cookie);
  const std::size_t count =
      std::min<std::size_t>(from.text->size() - from.position, static_cast<std::size_t>(wanted));
  std::copy_n(from.text->data() + from.position, count, buffer);
  from.position += count;
  *given = static_cast<LONG>(count);
  return 0;
}

// Replaces the text of a rich-text box with `text` taken as plain text, never as RTF.
void SetPlainText(HWND richEdit, const std::string& text) {
  StreamSource source{&text, 0};
  EDITSTREAM stream{};
  stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
  stream.pfnCallback = ReadStreamSource;
  SendMessageA(richEdit, EM_STREAMIN, SF_TEXT, reinterpret_cast<LPARAM>(&stream));
}

// The built-in terms text, shown when there is no setup.txt.
// The full name of setup.exe itself, however long.
std::string ProgramFileName() {
  std::string name(MAX_PATH, '\0');
  for (;;) {
    const DWORD length = GetModuleFileNameA(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) throw platform::EInOutError(static_cast<int>(GetLastError()));
    if (length < name.size()) return name.substr(0, length);
    name.resize(name.size() * 2);
  }
}

std::string BuiltInTerms(HINSTANCE instance) {
  const HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(IDR_TERMS), RT_RCDATA);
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
      return SendMessageA(GetParent(window), message, wParam, lParam);
    case WM_PAINT: {
      PAINTSTRUCT paint;
      const HDC dc = BeginPaint(window, &paint);
      if (GetWindowLongPtrA(window, GWLP_USERDATA) & kLoweredBevel) {
        RECT bevel;
        GetClientRect(window, &bevel);
        InflateRect(&bevel, -2, -2);  // inside the border of 2
        DrawEdge(dc, &bevel, BDR_SUNKENOUTER, BF_RECT);
      }
      EndPaint(window, &paint);
      return 0;
    }
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void RegisterWindowClass(HINSTANCE instance, const char* name, WNDPROC procedure, HICON icon) {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hIcon = icon;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = name;
  RegisterClassExA(&windowClass);
}

// A system DLL, loaded from the system folder by its full name: never a DLL of the same name that
// lies beside setup.exe or in the current folder.
HMODULE LoadSystemLibrary(const char* name) {
  char folder[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  return LoadLibraryA((std::string(folder, length) + "\\" + name).c_str());
}

HFONT MakeFont(FontDef font) {
  const bool large = font == FontDef::Bold10 || font == FontDef::Regular10;
  const bool bold = font == FontDef::Bold8 || font == FontDef::Bold10;
  return CreateFontA(large ? -13 : -11, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, "MS Sans Serif");
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The window

TSetupForm::TSetupForm(HINSTANCE instance, std::string applicationTitle)
    : instance_(instance), applicationTitle_(std::move(applicationTitle)) {
  install::ApplyInstallSettings(ZLBArchive);
}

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
  richEditLibrary_ = LoadSystemLibrary("riched20.dll");
  for (int i = 0; i < kFontCount; ++i) fonts_[i] = MakeFont(static_cast<FontDef>(i));
  icon_ = static_cast<HICON>(
      LoadImageA(instance_, MAKEINTRESOURCEA(IDI_SETUP), IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR));
  logo_ = static_cast<HBITMAP>(
      LoadImageA(instance_, MAKEINTRESOURCEA(IDB_LOGO), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));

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
  if (!CreateWindowExA(exStyle, kFormClass, kForm.Caption, style, left, top, width, height,
                       nullptr, nullptr, instance_, this))
    return false;
  SendMessageA(handle_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
  CreateControls();

  Dispatch(&TSetupForm::FormCreate);
  // The page active when the window is first shown gets its OnShow, as at every page change.
  if (const auto onShow = kPages[activePage_].OnShow) Dispatch(onShow);
  ShowWindow(handle_, SW_SHOW);
  UpdateWindow(handle_);
  return true;
}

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
    const char* windowClass = "STATIC";
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    DWORD exStyle = 0;
    switch (def.Kind) {
      case ControlKind::Panel:
      case ControlKind::PageControl:
        windowClass = kContainerClass;
        style |= WS_CLIPCHILDREN;
        exStyle |= WS_EX_CONTROLPARENT;
        break;
      case ControlKind::TabSheet:
        windowClass = kContainerClass;
        style |= WS_CLIPCHILDREN;
        exStyle |= WS_EX_CONTROLPARENT;
        // The first page is active at start.
        if (def.Control != kPages[0].Sheet) style &= ~WS_VISIBLE;
        break;
      case ControlKind::SpeedButton:
        windowClass = "BUTTON";
        style |= BS_PUSHBUTTON | BS_FLAT;
        break;
      case ControlKind::Image:
        style |= SS_BITMAP;
        break;
      case ControlKind::RichEdit:
        windowClass = RICHEDIT_CLASSA;
        style |= ES_MULTILINE | ES_AUTOVSCROLL;
        exStyle |= WS_EX_CLIENTEDGE;
        break;
      case ControlKind::CheckBox:
        windowClass = "BUTTON";
        style |= BS_AUTOCHECKBOX;
        break;
      case ControlKind::Label:
        style |= SS_NOPREFIX | ((def.Options & kRightAligned) ? SS_RIGHT : SS_LEFT);
        break;
      case ControlKind::DirectoryEdit:
        windowClass = "EDIT";
        style |= diredit::kStyle;
        exStyle |= WS_EX_CLIENTEDGE;
        break;
      case ControlKind::Edit:
        windowClass = "EDIT";
        style |= ES_AUTOHSCROLL;
        exStyle |= WS_EX_CLIENTEDGE;
        break;
      case ControlKind::CheckListBox:
        windowClass = "LISTBOX";
        style |= checklist::kStyle;
        exStyle |= WS_EX_CLIENTEDGE;
        break;
      case ControlKind::ListBox:
        windowClass = "LISTBOX";
        style |= LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL;
        exStyle |= WS_EX_CLIENTEDGE;
        break;
      case ControlKind::Memo:
        windowClass = "EDIT";
        style |= ES_MULTILINE | ES_AUTOVSCROLL;
        exStyle |= WS_EX_CLIENTEDGE;
        break;
      case ControlKind::ProgressBar:
        windowClass = PROGRESS_CLASSA;
        break;
    }
    if (def.Options & kReadOnly) style |= ES_READONLY;
    if (def.Options & kVScroll) style |= WS_VSCROLL;
    if (def.Options & kSmooth) style |= PBS_SMOOTH;
    if (def.Options & kDisabled) style |= WS_DISABLED;
    if (def.Options & kTabStop) style |= WS_TABSTOP;

    const HWND control = CreateWindowExA(
        exStyle, windowClass, def.Caption, style, def.Left, def.Top, def.Width, def.Height,
        parentOf(def.Parent), reinterpret_cast<HMENU>(static_cast<INT_PTR>(Number(def.Id))), instance_,
        nullptr);
    byNumber[slotOf(def.Id)] = control;
    this->*def.Control = control;
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_[static_cast<int>(def.Font)]),
                 FALSE);
    if (windowClass == kContainerClass)
      SetWindowLongPtrA(control, GWLP_USERDATA, static_cast<LONG_PTR>(def.Options));

    switch (def.Kind) {
      case ControlKind::Image:
        SendMessageA(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(logo_));
        break;
      case ControlKind::RichEdit:
        SendMessageA(control, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
        SetPlainText(control, BuiltInTerms(instance_));
        break;
      case ControlKind::DirectoryEdit:
        diredit::Attach(control, kBrowseButtonId);
        break;
      case ControlKind::CheckListBox:
        checklist::Attach(control, def.ItemHeight);
        break;
      case ControlKind::ListBox:
        SendMessageA(control, LB_SETITEMHEIGHT, 0, def.ItemHeight);
        break;
      case ControlKind::Label:
        if (def.Options & kAutoSize) SetCaption(control, def.Caption);
        break;
      default:
        break;
    }
  }
  // The blank caption panel lies above the page control, over its tab strip.
  SetWindowPos(Panel_Caption, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

const ControlDef& TSetupForm::DefinitionOf(HWND control) const {
  const int number = GetDlgCtrlID(control);
  for (int i = 0; i < kControlCount; ++i)
    if (Number(kControls[i].Id) == number) return kControls[i];
  throw platform::Exception("control " + std::to_string(number) + " is not in the form");
}

namespace {
// The size of `text` in the font of `window`.
SIZE TextExtent(HWND window, const std::string& text) {
  const HDC dc = GetDC(window);
  const HGDIOBJ old =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  return size;
}
}  // namespace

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
  SendMessageA(memo, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  const auto lines = static_cast<int>(SendMessageA(memo, EM_GETLINECOUNT, 0, 0));
  const int lineHeight = TextExtent(memo, "Ay").cy;
  if (lines * lineHeight > format.bottom - format.top) ShowScrollBar(memo, SB_VERT, TRUE);
}

void TSetupForm::SetActivePageIndex(int index) {
  if (index < 0 || index >= kPageCount || index == activePage_) return;
  const HWND previous = this->*kPages[activePage_].Sheet;
  const HWND next = this->*kPages[index].Sheet;
  ShowWindow(next, SW_SHOW);
  ShowWindow(previous, SW_HIDE);
  activePage_ = index;
  if (const auto onShow = kPages[index].OnShow) (this->*onShow)();
  FocusFirstIfLost();
}

// Closing is asked for, not done at once: the window goes when the handler has returned.
void TSetupForm::Close() {
  if (handle_) PostMessageA(handle_, WM_CLOSE, 0, 0);
}

int TSetupForm::UserMessage(const std::string& text, const std::string& caption, UINT flags) {
  // While the window is being destroyed it can own nothing.
  const HWND owner = destroying_ ? nullptr : handle_;
  const HWND focused = GetFocus();
  const int answer = ::MessageBoxA(owner, text.c_str(), caption.c_str(), flags | MB_SETFOREGROUND);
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
  return DefWindowProcA(handle_, message, wParam, lParam);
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
    auto* form = static_cast<TSetupForm*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    form->handle_ = window;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  }
  auto* form = reinterpret_cast<TSetupForm*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (!form) return DefWindowProcA(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    form->handle_ = nullptr;
    return DefWindowProcA(window, message, wParam, lParam);
  }
  return form->HandleMessage(message, wParam, lParam);
}

// ---------------------------------------------------------------------------------------------
// Creation and destruction

void TSetupForm::FormCreate() {
  try {
    LoadTermsText();
    LoadSetupHead();
  } catch (const std::exception& error) {
    setupHeadError_ = error.what();
    throw;
  }
  setupHeadRead_ = true;
  SetActivePageIndex(0);
}

// setup.txt replaces the built-in terms text. It is a probe: without the file (or when it
// cannot be opened) the built-in text stays and nothing is said.
void TSetupForm::LoadTermsText() {
  try {
    FSetupFile.ResetReadOnly(kTermsFileName);
  } catch (const platform::EInOutError&) {
    return;
  }
  SetText(RichEdit_Intro, "");
  const std::int64_t size = FSetupFile.FileSize();
  if (size > 0) {
    std::string text(static_cast<std::size_t>(size), '\0');
    FSetupFile.BlockRead(text.data(), text.size());
    // The box shows the text up to its first zero byte, as a zero-terminated text would.
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    SetPlainText(RichEdit_Intro, text);
  }
  FSetupFile.Close();
}

// The head of setup.dat: the version number and the component table, each record shown in the
// check list as it is read. The file stays open, positioned after the table, where the install
// sequence reads on.
void TSetupForm::LoadSetupHead() {
  FSetupFile.ResetReadOnly(kSetupFileName);
  FNeedSize = 0;
  struct HeadToForm : setupdat::SetupHeadVisitor {
    TSetupForm& form;
    explicit HeadToForm(TSetupForm& f) : form(f) {}
    void Modification(std::int32_t modification) override { form.FModification = modification; }
    void Component(int index, const setupdat::TSetupComponentRec& rec) override {
      setupdat::SetupComponents[index] = rec;
      checklist::AddItem(form.CheckListBox_Select, setupdat::ComponentName(rec),
                         setupdat::IsChecked(rec));
      if (setupdat::IsChecked(rec)) form.FNeedSize = setupdat::AddSize(form.FNeedSize, rec.Size);
    }
  } toForm(*this);
  setupdat::ReadSetupHead(FSetupFile, kSetupFileName, toForm);
}

// Closing a setup.dat that never opened raises "I/O error 103", which is shown.
void TSetupForm::FormDestroy() { FSetupFile.Close(); }

// ---------------------------------------------------------------------------------------------
// Buttons and pages

void TSetupForm::CheckBox_AgreeClick() {
  EnableWindow(SpdBtn_Next, SendMessageA(CheckBox_Agree, BM_GETCHECK, 0, 0) == BST_CHECKED);
}

void TSetupForm::SpdBtn_PrevClick() { SetActivePageIndex(ActivePageIndex() - 1); }

void TSetupForm::SpdBtn_ExitClick() { Close(); }

// The page flow: act on the page being left, then move one page on. A press that fails or is
// ended while leaving a page never changes the page.
void TSetupForm::SpdBtn_NextClick() {
  const int leaving = ActivePageIndex();
  switch (leaving) {
    case 0:
      if (CheckEarlierInstallation() == EarlierInstallation::WindowClosed) return;
      FillDefaultInstallPath();
      break;
    case 1: {
      const std::string path = Text(Edit_Path);
      // Probe: a folder that cannot be made current counts as missing. Yes creates nothing
      // here; the install sequence makes the folder.
      if (!platform::SetCurrentDir(path) &&
          UserMessage("Папка с таким именем не существует. Создать такую папку?", "Создание папки",
                     MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
      FInstallDir = path;
      SetSpaceFigures();
      break;
    }
    case 3:
      FGroupDir += Text(Edit_Folder);
      FillSummary();
      break;
    case 4:
      // A setup.dat that was missing, cut short or refused at start is not where the settings
      // must be read on: installing from it would fail half-way or write garbage.
      if (!setupHeadRead_) {
        UserMessage(setupHeadError_, applicationTitle_, MB_OK | MB_ICONERROR);
        return;
      }
      break;
    default:
      break;
  }
  if (leaving + 1 >= kPageCount) return;
  SetActivePageIndex(leaving + 1);
  if (ActivePageIndex() == 5) RunInstallSequence();
}

void TSetupForm::TabSheet_IntroShow() { ShowWindow(SpdBtn_Prev, SW_HIDE); }

void TSetupForm::TabSheet_PathShow() { ShowWindow(SpdBtn_Prev, SW_SHOW); }

void TSetupForm::TabSheet_InstallShow() {
  ShowWindow(SpdBtn_Prev, SW_HIDE);
  ShowWindow(SpdBtn_Next, SW_HIDE);
  ShowWindow(SpdBtn_Exit, SW_HIDE);
}

void TSetupForm::TabSheet_FinalShow() { ShowWindow(SpdBtn_Exit, SW_SHOW); }

// The earlier-installation check, run each time the terms page is left. It arrives with the
// install issues; until then it finds nothing.
EarlierInstallation TSetupForm::CheckEarlierInstallation() { return EarlierInstallation::None; }

// The install sequence, run when the progress page has become active, from what the pages
// collected. It ends on the final page; an error ends it where it happens and leaves the window
// on the progress page, whose close box is then the way out.
void TSetupForm::RunInstallSequence() {
  install::InstallJob job;
  job.InstallDir = FInstallDir;
  job.GroupDir = FGroupDir;
  job.SourceFolder = platform::ExtractFilePath(ProgramFileName());
  job.NeedSize = FNeedSize;
  const std::vector<bool> marks = CheckMarks();
  for (std::size_t i = 0; i < marks.size() && i < setupdat::kMaxComponents; ++i)
    job.Components.push_back({marks[i], setupdat::ComponentArchive(setupdat::SetupComponents[i])});

  installing_ = true;
  struct EndOfInstall {
    TSetupForm& form;
    ~EndOfInstall() {
      form.ShowProgress();
      form.installing_ = false;
      if (form.closeRequested_) form.Close();
    }
  } endOfInstall{*this};
  install::ComShellLinks links;
  install::InstallSequence sequence(ZLBArchive, *this, links);
  sequence.Run(job);
  // The settings phase comes here; until it is there the installation ends on the final page.
  SetActivePageIndex(6);
}

// ---------------------------------------------------------------------------------------------
// The progress page. The installation reports every 4096 bytes, far more often than anyone can
// read, and under some systems each label or bar change repaints at once and costs more than the
// extraction itself. So the page keeps what it should show and shows it at most ten times a
// second (and before a question, and at the end), changing only what differs.

void TSetupForm::ShowStatus(const std::string& text) {
  progressWanted_.Status = text;
  ShowProgressIfDue();
}

void TSetupForm::ShowEntryPercent(int percent) {
  progressWanted_.EntryPercent = percent;
  ShowProgressIfDue();
}

void TSetupForm::ShowCurrentEntry(const std::string& fullName) {
  progressWanted_.CurrentEntry = fullName;
  ShowProgressIfDue();
}

void TSetupForm::ShowTotalPercent(int percent) {
  progressWanted_.TotalPercent = percent;
  ShowProgressIfDue();
}

void TSetupForm::ShowProgressIfDue() {
  constexpr unsigned long long kIntervalMs = 100;
  if (GetTickCount64() - progressShownAt_ >= kIntervalMs) ShowProgress();
}

void TSetupForm::ShowProgress() {
  const ProgressState& wanted = progressWanted_;
  ProgressState& shown = progressShown_;
  if (wanted.Status != shown.Status) SetCaption(FileNameStaticText, shown.Status = wanted.Status);
  if (wanted.CurrentEntry != shown.CurrentEntry)
    SetCaption(TotalDoneStaticText, shown.CurrentEntry = wanted.CurrentEntry);
  if (wanted.EntryPercent != shown.EntryPercent)
    SendMessageA(TaskProgressBar, PBM_SETPOS, shown.EntryPercent = wanted.EntryPercent, 0);
  if (wanted.TotalPercent != shown.TotalPercent)
    SendMessageA(TotalProgressBar, PBM_SETPOS, shown.TotalPercent = wanted.TotalPercent, 0);
  progressShownAt_ = GetTickCount64();
}

// The disk message: no icon, one OK button, captioned with the application's title, over a
// progress page that shows where the installation stands.
void TSetupForm::AskForDisk(const std::string& message) {
  ShowProgress();
  UserMessage(message, applicationTitle_, MB_OK);
}

// Between chunks: paint what needs painting and look at the queue, so that the system sees the
// program alive (never "Not Responding") while input stays queued as in one long handler. Looks
// at most every few tens of milliseconds, which costs nothing beside the extraction.
void TSetupForm::KeepAlive() {
  constexpr unsigned long long kIntervalMs = 50;
  const unsigned long long now = GetTickCount64();
  if (now - keptAliveAt_ < kIntervalMs) return;
  keptAliveAt_ = now;
  MSG message;
  while (PeekMessageA(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageA(&message);
  PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
}

// An empty path field gets the program-files folder followed by the package's folder name. The
// key is opened with full access, so where the user may only read it the fallback is used.
void TSetupForm::FillDefaultInstallPath() {
  if (!Text(Edit_Path).empty()) return;
  platform::TRegistry registry;
  registry.SetRootKey(platform::RegistryRoot::LocalMachine);
  std::optional<std::string> programFilesDir;
  if (registry.OpenKey(product::kWindowsCurrentVersionKey, false)) {
    programFilesDir = registry.ReadString(product::kProgramFilesDirValue);
    registry.CloseKey();
  }
  SetText(Edit_Path, install::DefaultInstallPath(programFilesDir));
}

// ---------------------------------------------------------------------------------------------
// Components and disk space

// The free space is that of the current drive: the chosen folder's when the probe made it
// current, else the drive that was current before.
void TSetupForm::SetSpaceFigures() {
  SetFigure(StaticText_FreeSpace, install::KilobyteText(platform::FreeBytesOnCurrentDrive()));
  SetFigure(StaticText_NeedSpace, install::KilobyteText(FNeedSize));
}

std::vector<bool> TSetupForm::CheckMarks() const {
  std::vector<bool> marks(static_cast<std::size_t>(checklist::Count(CheckListBox_Select)));
  for (std::size_t i = 0; i < marks.size(); ++i)
    marks[i] = checklist::Checked(CheckListBox_Select, static_cast<int>(i));
  return marks;
}

void TSetupForm::CheckListBox_SelectClickCheck() {
  FNeedSize = install::NeedSize(CheckMarks());
  SetFigure(StaticText_NeedSpace, install::KilobyteText(FNeedSize));
}

// ---------------------------------------------------------------------------------------------
// Program folder and summary

std::string TSetupForm::GetSpecialFolderPath(int folder) {
  LPITEMIDLIST list = nullptr;
  if (SHGetSpecialFolderLocation(handle_, folder, &list) != S_OK) return {};
  char path[MAX_PATH] = {};
  if (!SHGetPathFromIDListA(list, path)) path[0] = '\0';
  CoTaskMemFree(list);
  return path;
}

// Appends the names of the subfolders of `path` (which ends with a backslash) to
// ListBox_Folders. Hidden and system folders are not asked for; plain files come through the
// enumeration and are skipped here.
std::int32_t TSetupForm::ListSubfolders(const std::string& path) {
  std::int32_t count = 0;
  for (const platform::FolderEntry& entry :
       platform::FindFiles(path + "\\*.*", platform::faDirectory)) {
    if (!entry.IsDirectory() || entry.Name == "." || entry.Name == "..") continue;
    SendMessageA(ListBox_Folders, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.Name.c_str()));
    ++count;
  }
  return count;
}

void TSetupForm::TabSheet_FolderShow() {
  FGroupDir = GetSpecialFolderPath(CSIDL_PROGRAMS) + "\\";
  SendMessageA(ListBox_Folders, LB_RESETCONTENT, 0, 0);
  ListSubfolders(FGroupDir);
}

void TSetupForm::ListBox_FoldersClick() {
  const LRESULT selected = SendMessageA(ListBox_Folders, LB_GETCURSEL, 0, 0);
  if (selected == LB_ERR) return;
  const LRESULT length = SendMessageA(ListBox_Folders, LB_GETTEXTLEN, selected, 0);
  std::string name(static_cast<std::size_t>(length) + 1, '\0');
  SendMessageA(ListBox_Folders, LB_GETTEXT, selected, reinterpret_cast<LPARAM>(name.data()));
  name.resize(static_cast<std::size_t>(length));
  SetText(Edit_Folder, name);
}

void TSetupForm::FillSummary() {
  std::vector<std::string> checkedItems;
  const std::vector<bool> marks = CheckMarks();
  for (std::size_t i = 0; i < marks.size(); ++i)
    if (marks[i]) checkedItems.push_back(checklist::ItemText(CheckListBox_Select, static_cast<int>(i)));
  SetText(Memo_Summary,
          install::JoinLines(install::SummaryLines(FInstallDir, checkedItems, Text(Edit_Folder))));
  ShowVerticalScrollBarIfNeeded(Memo_Summary);
}

}  // namespace wizard
