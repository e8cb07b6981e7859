// The slow loading of slowblocks.dll (SlowLoading.h); its answers are the test library's.
#include <windows.h>

#include "SlowLoading.h"

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  const HANDLE loading = OpenEventA(EVENT_MODIFY_STATE, FALSE, blocklibs::kLoadingEvent);
  const HANDLE go = OpenEventA(SYNCHRONIZE, FALSE, blocklibs::kGoEvent);
  if (loading && go) {
    SetEvent(loading);
    WaitForSingleObject(go, blocklibs::kMostWaitMs);
  }
  if (loading) CloseHandle(loading);
  if (go) CloseHandle(go);
  return TRUE;
}
