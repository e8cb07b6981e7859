#pragma once
// Input as a person gives it, through the keyboard and the mouse: each key and button goes into
// the system's input stream (SendInput), and the system puts it into the message queue of the
// wizard's GUI thread (keys go to the thread of the active window, to the window with the
// keyboard focus; clicks to the window under the mouse). setup.exe's own message loop takes
// them from there like any other input, so whatever it does to input on the way (its keyboard
// handling, IsDialogMessage, TranslateMessage) is part of what is tested.
//
// Each key or button is given only once the wizard has taken the one before out of its queue.
// The system updates a GUI thread's own key state (GetKeyState as that thread sees it) at the
// moment the thread takes a key or mouse-button message out of its queue. A thread of the driver
// attached to the wizard's input (AttachThreadInput) sees that same key state; it answers the
// driver's questions through a message-only window of its own.

#include <windows.h>

#include <functional>
#include <thread>

namespace e2e {

class HardwareInput {
 public:
  // `guiThread` is the thread that owns the wizard's windows. `gone` tells when the wizard can
  // take no more input (it has ended, or its window has): a wait for input to be taken then
  // ends at once.
  HardwareInput(DWORD guiThread, std::function<bool()> gone);
  ~HardwareInput();
  HardwareInput(const HardwareInput&) = delete;
  HardwareInput& operator=(const HardwareInput&) = delete;

  // Presses and releases `virtualKey`, with Shift held down around it when `shift`.
  void PressKey(int virtualKey, bool shift);
  // Types `character` as a key of its own (the keyboard's Unicode input).
  void TypeCharacter(wchar_t character);
  // Moves the mouse to `point` (screen coordinates) and clicks the left button there.
  void Click(POINT point);
  // Presses a key that means nothing to any control and waits until the wizard has taken it.
  // Input is taken out of the queue by a message loop only: the wizard's own, once the handler
  // of the input before has returned, or the loop of a dialog that handler waits in. Handlers
  // that only look at the queue meanwhile (to repaint during a long installation) leave input
  // where it is. False when the wizard went before it took the key.
  bool PassMarker();

 private:
  void SendKey(WORD virtualKey, WORD scanCode, DWORD flags);
  void SendMouse(DWORD flags);
  // Sends a key down (or up) and waits until the wizard has taken it; `watched` is the key
  // whose state its message changes. False when the wizard went first.
  bool Press(WORD virtualKey, WORD scanCode, DWORD flags, int watched);
  bool Release(WORD virtualKey, WORD scanCode, DWORD flags, int watched);
  // Waits until the wizard's thread has taken the last message of `virtualKey` out of its
  // queue: for a press, the key is down or has toggled since `before` (its state then); for a
  // release, it is up. A press is known by the toggle as well, because Wine's X11 driver may
  // set a key's state back to up when a window gets the X focus (the X server never saw the
  // driver's keys go down). False when the wizard went first.
  bool WaitUntilTaken(int virtualKey, bool down, unsigned before);
  // The key state of the wizard's thread (GetKeyState as that thread sees it).
  unsigned WizardKeyState(int virtualKey);

  std::function<bool()> gone_;
  std::thread watcher_;
  HWND watchWindow_ = nullptr;  // the watcher thread's message-only window
};

}  // namespace e2e
