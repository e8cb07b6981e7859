#include "OtherWindow.h"

#include "Report.h"

namespace e2e {

namespace {
constexpr char kClass[] = "E2eOtherWindow";
}  // namespace

OtherWindow::OtherWindow() {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = kClass;
  RegisterClassA(&windowClass);  // fails harmlessly when an earlier one registered it
  handle_ = CreateWindowExA(0, kClass, "Другое окно", WS_POPUP | WS_BORDER | WS_VISIBLE, 0, 0,
                            160, 40, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (!handle_) throw ScenarioFailure("cannot show a window of the driver");
}

OtherWindow::~OtherWindow() { DestroyWindow(handle_); }

}  // namespace e2e
