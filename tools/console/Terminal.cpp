/*
 * Tests standard error's file descriptor with _isatty on Windows and with isatty elsewhere.
 */
#include "Terminal.h"

#include <cstdio>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace toolconsole {

#ifdef _WIN32
bool StderrIsTerminal() { return _isatty(_fileno(stderr)) != 0; }
#else
bool StderrIsTerminal() { return isatty(fileno(stderr)) != 0; }
#endif

}  // namespace toolconsole
