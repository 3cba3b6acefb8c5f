#pragma once
// Runs a program as a user or a script would: arguments, standard input on
// a pipe, standard output and error caught whole.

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

std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, std::string_view bytes);

}  // namespace molvane::testing
