#pragma once
// Runs a program as a user or a script would: arguments, standard input on
// a pipe, standard output and error caught whole.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace molvane::testing {

struct Outcome {
  int code = -1;  // the exit code (on Linux 128 + the signal that ended it)
  std::string out;
  std::string err;
};

// Runs `program` with `arguments`, `input` written to its standard input,
// and waits for it to end.
Outcome RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                   std::string_view input);

// The system's part of RunProgram: runs `program` with its output going to
// the files at `out_path` and `err_path`, and gives its exit code (-1 when
// it cannot be started).
int RunWithOutputIn(const std::string& program, const std::vector<std::string>& arguments,
                    std::string_view input, const std::string& out_path,
                    const std::string& err_path);

// A program started with `arguments` and left running, its standard input
// an open pipe that is never written (so that it waits on its first read),
// its output thrown away. It is killed when the object goes.
class StartedProgram {
 public:
  StartedProgram(const std::string& program, const std::vector<std::string>& arguments);
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;
  ~StartedProgram() { Kill(); }

  // Ends it at once, as a crash or the system's task manager would, and
  // waits until it has ended; nothing when it was never started.
  void Kill();

 private:
  std::intptr_t process_ = -1;  // the system's process id or handle
  std::intptr_t input_ = -1;    // the writing end of its standard input
};

// Sets the variable `name` of this process's environment, which the
// programs it runs from now on inherit; an empty value removes it.
void SetVariable(const std::string& name, const std::string& value);

// Whether a program run takes its locale from the variables set here. A
// Windows program under Wine does not: it takes the locale (and so its
// display language) that Wine started with.
[[nodiscard]] bool LocaleFollowsVariables();

std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, std::string_view bytes);

}  // namespace molvane::testing
