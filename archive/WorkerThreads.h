#pragma once
// How many worker threads the archive's readers and writers start when their caller leaves it
// to them: one per core of the machine.

#include <thread>

namespace zlb {

// The machine's cores, at least 1 (the standard library answers 0 when it cannot tell).
inline unsigned ThreadsPerCore() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : cores;
}

}  // namespace zlb
