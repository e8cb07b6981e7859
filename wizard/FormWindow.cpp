// The wizard window itself: its class and its controls made from the form definition, labels,
// pages, the one door for messages, the dispatcher that shows errors, and the window procedure.
#include "wizard/MainSetupUnit.h"
// The common controls' headers need windows.h, which the form's header brings first.
#include <commctrl.h>
#include <richedit.h>
#include <shlobj.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <vector>

#include "install/LoggedView.h"
#include "platform/DllSearch.h"
#include "platform/Exceptions.h"
#include "platform/Utf16.h"
#include "wizard/AccessibleControl.h"
#include "wizard/CheckListBox.h"
#include "wizard/ControlText.h"
#include "wizard/DirectoryEdit.h"
#include "wizard/FormDefinition.h"
#include "wizard/FormScale.h"
#include "wizard/res/resource.h"

namespace wizard {

namespace {

constexpr wchar_t kFormClass[] = L"TSetupForm";
constexpr wchar_t kContainerClass[] = L"TLirkPanel";

// Sent when the window's DPI changes (Windows 8.1 and later; the headers of older ones lack it).
constexpr UINT kWmDpiChanged = 0x02E0;  // WM_DPICHANGED

// What the form's check box and buttons draw beside their captions, and the gap between the
// folder field and its browse button, in form units.
constexpr int kCheckMarkUnits = 13;
constexpr int kCheckMarkGapUnits = 5;
constexpr int kButtonMarginUnits = 4;
constexpr int kBrowseGapUnits = 2;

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

// The form's fonts, in points, for the window's DPI: "Microsoft Sans Serif", the outline form of
// the dialogs' "MS Sans Serif", which is drawn sharp at every size (the old bitmap font has a few
// sizes only and is stretched into the others) and has the Cyrillic letters whatever the
// system's code page.
HFONT MakeFont(FontDef font, int dpi) {
  const bool large = font == FontDef::Bold10 || font == FontDef::Regular10;
  const bool bold = font == FontDef::Bold8 || font == FontDef::Bold10;
  constexpr int kPointsPerInch = 72;
  const int height = -MulDiv(large ? 10 : 8, dpi, kPointsPerInch);
  // Asked for with the Cyrillic character set, whatever the system's code page: the font the
  // system maps the name to must have the letters of the texts.
  return CreateFontW(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                     RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, L"Microsoft Sans Serif");
}

// The size of `text` in `font` and the font's line height.
SIZE MeasureText(HDC dc, HFONT font, const std::string& text) {
  const HGDIOBJ old = SelectObject(dc, font);
  const std::wstring wide = platform::Wide(text);
  SIZE size{};
  GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  size.cy = std::max<LONG>(size.cy, metrics.tmHeight);
  SelectObject(dc, old);
  return size;
}

// `source` drawn at `size`, each pixel the average of those it covers: the logo is made for
// twice the form's size, so at the form's own DPI every pixel is the mean of four.
HBITMAP ScaledBitmap(HBITMAP source, SIZE size) {
  BITMAP from{};
  if (!source || !GetObjectW(source, sizeof from, &from)) return nullptr;
  const HDC screen = GetDC(nullptr);
  const HDC sourceDc = CreateCompatibleDC(screen);
  const HDC targetDc = CreateCompatibleDC(screen);
  const HBITMAP target = CreateCompatibleBitmap(screen, size.cx, size.cy);
  const HGDIOBJ oldSource = SelectObject(sourceDc, source);
  const HGDIOBJ oldTarget = SelectObject(targetDc, target);
  SetStretchBltMode(targetDc, HALFTONE);
  SetBrushOrgEx(targetDc, 0, 0, nullptr);
  StretchBlt(targetDc, 0, 0, size.cx, size.cy, sourceDc, 0, 0, from.bmWidth, from.bmHeight,
             SRCCOPY);
  SelectObject(targetDc, oldTarget);
  SelectObject(sourceDc, oldSource);
  DeleteDC(targetDc);
  DeleteDC(sourceDc);
  ReleaseDC(nullptr, screen);
  return target;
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
  if (logoSource_) DeleteObject(logoSource_);
  if (icon_) DestroyIcon(icon_);
  if (richEditLibrary_) FreeLibrary(richEditLibrary_);
}

// Fixed dialog border with the close box only.
constexpr DWORD kFormStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | DS_MODALFRAME;
constexpr DWORD kFormExStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CONTROLPARENT;

bool TSetupForm::Create() {
  INITCOMMONCONTROLSEX classes{sizeof classes, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&classes);
  richEditLibrary_ = platform::LoadSystemLibrary(L"riched20.dll");
  icon_ = static_cast<HICON>(
      LoadImageW(instance_, MAKEINTRESOURCEW(IDI_SETUP), IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR));
  logoSource_ = static_cast<HBITMAP>(
      LoadImageW(instance_, MAKEINTRESOURCEW(IDB_LOGO), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));

  RegisterWindowClass(instance_, kFormClass, WindowProc, icon_);
  RegisterWindowClass(instance_, kContainerClass, ContainerProc, nullptr);

  // Made hidden first: its DPI, which sizes everything, is known once it exists.
  if (!CreateWindowExW(kFormExStyle, kFormClass, platform::Wide(kForm.Caption).c_str(), kFormStyle,
                       0, 0, kForm.ClientWidth, kForm.ClientHeight, nullptr, nullptr, instance_,
                       this))
    return false;
  SendMessageW(handle_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
  UseDpi(DpiOf(handle_));
  CreateControls();
  LayOut();
  // Centred on the screen.
  const SIZE frame = SizeToForm({0, 0});
  SetWindowPos(handle_, nullptr, (GetSystemMetrics(SM_CXSCREEN) - frame.cx) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - frame.cy) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

  Dispatch(&TSetupForm::FormCreate);
  // The page active when the window is first shown gets its OnShow, as at every page change.
  if (const auto onShow = kPages[static_cast<int>(activePage_)].OnShow) Dispatch(onShow);
  ShowWindow(handle_, SW_SHOW);
  UpdateWindow(handle_);
  return true;
}

// The fonts and the scale for `dpi`. The form's texts were placed for fonts of a certain width;
// where the system's font for them is wider (another font stands in for the one asked for), the
// whole form is laid out larger by the widest text's excess, so that it keeps its proportions
// and no text is cut.
void TSetupForm::UseDpi(int dpi) {
  HFONT previous[kFontCount];
  std::copy(std::begin(fonts_), std::end(fonts_), previous);
  for (int i = 0; i < kFontCount; ++i) fonts_[i] = MakeFont(static_cast<FontDef>(i), dpi);
  scale_ = FormScale(dpi, TextStretch(dpi));
  // The controls (if any yet) take the new fonts before the old ones go.
  for (int i = 0; i < kControlCount; ++i) {
    const HWND control = this->*kControls[i].Control;
    if (control)
      SendMessageW(control, WM_SETFONT,
                   reinterpret_cast<WPARAM>(fonts_[static_cast<int>(kControls[i].Font)]), FALSE);
  }
  for (HFONT font : previous)
    if (font) DeleteObject(font);
}

// How much wider than their places at `dpi` the fixed texts of the form come out in the fonts
// made for it (per mille, at least 1000): labels that keep their size, the check box and the
// buttons, whose captions are the table's. A label that takes its text's size, or a figure
// that grows to the left (SetFigure), needs no room made for it.
int TSetupForm::TextStretch(int dpi) const {
  const auto byDpi = [dpi](int units) { return MulDiv(units, dpi, kDesignDpi); };
  const HDC dc = CreateCompatibleDC(nullptr);
  double widest = 1.0;
  for (int i = 0; i < kControlCount; ++i) {
    const ControlDef& def = kControls[i];
    int extra = 0;  // what the control draws beside its text
    switch (def.Kind) {
      case ControlKind::Label:
        if (def.Options & (kAutoSize | kRightAligned)) continue;
        break;
      case ControlKind::CheckBox:
        extra = byDpi(kCheckMarkUnits + kCheckMarkGapUnits);
        break;
      case ControlKind::SpeedButton:
        extra = byDpi(kButtonMarginUnits * 2);
        break;
      default:
        continue;
    }
    const SIZE text = MeasureText(dc, fonts_[static_cast<int>(def.Font)], def.Caption);
    widest = std::max(widest, static_cast<double>(text.cx + extra) / byDpi(def.Width));
    widest = std::max(widest, static_cast<double>(text.cy) / byDpi(def.Height));
  }
  DeleteDC(dc);
  constexpr double kLargest = 1.5;  // a form that still fits the screen
  return static_cast<int>(std::ceil(std::min(widest, kLargest) * 1000));
}

// A row's place in pixels, relative to its parent: its edges are scaled where they lie in the
// window, so that controls that touch at 96 DPI touch at every scale, and none overlaps its
// neighbour or leaves its parent by a rounding.
RECT TSetupForm::PlaceOf(const ControlDef& def) const {
  POINT origin{0, 0};  // the parent's top left corner in the window, in form units
  for (ControlId parent = def.Parent; parent != ControlId::None;) {
    const ControlDef* row = std::find_if(kControls, kControls + kControlCount,
                                         [&](const ControlDef& c) { return c.Id == parent; });
    if (row == kControls + kControlCount) break;
    origin.x += row->Left;
    origin.y += row->Top;
    parent = row->Parent;
  }
  const auto x = [&](int units) { return scale_(origin.x + units) - scale_(origin.x); };
  const auto y = [&](int units) { return scale_(origin.y + units) - scale_(origin.y); };
  return {x(def.Left), y(def.Top), x(def.Left + def.Width), y(def.Top + def.Height)};
}

// Every control at its place for the current scale, with what depends on the scale: list items'
// heights, the logo, the browse button, labels sized to their texts and figures.
void TSetupForm::LayOut() {
  for (int i = 0; i < kControlCount; ++i) {
    const ControlDef& def = kControls[i];
    const HWND control = this->*def.Control;
    const RECT place = PlaceOf(def);
    switch (def.Kind) {
      case ControlKind::DirectoryEdit:
        diredit::Place(control, place, scale_(kBrowseGapUnits));
        continue;
      case ControlKind::Label:
        if (def.Options & kAutoSize) {
          SetWindowPos(control, nullptr, place.left, place.top, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
          SetCaption(control, Text(control));
          continue;
        }
        if (def.Options & kRightAligned) {
          SetFigure(control, Text(control));
          continue;
        }
        break;
      case ControlKind::CheckListBox:
      case ControlKind::ListBox:
        SendMessageW(control, LB_SETITEMHEIGHT, 0, ItemHeightOf(def));
        break;
      default:
        break;
    }
    SetWindowPos(control, nullptr, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  const RECT logo = PlaceOf(DefinitionOf(Image_Logo));
  const HBITMAP previous = logo_;
  logo_ = ScaledBitmap(logoSource_, {logo.right - logo.left, logo.bottom - logo.top});
  SendMessageW(Image_Logo, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(logo_));
  if (previous) DeleteObject(previous);
  InvalidateRect(handle_, nullptr, TRUE);
}

// A list's item height: the table's, scaled, and never less than a line of its font.
int TSetupForm::ItemHeightOf(const ControlDef& def) const {
  const HDC dc = CreateCompatibleDC(nullptr);
  const SIZE line = MeasureText(dc, fonts_[static_cast<int>(def.Font)], "Ay");
  DeleteDC(dc);
  return std::max<int>(scale_(def.ItemHeight), line.cy);
}

// The window was moved to a monitor of another DPI, or the DPI changed: everything is made again
// for it, and the window takes the place the system suggests, at the size the form needs there.
void TSetupForm::HandleDpiChanged(int dpi, const RECT& suggested) {
  UseDpi(dpi);
  LayOut();
  SizeToForm({suggested.left, suggested.top});
}

// The window at `corner` with the form's client area at the current scale; returns its outer
// size. The frame is reckoned for the DPI, then measured: a system that draws the frame at
// another DPI than the window's (Windows 8.1 does) still leaves the form its whole client area.
SIZE TSetupForm::SizeToForm(POINT corner) {
  const SIZE client{scale_(kForm.ClientWidth), scale_(kForm.ClientHeight)};
  SIZE frame = FrameSizeFor(client, kFormStyle, kFormExStyle, scale_.Dpi());
  for (int attempt = 0; attempt < 2; ++attempt) {
    SetWindowPos(handle_, nullptr, corner.x, corner.y, frame.cx, frame.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    RECT got{};
    GetClientRect(handle_, &got);
    if (got.right == client.cx && got.bottom == client.cy) break;
    frame.cx += client.cx - got.right;
    frame.cy += client.cy - got.bottom;
  }
  return frame;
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
  {ControlKind::Image,         L"STATIC",       SS_BITMAP,                        0,                 nullptr},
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

    const RECT place = PlaceOf(def);
    const HWND control = CreateWindowExW(
        kind.ExStyle, kind.WindowClass, platform::Wide(def.Caption).c_str(), style, place.left,
        place.top, place.right - place.left, place.bottom - place.top, parentOf(def.Parent),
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

void TSetupForm::PrepareRichEdit(HWND control, const ControlDef&) {
  SendMessageW(control, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
  SetPlainText(control, BuiltInTerms(instance_));
}

void TSetupForm::PrepareLabel(HWND control, const ControlDef& def) {
  if (def.Options & kAutoSize) SetCaption(control, def.Caption);
}

void TSetupForm::PrepareDirectoryEdit(HWND control, const ControlDef&) {
  diredit::Attach(control, kBrowseButtonId);
  // Its caption, "...", says nothing read aloud.
  accessible::AttachName(diredit::BrowseButton(control), "Обзор");
}

void TSetupForm::PrepareCheckListBox(HWND control, const ControlDef& def) {
  checklist::Attach(control, ItemHeightOf(def));
}

void TSetupForm::PrepareListBox(HWND control, const ControlDef& def) {
  SendMessageW(control, LB_SETITEMHEIGHT, 0, ItemHeightOf(def));
}

const ControlDef& TSetupForm::DefinitionOf(HWND control) const {
  const int number = GetDlgCtrlID(control);
  for (int i = 0; i < kControlCount; ++i)
    if (Number(kControls[i].Id) == number) return kControls[i];
  throw platform::Exception("control " + std::to_string(number) + " is not in the form");
}

// Sets a label's text; a label that sizes to its text takes the size of the new one, as far as
// its page's edge (as far from it as the label's left is from the other edge): a longer text,
// a file's path above all, shows with its middle cut by an ellipsis (FittedPath; the system's
// own SS_PATHELLIPSIS fails under Wine). Every label is repainted at once, as the install
// sequence runs without the message loop.
void TSetupForm::SetCaption(HWND label, const std::string& text) {
  const ControlDef& def = DefinitionOf(label);
  if (!(def.Options & kAutoSize)) {
    SetText(label, text);
    UpdateWindow(label);
    return;
  }
  RECT page{};
  GetClientRect(GetParent(label), &page);
  const int room = std::max<int>(0, page.right - 2 * PlaceOf(def).left);
  const std::string shown = FittedPath(label, text, room);
  SetText(label, shown);
  const SIZE size = TextExtent(label, shown);
  SetWindowPos(label, nullptr, 0, 0, std::min<int>(size.cx, room), size.cy,
               SWP_NOMOVE | SWP_NOZORDER);
  UpdateWindow(label);
}

// Sets the text of a right-aligned figure label. A label wraps at a space when its text is wider
// than the label, which would push the unit " Кбайт." out of sight; so the figure always stays on
// one line, and a label too narrow for it grows to the left (its right edge stays where the form
// puts it) into the free room before it, over the empty end of the caption beside it.
void TSetupForm::SetFigure(HWND label, const std::string& text) {
  const RECT place = PlaceOf(DefinitionOf(label));
  const int slack = scale_.ByDpi(2);  // rounding of the static's own text layout
  const int width = std::max<int>(place.right - place.left, TextExtent(label, text).cx + slack);
  const int left = std::max<int>(0, place.right - width);
  SetWindowPos(label, HWND_TOP, left, place.top, place.right - left, place.bottom - place.top, 0);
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
  } catch (const std::exception& error) {
    install::LogError(log_, error);
    message = error.what();
  } catch (...) {
    message = "Внутренняя ошибка программы установки.";
    install::LogError(log_, message);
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
      if (!lParam) return 0;
      // The browse button belongs to the folder field beside it.
      if (LOWORD(wParam) == kBrowseButtonId && HIWORD(wParam) == BN_CLICKED)
        diredit::Browse(Edit_Path);
      else
        HandleCommand(LOWORD(wParam), HIWORD(wParam));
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
    case kWmDpiChanged:
      HandleDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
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
