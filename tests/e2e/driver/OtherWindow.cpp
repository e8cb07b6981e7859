#include "OtherWindow.h"

#include <future>

#include "Report.h"

namespace e2e {

namespace {

constexpr wchar_t kClass[] = L"E2eOtherWindow";

LRESULT CALLBACK OtherWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

OtherWindow::OtherWindow() {
  std::promise<HWND> shown;
  std::future<HWND> handle = shown.get_future();
  thread_ = std::thread(
      [](std::promise<HWND> ready) {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = OtherWindowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        windowClass.lpszClassName = kClass;
        RegisterClassW(&windowClass);  // fails harmlessly when an earlier one registered it
        const HWND window =
            CreateWindowExW(0, kClass, L"Другое окно", WS_POPUP | WS_BORDER | WS_VISIBLE, 0, 0, 160,
                            40, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ready.set_value(window);
        if (!window) return;
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
      },
      std::move(shown));
  handle_ = handle.get();
  if (!handle_) {
    thread_.join();
    throw ScenarioFailure("cannot show a window of the driver");
  }
}

OtherWindow::~OtherWindow() {
  PostMessageW(handle_, WM_CLOSE, 0, 0);
  thread_.join();
}

}  // namespace e2e
