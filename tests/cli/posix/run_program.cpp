#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "cli/program_runner.h"

namespace molvane::testing {

namespace {

// In the child: runs `program` with `arguments`, never returning.
[[noreturn]] void Exec(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

}  // namespace

StartedProgram::StartedProgram(const std::string& program,
                               const std::vector<std::string>& arguments) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return;
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipe_ends[0], STDIN_FILENO);
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    const int nowhere = open("/dev/null", O_WRONLY);
    dup2(nowhere, STDOUT_FILENO);
    dup2(nowhere, STDERR_FILENO);
    Exec(program, arguments);
  }
  close(pipe_ends[0]);
  if (child < 0) {
    close(pipe_ends[1]);
    return;
  }
  process_ = child;
  input_ = pipe_ends[1];
}

void StartedProgram::Kill() {
  if (process_ <= 0) return;
  kill(static_cast<pid_t>(process_), SIGKILL);
  waitpid(static_cast<pid_t>(process_), nullptr, 0);
  close(static_cast<int>(input_));
  process_ = -1;
}

int RunWithOutputIn(const std::string& program, const std::vector<std::string>& arguments,
                    std::string_view input, const std::string& out_path,
                    const std::string& err_path) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipe_ends[0], STDIN_FILENO);
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    Exec(program, arguments);
  }
  close(pipe_ends[0]);
  // A program that ends without reading (a usage error) closes the pipe:
  // the write then fails instead of killing the test.
  signal(SIGPIPE, SIG_IGN);
  [[maybe_unused]] const ssize_t written = write(pipe_ends[1], input.data(), input.size());
  close(pipe_ends[1]);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool LocaleFollowsVariables() { return true; }

void SetVariable(const std::string& name, const std::string& value) {
  if (value.empty()) {
    unsetenv(name.c_str());
  } else {
    setenv(name.c_str(), value.c_str(), 1);
  }
}

}  // namespace molvane::testing
