// name-swapper A B: a user racing a program of another build (a Windows program under Wine)
// from outside it. Exchanges the names A and B in a loop (NameSwapper) until it is told to stop:
// SIGTERM, SIGINT, or its standard input closing (the script that started it ended). Then it
// prints the number of exchanges done and ends with 0; with 2 when it cannot start, and with 1
// when A and B were never exchanged (one of them missing, or a file system without the
// exchange), so that a caller never takes a race that did not run for one that was won.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

#include "support/NameSwapper.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: name-swapper A B\n");
    return 2;
  }
  // Every thread, the swapper's and the reader's included, inherits the mask: the signals
  // reach only sigwait below.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGHUP);
  if (pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr) != 0) return 2;

  long swaps = 0;
  {
    const test_support::NameSwapper swapper(argv[1], argv[2]);
    // Standard input closing stops the swapping as a signal does.
    std::thread reader([] {
      char buffer[256];
      while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
      }
      ::kill(::getpid(), SIGTERM);
    });
    reader.detach();
    int signal = 0;
    sigwait(&stopSignals, &signal);
    swaps = swapper.Swaps();
  }
  std::printf("%ld\n", swaps);
  std::fflush(stdout);
  return swaps > 0 ? 0 : 1;
}
