#pragma once
// Whether a stream of the console is a terminal, where a progress bar can be drawn; redirected
// to a file or a pipe, the tools print nothing but their results.

namespace toolconsole {

bool StderrIsTerminal();

}  // namespace toolconsole
