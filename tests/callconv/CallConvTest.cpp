// Runs the i686 calling convention of block libraries (config/LibInfoCall.h) against the
// assembly stand-in of StandIn.S: a C++ caller with the installer's function-pointer type calls
// it in a loop while values of its own live across the calls, and each call is checked from both
// sides: the stand-in checks where the arguments arrived, the caller checks the answers, its own
// values, and that the stack pointer is where it was. Prints one line per fault; exit status 0
// only when there is none. Built with g++ -m32 and run under qemu-i386 (see CMakeLists.txt).
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "config/LibInfoCall.h"

extern "C" {
// In StandIn.S.
void CallConvStandIn();
std::int32_t CallConvStackDelta(void (*body)());

// Set by the caller before each call, read by the stand-in.
std::int32_t callconv_expected_code;
std::int32_t* callconv_expected_index;
std::int32_t* callconv_expected_value;
char* callconv_expected_text;
// Written by the stand-in.
std::int32_t callconv_mismatch;
std::uint32_t callconv_entry_esp;
}

namespace {

int faults = 0;

void Fault(const char* what, long long seen, long long expected) {
  std::printf("fault: %s: %lld, expected %lld\n", what, seen, expected);
  ++faults;
}

// The module's export as the installer gets it: an address of unknown type, converted.
config::GetLibInfoProc volatile getLibInfo = nullptr;

constexpr int kRounds = 6;

// What the caller's own values must be after each round, computed without any call.
struct Live {
  std::int32_t A = 1, B = 2, C = 3, D = 4;
  void Step(std::int32_t round, std::int32_t index, std::int32_t value) {
    A = A * 3 + index;
    B ^= A + value;
    C += B - round;
    D -= C ^ A;
  }
};

// Several calls with four values of the caller's own live across each: more than the
// caller-saved registers hold, so the compiler keeps them in EBX, ESI, EDI and EBP or on the stack.
__attribute__((noinline)) void CallInALoop() {
  const config::GetLibInfoProc proc = getLibInfo;
  Live live, expected;
  for (std::int32_t round = 0; round < kRounds; ++round) {
    const std::int32_t code = 21 + round * 5;
    std::int32_t index = round * 7 - 3;
    std::int32_t value = -round;
    char text[255];
    std::memset(text, 'x', sizeof text);
    callconv_expected_code = code;
    callconv_expected_index = &index;
    callconv_expected_value = &value;
    callconv_expected_text = text;
    callconv_mismatch = 0;

    proc(code, &index, &value, text);

    if (callconv_mismatch != 0) Fault("argument in the wrong place (1 Code .. 4 Text)", callconv_mismatch, 0);
    if (index != code + 1) Fault("*Index after the call", index, code + 1);
    if (value != code + 2) Fault("*Value after the call", value, code + 2);
    if (std::strcmp(text, "ok") != 0 || text[3] != 'x') Fault("Text after the call", text[0], 'o');
    live.Step(round, index, value);
    expected.Step(round, code + 1, code + 2);
  }
  if (live.A != expected.A) Fault("caller's value A", live.A, expected.A);
  if (live.B != expected.B) Fault("caller's value B", live.B, expected.B);
  if (live.C != expected.C) Fault("caller's value C", live.C, expected.C);
  if (live.D != expected.D) Fault("caller's value D", live.D, expected.D);
}

}  // namespace

int main() {
  // A wrong convention usually ends in a crash soon after: the faults found before it must show.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  getLibInfo = reinterpret_cast<config::GetLibInfoProc>(reinterpret_cast<void*>(&CallConvStandIn));
  const std::int32_t delta = CallConvStackDelta(&CallInALoop);
  if (delta != 0) Fault("stack pointer moved by the calls", delta, 0);
  if (callconv_entry_esp == 0) Fault("the stand-in was called", 0, 1);
  if (faults == 0) std::printf("callconv: %d calls through GetLibInfoProc, all as expected\n", kRounds);
  return faults == 0 ? 0 : 1;
}
