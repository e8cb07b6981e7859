#include "HardwareInput.h"

#include <future>
#include <string>

#include "Report.h"
#include "platform/Utf16.h"

namespace e2e {

namespace {

// Long enough for any handler of the wizard to return; a wait that long means it hangs.
constexpr DWORD kTakeTimeoutMs = 30000;
constexpr DWORD kAskTimeoutMs = 5000;

constexpr wchar_t kWatchClass[] = L"E2eWizardKeyState";
// Asks the watcher thread for the key state of key wParam, as GetKeyState gives it.
constexpr UINT kAskKeyState = WM_APP + 1;

LRESULT CALLBACK WatchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kAskKeyState:
      return static_cast<unsigned short>(GetKeyState(static_cast<int>(wParam)));
    case WM_CLOSE:
      DestroyWindow(window);
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

constexpr unsigned kDown = 0x8000;     // GetKeyState: the key is down
constexpr unsigned kToggled = 0x0001;  // GetKeyState: flips at each press

// A virtual-key code that no keyboard has and no control knows (0x88 is unassigned). No key of
// the X server maps to it either, so Wine's X11 driver never sets its state back to the X
// server's, as it does for the keys it knows whenever a window gets the X focus: a marker with
// a real key (F24) was seen to go unnoticed that way.
constexpr WORD kMarkerKey = 0x88;

WORD ScanCode(WORD virtualKey) {
  return static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
}

// The keys whose messages carry the extended-key flag.
bool IsExtendedKey(int virtualKey) {
  switch (virtualKey) {
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN:
    case VK_HOME: case VK_END: case VK_PRIOR: case VK_NEXT:
    case VK_INSERT: case VK_DELETE:
      return true;
    default:
      return false;
  }
}

}  // namespace

HardwareInput::HardwareInput(DWORD guiThread, std::function<bool()> gone)
    : gone_(std::move(gone)) {
  WNDCLASSW watchClass{};
  watchClass.lpfnWndProc = WatchProc;
  watchClass.hInstance = GetModuleHandleW(nullptr);
  watchClass.lpszClassName = kWatchClass;
  RegisterClassW(&watchClass);  // fails harmlessly when a wizard before this one registered it

  std::promise<HWND> ready;
  std::future<HWND> window = ready.get_future();
  watcher_ = std::thread([guiThread](std::promise<HWND> ready) {
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // gives the thread its message queue
    if (!AttachThreadInput(GetCurrentThreadId(), guiThread, TRUE)) {
      ready.set_value(nullptr);
      return;
    }
    const HWND own = CreateWindowExW(0, kWatchClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
    ready.set_value(own);
    if (own)
      while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    AttachThreadInput(GetCurrentThreadId(), guiThread, FALSE);
  }, std::move(ready));
  watchWindow_ = window.get();
  if (!watchWindow_) {
    watcher_.join();
    throw ScenarioFailure("cannot attach to the input of the wizard's thread " +
                          std::to_string(guiThread));
  }
}

HardwareInput::~HardwareInput() {
  PostMessageW(watchWindow_, WM_CLOSE, 0, 0);
  watcher_.join();
}

unsigned HardwareInput::WizardKeyState(int virtualKey) {
  DWORD_PTR state = 0;
  if (!SendMessageTimeoutW(watchWindow_, kAskKeyState, static_cast<WPARAM>(virtualKey), 0,
                           SMTO_NORMAL, kAskTimeoutMs, &state))
    throw ScenarioFailure("the driver's key state watcher does not answer");
  return static_cast<unsigned>(state);
}

bool HardwareInput::WaitUntilTaken(int virtualKey, bool down, unsigned before) {
  const ULONGLONG deadline = GetTickCount64() + kTakeTimeoutMs;
  for (;;) {
    const unsigned state = WizardKeyState(virtualKey);
    if (down ? (state & kDown) || ((state ^ before) & kToggled) : !(state & kDown)) return true;
    if (gone_()) return false;
    if (GetTickCount64() > deadline) {
      wchar_t active[128] = {};
      GetWindowTextW(GetForegroundWindow(), active, 128);
      throw ScenarioFailure("the wizard does not take the input out of its queue (key " +
                            std::to_string(virtualKey) + (down ? " down" : " up") +
                            "; the active window is " + Quote(platform::Narrow(active)) + ")");
    }
    Sleep(1);
  }
}

void HardwareInput::SendKey(WORD virtualKey, WORD scanCode, DWORD flags) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtualKey;
  input.ki.wScan = scanCode;
  input.ki.dwFlags = flags;
  if (SendInput(1, &input, sizeof input) != 1)
    throw ScenarioFailure("the system refuses the key input (error " +
                          std::to_string(GetLastError()) + ")");
}

void HardwareInput::SendMouse(DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  if (SendInput(1, &input, sizeof input) != 1)
    throw ScenarioFailure("the system refuses the mouse input (error " +
                          std::to_string(GetLastError()) + ")");
}

bool HardwareInput::Press(WORD virtualKey, WORD scanCode, DWORD flags, int watched) {
  const unsigned before = WizardKeyState(watched);
  SendKey(virtualKey, scanCode, flags);
  return WaitUntilTaken(watched, true, before);
}

bool HardwareInput::Release(WORD virtualKey, WORD scanCode, DWORD flags, int watched) {
  SendKey(virtualKey, scanCode, flags | KEYEVENTF_KEYUP);
  return WaitUntilTaken(watched, false, 0);
}

void HardwareInput::PressKey(int virtualKey, bool shift) {
  const auto key = static_cast<WORD>(virtualKey);
  if (shift) Press(VK_SHIFT, ScanCode(VK_SHIFT), 0, VK_SHIFT);
  const DWORD extended = IsExtendedKey(virtualKey) ? KEYEVENTF_EXTENDEDKEY : 0;
  Press(key, ScanCode(key), extended, key);
  Release(key, ScanCode(key), extended, key);
  if (shift) Release(VK_SHIFT, ScanCode(VK_SHIFT), 0, VK_SHIFT);
}

void HardwareInput::TypeCharacter(wchar_t character) {
  // The system hands such a key to the program as VK_PACKET; TranslateMessage makes the
  // character of it.
  const auto unit = static_cast<WORD>(character);
  Press(0, unit, KEYEVENTF_UNICODE, VK_PACKET);
  Release(0, unit, KEYEVENTF_UNICODE, VK_PACKET);
}

void HardwareInput::Click(POINT point) {
  if (!SetCursorPos(point.x, point.y))
    throw ScenarioFailure("cannot move the mouse to " + std::to_string(point.x) + "," +
                          std::to_string(point.y));
  const unsigned before = WizardKeyState(VK_LBUTTON);
  SendMouse(MOUSEEVENTF_LEFTDOWN);
  WaitUntilTaken(VK_LBUTTON, true, before);
  SendMouse(MOUSEEVENTF_LEFTUP);
  WaitUntilTaken(VK_LBUTTON, false, 0);
}

bool HardwareInput::PassMarker() {
  const bool taken = Press(kMarkerKey, 0, 0, kMarkerKey);
  return Release(kMarkerKey, 0, 0, kMarkerKey) && taken;
}

}  // namespace e2e
