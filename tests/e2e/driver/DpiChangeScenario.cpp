// The window told that its DPI has changed, as Windows tells it when it is dragged to a monitor
// of another DPI: everything is made again for the new DPI, and back.
#include "DpiChangeScenario.h"

#include <string>
#include <tuple>

#include "Report.h"
#include "Steps.h"

namespace e2e {

namespace {

using C = ControlId;

// The form's client area at 96 DPI.
constexpr int kFormWidth = 462;
constexpr int kFormHeight = 273;

// What the DPI sizes on page 2: the window's client area, the logo, and the labels' texts.
struct PageSizes {
  SIZE Window;
  SIZE Logo;
  TextSize Caption;  // StaticText_Select, in its bold 10-point font
  TextSize Need;     // StaticText_Need
};

PageSizes SizesOf(Wizard& w) {
  return {w.ClientSize(C::None), w.ClientSize(C::Image_Logo),
          w.TextSizeInOwnFont(C::StaticText_Select), w.TextSizeInOwnFont(C::StaticText_Need)};
}

std::string Pixels(SIZE size) { return std::to_string(size.cx) + "x" + std::to_string(size.cy); }

// `seen` is `from` times `factor`, give or take the rounding of `slack` pixels.
bool Scaled(long from, long seen, double factor, long slack) {
  const double expected = from * factor;
  return seen >= expected - slack && seen <= expected + slack;
}

// Every label's text of the page fits its label at the DPI the window now has.
void ExpectLabelsFit(Wizard& w, int dpi) {
  for (C label : {C::StaticText_Select, C::StaticText_Need, C::StaticText_Free,
                  C::StaticText_NeedSpace, C::StaticText_FreeSpace}) {
    const TextSize text = w.TextSizeInOwnFont(label);
    const SIZE client = w.ClientSize(label);
    Check(client.cx >= text.Width && client.cy >= text.LineHeight,
          "at " + std::to_string(dpi) + " DPI " + NameOf(label) + " (" + Pixels(client) +
              ") holds its text (" + std::to_string(text.Width) + "x" +
              std::to_string(text.LineHeight) + ")");
  }
}

}  // namespace

void DpiChanges(Scenario& s) {
  Wizard w = Start(s, s.Distribution("standard"));
  GoTo(w, 2, s.Folder("target"));
  const PageSizes before = SizesOf(w);
  w.Picture("page2-before");

  // Where the window, twice as large, stays on the screen.
  w.MoveTo({0, 0});
  w.ChangeDpi(192);
  const PageSizes doubled = SizesOf(w);
  w.Picture("page2-at-192");
  const double factor = 192.0 / 96.0;
  // At least the form's size made for 192 DPI (more where the font is wider than the form was
  // made for), in the same proportions as before.
  const double beforeRatio = static_cast<double>(before.Window.cx) / before.Window.cy;
  const double doubledRatio = static_cast<double>(doubled.Window.cx) / doubled.Window.cy;
  Check(doubled.Window.cx >= MulDiv(kFormWidth, 192, 96) &&
            doubled.Window.cy >= MulDiv(kFormHeight, 192, 96) &&
            doubledRatio > beforeRatio * 0.99 && doubledRatio < beforeRatio * 1.01,
        "the window's client area grew for 192 DPI in its proportions: " + Pixels(before.Window) +
            " -> " + Pixels(doubled.Window));
  Check(Scaled(before.Logo.cx * doubled.Window.cx / before.Window.cx, doubled.Logo.cx, 1, 2) &&
            Scaled(before.Logo.cy * doubled.Window.cy / before.Window.cy, doubled.Logo.cy, 1, 2),
        "the logo grew with the window: " + Pixels(before.Logo) + " -> " + Pixels(doubled.Logo));
  // Fonts are made for the DPI: their lines grow with it (glyphs round, so not exactly).
  for (const auto& [name, from, to] :
       {std::tuple{"StaticText_Select", before.Caption, doubled.Caption},
        std::tuple{"StaticText_Need", before.Need, doubled.Need}}) {
    Check(Scaled(from.LineHeight, to.LineHeight, factor, 3) && to.Width > from.Width * 1.6,
          std::string(name) + "'s font was made for 192 DPI: line " +
              std::to_string(from.LineHeight) + " -> " + std::to_string(to.LineHeight) +
              " pixels, text " + std::to_string(from.Width) + " -> " + std::to_string(to.Width));
  }
  ExpectLabelsFit(w, 192);
  w.ExpectText(C::StaticText_Need, "Для установки необходимо :");

  // Back to the DPI the window started at: the same sizes as at the start.
  w.ChangeDpi(96);
  const PageSizes again = SizesOf(w);
  Check(again.Window.cx == before.Window.cx && again.Window.cy == before.Window.cy &&
            again.Logo.cx == before.Logo.cx && again.Logo.cy == before.Logo.cy &&
            again.Caption.LineHeight == before.Caption.LineHeight &&
            again.Caption.Width == before.Caption.Width,
        "back at 96 DPI the window, the logo and the fonts are as they were at the start");
  ExpectLabelsFit(w, 96);
  // The page still works.
  w.Click(C::SpdBtn_Next);
  w.ExpectPage(3);
  w.Click(C::SpdBtn_Exit);
  w.ExpectExit(SetupExitCode::Cancelled);
}

}  // namespace e2e
