#pragma once
// A write of the data file that the process does not survive: the writer
// is killed between making its temporary file and renaming it.

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/file_services.h"

namespace molvane::testing {

// Runs WriteFileBytes(target, `bytes`) in a child process that a file-size
// limit kills (SIGXFSZ) halfway through the temporary file, as a kill -9
// during a save would. True when the child died that way.
inline bool KillDuringWrite(const std::string& target, const std::string& bytes) {
  const pid_t child = fork();
  if (child == 0) {
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    const rlimit half{bytes.size() / 2, bytes.size() / 2};
    setrlimit(RLIMIT_FSIZE, &half);
    signal(SIGXFSZ, SIG_DFL);
    static_cast<void>(WriteFileBytes(target, bytes));
    _exit(0);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return false;
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
}

}  // namespace molvane::testing
