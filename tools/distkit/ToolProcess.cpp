#include "ToolProcess.h"

#include "platform/Exceptions.h"

#ifndef _WIN32
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;
#endif

namespace distkit {

#ifdef _WIN32
// The Windows builds of mkdist pack and check; signing and checking signatures are done by the
// Linux build, where osslsigncode is a Debian package.
ToolRun RunTool(const std::vector<std::string>& arguments) {
  throw platform::Exception("'" + arguments.front() +
                            "' is run by the Linux build of mkdist only");
}
#else
namespace {

// A pipe whose ends are closed when it goes out of scope.
class Pipe {
 public:
  Pipe() {
    if (pipe(ends_) != 0) throw platform::Exception(std::string("pipe: ") + strerror(errno));
  }
  ~Pipe() {
    CloseWriteEnd();
    close(ends_[0]);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  int ReadEnd() const { return ends_[0]; }
  int WriteEnd() const { return ends_[1]; }
  void CloseWriteEnd() {
    if (ends_[1] >= 0) close(ends_[1]);
    ends_[1] = -1;
  }

 private:
  int ends_[2] = {-1, -1};
};

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      return text;
    }
  }
}

}  // namespace

ToolRun RunTool(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  Pipe output;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output.WriteEnd(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output.WriteEnd(), STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, output.ReadEnd());
  pid_t child = 0;
  const int spawnError = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawnError != 0)
    throw platform::Exception("cannot run '" + arguments.front() + "': " + strerror(spawnError));
  output.CloseWriteEnd();  // so that the read ends when the child's copies close

  ToolRun run;
  run.Output = ReadAll(output.ReadEnd());
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) run.ExitCode = WEXITSTATUS(status);
  return run;
}
#endif

}  // namespace distkit
