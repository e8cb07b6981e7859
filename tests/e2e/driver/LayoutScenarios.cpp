#include "LayoutScenarios.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "ScreenImage.h"
#include "Steps.h"
#include "WindowList.h"

namespace e2e {

namespace {

// The form's client size at 96 DPI; at another DPI it is scaled.
constexpr int kFormWidth = 462;
constexpr int kFormHeight = 273;
// How much wider than its text a figure label is made when it grows over its caption (the
// rounding of the static's own text layout), at 96 DPI; scaled at another.
constexpr int kFigureSlack = 2;

// The layout checks go on after a fault, so that one run lists every fault of every page; the
// scenario fails at its end when any was seen.
class Faults {
 public:
  void Expect(bool ok, const std::string& what) {
    Report((ok ? "  ok: " : "  FAULT: ") + what);
    if (!ok) seen_.push_back(what);
  }
  void RequireNone() const {
    Check(seen_.empty(), seen_.empty() ? "every layout check held"
                                       : std::to_string(seen_.size()) +
                                             " layout checks failed, the first: " + seen_.front());
  }

 private:
  std::vector<std::string> seen_;
};

std::string Describe(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" +
         std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

std::string Size(LONG width, LONG height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

RECT ClientOnScreen(HWND window) {
  RECT rect{};
  GetClientRect(window, &rect);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

RECT FrameOnScreen(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// Whether `upper` lies above `lower` in the z-order of their parent's children.
bool Above(HWND upper, HWND lower) {
  for (HWND next = GetWindow(upper, GW_HWNDNEXT); next; next = GetWindow(next, GW_HWNDNEXT))
    if (next == lower) return true;
  return false;
}

ControlId IdOf(HWND control) { return static_cast<ControlId>(GetDlgCtrlID(control)); }

HWND FindWindowControl(Wizard& w, ControlId control) {
  for (const HWND child : ChildWindows(w.WindowHandle()))
    if (IdOf(child) == control) return child;
  throw ScenarioFailure("no " + NameOf(control) + " in the window");
}

std::string NameOfWindow(HWND control) {
  const std::string name = NameOf(IdOf(control));
  if (name.rfind("control ", 0) != 0) return name;
  return "a " + ClassName(control) + " window numbered " + std::to_string(GetDlgCtrlID(control));
}

bool IsClass(HWND window, const char* name) {
  return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, ClassName(window).c_str(), -1, name,
                        -1) == CSTR_EQUAL;
}

// What a control shows its text as, for the check that the text fits.
enum class TextKind { None, Label, CheckBox, PushButton };

TextKind TextKindOf(HWND control) {
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE));
  if (IsClass(control, "Static")) {
    const DWORD type = style & SS_TYPEMASK;
    return type == SS_LEFT || type == SS_RIGHT || type == SS_CENTER || type == SS_LEFTNOWORDWRAP
               ? TextKind::Label
               : TextKind::None;
  }
  if (IsClass(control, "Button")) {
    const DWORD type = style & BS_TYPEMASK;
    if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX) return TextKind::CheckBox;
    if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) return TextKind::PushButton;
  }
  return TextKind::None;
}

// The visible controls of the window at every depth: the page shown with its controls, the
// logo, the button strip.
std::vector<HWND> VisibleControls(HWND window) {
  std::vector<HWND> shown;
  for (const HWND child : ChildWindows(window))
    if (IsWindowVisible(child)) shown.push_back(child);
  return shown;
}

// A picture of the control's client area, with the colour most of its pixels have: the ground
// its text and glyphs are drawn on.
struct ControlPicture {
  ScreenImage Image;
  COLORREF Ground = 0;

  bool IsGround(int x, int y) const { return Image.Pixel(x, y) == Ground; }
  bool ColumnIsGround(int x) const {
    for (int y = 0; y < Image.Height; ++y)
      if (!IsGround(x, y)) return false;
    return true;
  }
};

ControlPicture PictureOf(HWND control) {
  RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  Sleep(60);
  ControlPicture picture;
  picture.Image = CaptureScreen(ClientOnScreen(control));
  std::map<COLORREF, int> counts;
  for (int y = 0; y < picture.Image.Height; ++y)
    for (int x = 0; x < picture.Image.Width; ++x) ++counts[picture.Image.Pixel(x, y)];
  int most = 0;
  for (const auto& [colour, count] : counts) {
    if (count > most) {
      most = count;
      picture.Ground = colour;
    }
  }
  return picture;
}

// A check box draws its glyph at its left, then its text after a gap: the columns of the glyph
// are the first run of columns with anything drawn, the text starts at the next such column.
struct CheckBoxParts {
  int GlyphLeft = -1, GlyphRight = -1;  // columns, GlyphRight past the glyph; -1: no glyph seen
  int TextLeft = -1;                    // -1: no text seen
};

CheckBoxParts PartsOf(const ControlPicture& picture) {
  CheckBoxParts parts;
  const int width = picture.Image.Width;
  int x = 0;
  while (x < width && picture.ColumnIsGround(x)) ++x;
  if (x == width) return parts;
  parts.GlyphLeft = x;
  while (x < width && !picture.ColumnIsGround(x)) ++x;
  parts.GlyphRight = x;
  while (x < width && picture.ColumnIsGround(x)) ++x;
  if (x < width) parts.TextLeft = x;
  return parts;
}

// The DPI the display has, as the prefix set it; a DPI-aware program draws at it.
int SystemDpi() {
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

// The DPI and the font set-up this run is meant for (scripts/wine-run's variables).
int ExpectedDpi() {
  char value[16] = {};
  const DWORD length = GetEnvironmentVariableA("LIRK_WINE_DPI", value, sizeof value);
  return length > 0 && length < sizeof value ? std::atoi(value) : 96;
}

bool FallbackFonts() {
  char value[16] = {};
  const DWORD length = GetEnvironmentVariableA("LIRK_WINE_FONTS", value, sizeof value);
  return length > 0 && length < sizeof value && std::string(value) == "fallback";
}

// The face the system draws a Cyrillic text of `face` with.
std::string FaceDrawnFor(const wchar_t* face) {
  const HFONT font =
      CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
  const HDC screen = GetDC(nullptr);
  const HGDIOBJ old = SelectObject(screen, font);
  // The family name of the font file itself: GetTextFace would answer the name asked for.
  std::vector<std::uint8_t> metrics(GetOutlineTextMetricsW(screen, 0, nullptr));
  std::string family = "a font without outlines";
  if (!metrics.empty() &&
      GetOutlineTextMetricsW(screen, static_cast<UINT>(metrics.size()),
                             reinterpret_cast<OUTLINETEXTMETRICW*>(metrics.data()))) {
    const auto* outline = reinterpret_cast<const OUTLINETEXTMETRICW*>(metrics.data());
    const auto offset = reinterpret_cast<std::uintptr_t>(outline->otmpFamilyName);
    family.clear();
    for (auto* c = reinterpret_cast<const wchar_t*>(metrics.data() + offset); *c; ++c)
      family += static_cast<char>(*c < 128 ? *c : '?');
  }
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  DeleteObject(font);
  return family;
}

// The set-up the run is on: the DPI and the fonts the variant asks for, or none of the layout's
// checks would mean what they say.
void ExpectSetUp(int dpi) {
  const int expected = ExpectedDpi();
  Check(dpi == expected, "the display has " + std::to_string(expected) + " DPI" +
                             (dpi == expected ? "" : ", not " + std::to_string(dpi)));
  for (const wchar_t* face : {L"MS Sans Serif", L"Microsoft Sans Serif"}) {
    const std::string drawn = FaceDrawnFor(face);
    std::string name;
    for (const wchar_t* c = face; *c; ++c) name += static_cast<char>(*c);
    if (FallbackFonts()) {
      Check(drawn != "Tahoma",
            Quote(name) + " has no stand-in: Wine falls back to " + Quote(drawn));
    } else {
      Check(drawn == "Tahoma", "Tahoma stands in for " + Quote(name) +
                                   (drawn == "Tahoma" ? "" : ", not " + Quote(drawn)));
    }
  }
}

// The page sheet shown (a child of Pages).
HWND ShownSheet(const std::vector<HWND>& shown) {
  for (const HWND control : shown) {
    const ControlId id = IdOf(control);
    for (const ControlId sheet : wizard::kPageSheets)
      if (id == sheet) return control;
  }
  return nullptr;
}

// The overlaps the form means:
//  - Panel_Caption lies over the top of Pages, over its tab strip, never over the page shown;
//  - a figure label too narrow for its figure grows to the left over the empty end of the
//    caption beside it (TSetupForm::SetFigure): it lies above the caption and begins where the
//    caption's text has ended, at most its own text and the static's slack wide.
bool MeantOverlap(Wizard& w, HWND a, HWND b, const RECT& overlap, HWND sheet, int dpi) {
  struct Pair {
    ControlId Upper, Lower;
  };
  const ControlId ia = IdOf(a), ib = IdOf(b);
  const auto is = [&](ControlId x, ControlId y) {
    return (ia == x && ib == y) || (ia == y && ib == x);
  };
  const auto upperOf = [&](ControlId id) { return ia == id ? a : b; };
  if (is(ControlId::Panel_Caption, ControlId::Pages)) {
    const HWND caption = upperOf(ControlId::Panel_Caption);
    const HWND pages = caption == a ? b : a;
    return Above(caption, pages) && FrameOnScreen(caption).top <= FrameOnScreen(pages).top &&
           sheet && overlap.bottom <= FrameOnScreen(sheet).top;
  }
  const Pair figures[] = {{ControlId::StaticText_NeedSpace, ControlId::StaticText_Need},
                          {ControlId::StaticText_FreeSpace, ControlId::StaticText_Free}};
  for (const Pair& pair : figures) {
    if (!is(pair.Upper, pair.Lower)) continue;
    const HWND figure = upperOf(pair.Upper);
    const HWND caption = figure == a ? b : a;
    const RECT figureRect = FrameOnScreen(figure);
    const LONG captionTextEnd =
        ClientOnScreen(caption).left + w.TextSizeInOwnFont(pair.Lower).Width;
    return Above(figure, caption) && overlap.left >= captionTextEnd &&
           figureRect.right - figureRect.left <=
               w.TextSizeInOwnFont(pair.Upper).Width + MulDiv(kFigureSlack, dpi, 96);
  }
  return false;
}

// Every control inside the window's client area and its parent's.
void ExpectInside(Faults& faults, HWND window, const std::vector<HWND>& shown) {
  const RECT client = ClientOnScreen(window);
  std::string outside;
  for (const HWND control : shown) {
    const RECT rect = FrameOnScreen(control);
    const HWND parent = GetParent(control);
    const RECT parentClient = ClientOnScreen(parent);
    if (!Inside(rect, client))
      outside += "; " + NameOfWindow(control) + " " + Describe(rect) + " outside the window's " +
                 Describe(client);
    else if (!Inside(rect, parentClient))
      outside += "; " + NameOfWindow(control) + " " + Describe(rect) + " outside " +
                 NameOfWindow(parent) + "'s " + Describe(parentClient);
  }
  faults.Expect(outside.empty(), std::to_string(shown.size()) +
                                     " visible controls lie inside the window's client area and "
                                     "their parents'" +
                                     outside);
}

// No two visible controls of one parent overlap, but where the form means them to.
void ExpectNoOverlap(Faults& faults, Wizard& w, const std::vector<HWND>& shown, int dpi) {
  const HWND sheet = ShownSheet(shown);
  std::string overlapping;
  int pairs = 0;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    for (std::size_t j = i + 1; j < shown.size(); ++j) {
      if (GetParent(shown[i]) != GetParent(shown[j])) continue;
      ++pairs;
      const RECT a = FrameOnScreen(shown[i]), b = FrameOnScreen(shown[j]);
      RECT overlap{};
      if (!IntersectRect(&overlap, &a, &b)) continue;
      if (MeantOverlap(w, shown[i], shown[j], overlap, sheet, dpi)) {
        Report("  (" + NameOfWindow(shown[i]) + " and " + NameOfWindow(shown[j]) +
               " overlap as the form means, over " + Describe(overlap) + ")");
        continue;
      }
      overlapping += "; " + NameOfWindow(shown[i]) + " " + Describe(a) + " and " +
                     NameOfWindow(shown[j]) + " " + Describe(b);
    }
  }
  faults.Expect(overlapping.empty(), "no two of " + std::to_string(pairs) +
                                         " pairs of visible sibling controls overlap" +
                                         overlapping);
}

// Every text shows whole: a label's on one line of its client area, a push button's inside its
// frame, a check box's after its glyph.
void ExpectTextsFit(Faults& faults, Wizard& w, const std::vector<HWND>& shown) {
  const int edgeX = GetSystemMetrics(SM_CXEDGE), edgeY = GetSystemMetrics(SM_CYEDGE);
  for (const HWND control : shown) {
    const TextKind kind = TextKindOf(control);
    if (kind == TextKind::None) continue;
    const ControlId id = IdOf(control);
    const std::string text = WindowText(control);
    if (text.empty()) continue;
    const TextSize extent = w.TextSizeInOwnFont(id);
    RECT client{};
    GetClientRect(control, &client);
    LONG width = client.right, height = client.bottom;
    std::string room;
    if (kind == TextKind::PushButton) {
      width -= 2 * edgeX;
      height -= 2 * edgeY;
      room = " inside its frame";
    } else if (kind == TextKind::CheckBox) {
      const CheckBoxParts parts = PartsOf(PictureOf(control));
      const LONG start = parts.TextLeft >= 0 ? parts.TextLeft : parts.GlyphRight;
      width -= std::max<LONG>(start, 0);
      room = " after its glyph (text from column " + std::to_string(start) + ")";
    }
    faults.Expect(extent.Width <= width && extent.LineHeight <= height,
                  NameOfWindow(control) + "'s " + Quote(text) + " (" +
                      Size(extent.Width, extent.LineHeight) + " in its font) fits its " +
                      Size(client.right, client.bottom) + " pixels" + room);
  }
}

// The check box's glyph lies whole inside its control: a glyph taller than the control is cut
// at the top and bottom, and its frame then runs through the control's first and last rows.
void ExpectGlyphInside(Faults& faults, Wizard& w) {
  const HWND box = FindWindowControl(w, ControlId::CheckBox_Agree);
  const ControlPicture picture = PictureOf(box);
  const CheckBoxParts parts = PartsOf(picture);
  if (parts.GlyphLeft < 0 || parts.GlyphLeft > picture.Image.Width / 4) {
    faults.Expect(false, "the check box's glyph is seen at its left");
    return;
  }
  const int bottom = picture.Image.Height - 1;
  int crossing = 0;
  for (int x = parts.GlyphLeft; x < parts.GlyphRight; ++x)
    crossing += !picture.IsGround(x, 0) + !picture.IsGround(x, bottom);
  faults.Expect(
      crossing == 0,
      "the check box's glyph (columns " + std::to_string(parts.GlyphLeft) + " to " +
          std::to_string(parts.GlyphRight - 1) + ") lies inside its " +
          Size(picture.Image.Width, picture.Image.Height) +
          " pixels: its top and bottom rows hold only the ground" +
          (crossing ? " (" + std::to_string(crossing) + " pixels of the glyph on them)" : ""));
}

// The window is at least as large as the form scaled to the DPI (larger where a wider font
// needs the room) and lies on the screen.
void ExpectWindowScaled(Faults& faults, HWND window, int dpi) {
  const RECT client = ClientOnScreen(window);
  const LONG width = client.right - client.left, height = client.bottom - client.top;
  const LONG wanted = MulDiv(kFormWidth, dpi, 96), wantedHeight = MulDiv(kFormHeight, dpi, 96);
  faults.Expect(width >= wanted && height >= wantedHeight,
                "the window's client area is at least " + Size(wanted, wantedHeight) + " at " +
                    std::to_string(dpi) + " DPI (seen " + Size(width, height) + ")");
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT frame = FrameOnScreen(window);
  faults.Expect(
      Inside(frame, monitor.rcMonitor),
      "the window " + Describe(frame) + " lies on the screen " + Describe(monitor.rcMonitor));
}

// Page 1's browse button: a push button of its own beside Edit_Path (a sibling of the field in
// TabSheet_Path, on its row, not over it), shown and enabled, and drawn: its frame is seen, not
// the field's white.
void ExpectBrowseButton(Faults& faults, Wizard& w) {
  const HWND sheet = FindWindowControl(w, ControlId::TabSheet_Path);
  const HWND field = FindWindowControl(w, ControlId::Edit_Path);
  const HWND sibling = GetDlgItem(sheet, wizard::kBrowseButtonId);
  const HWND inField = GetDlgItem(field, wizard::kBrowseButtonId);
  const HWND button = sibling ? sibling : inField;
  faults.Expect(sibling && TextKindOf(sibling) == TextKind::PushButton,
                "the browse button is a push button in TabSheet_Path beside Edit_Path" +
                    std::string(sibling   ? ""
                                : inField ? " (it is a child of Edit_Path)"
                                          : " (there is none)"));
  if (!button) return;
  faults.Expect(IsWindowVisible(button) && IsWindowEnabled(button),
                "the browse button is shown and enabled");
  const RECT at = FrameOnScreen(button), fieldAt = FrameOnScreen(field);
  RECT overlap{};
  const bool onRow = at.top < fieldAt.bottom && at.bottom > fieldAt.top;
  const LONG gap = at.left >= fieldAt.right ? at.left - fieldAt.right : fieldAt.left - at.right;
  faults.Expect(!IntersectRect(&overlap, &at, &fieldAt) && onRow && gap >= 0 &&
                    gap <= fieldAt.bottom - fieldAt.top,
                "the browse button " + Describe(at) + " lies beside Edit_Path " +
                    Describe(fieldAt) + ", on its row, not over it");
  faults.Expect(Inside(at, ClientOnScreen(sheet)), "the browse button lies inside TabSheet_Path");
  // A button's face may be as white as the field (Wine's theme draws it so), but its frame is
  // not: the pixels along its edge. A field that paints over the button leaves them white.
  RedrawWindow(w.WindowHandle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  Sleep(60);
  const ScreenImage image = CaptureScreen(at);
  const COLORREF white = GetSysColor(COLOR_WINDOW);
  int edge = 0, framed = 0;
  for (int y = 0; y < image.Height; ++y) {
    for (int x = 0; x < image.Width; ++x) {
      if (x != 0 && y != 0 && x != image.Width - 1 && y != image.Height - 1) continue;
      ++edge;
      framed += image.Pixel(x, y) != white;
    }
  }
  faults.Expect(framed * 2 > edge, "the browse button is drawn: " + std::to_string(framed) +
                                       " of the " + std::to_string(edge) +
                                       " pixels along its edge are its frame, not the field's "
                                       "white (over a half)");
}

// The checks every page has, over its visible controls.
void ExpectPageLayout(Faults& faults, Wizard& w, int page, int dpi) {
  w.ExpectPage(page);
  Report("layout of page " + std::to_string(page));
  const HWND window = w.WindowHandle();
  const std::vector<HWND> shown = VisibleControls(window);
  ExpectInside(faults, window, shown);
  ExpectNoOverlap(faults, w, shown, dpi);
  ExpectTextsFit(faults, w, shown);
}

}  // namespace

void LayoutAtThisScale(Scenario& s) {
  const int dpi = SystemDpi();
  ExpectSetUp(dpi);
  Faults faults;
  // The progress page as a damaged archive leaves it: the installation stops there.
  {
    const std::string folder = s.Distribution("standard", "damaged");
    const std::string archive = folder + "\\docs.zlb";
    const std::string bytes = ReadWholeFile(archive);
    WriteByte(archive, 8, static_cast<std::uint8_t>(~bytes.at(8)));
    Wizard w = Start(s, folder);
    GoTo(w, 4, s.Folder("target-damaged"));
    w.Click(ControlId::SpdBtn_Next);
    ExpectError(w, "Файл архива поврежден");
    ExpectPageLayout(faults, w, 5, dpi);
    w.CloseWindow();
    w.ExpectExit(SetupExitCode::Failed);
  }
  // Every other page, on the way through an installation.
  Wizard w = Start(s, s.Distribution("standard"));
  w.ExpectPage(0);
  // Before anything is clicked: the focus rectangle of a focused check box is not in the way.
  ExpectGlyphInside(faults, w);
  ExpectWindowScaled(faults, w.WindowHandle(), dpi);
  ExpectPageLayout(faults, w, 0, dpi);
  w.Click(ControlId::CheckBox_Agree);
  w.Click(ControlId::SpdBtn_Next);
  ExpectPageLayout(faults, w, 1, dpi);
  ExpectBrowseButton(faults, w);
  w.Type(ControlId::Edit_Path, s.Folder("target"));
  for (int page = 2; page <= 4; ++page) {
    w.Click(ControlId::SpdBtn_Next);
    ExpectPageLayout(faults, w, page, dpi);
  }
  w.Click(ControlId::SpdBtn_Next);
  ExpectPageLayout(faults, w, 6, dpi);
  w.Click(ControlId::SpdBtn_Exit);
  w.ExpectExit(SetupExitCode::Installed);
  faults.RequireNone();
}

}  // namespace e2e
