#include "cli/program_runner.h"

#include <fstream>
#include <iterator>

#include "platform/temp_dir.h"

namespace molvane::testing {

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(FsPath(path), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteWholeFile(const std::string& path, std::string_view bytes) {
  std::ofstream(FsPath(path), std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

Outcome RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                   std::string_view input) {
  // Output goes to files of a folder of their own, so that a program that
  // writes much cannot block on a full pipe while the input is written.
  const TempDir capture;
  const std::string out_path = capture / "out";
  const std::string err_path = capture / "err";
  Outcome outcome;
  outcome.code = RunWithOutputIn(program, arguments, input, out_path, err_path);
  outcome.out = ReadWholeFile(out_path);
  outcome.err = ReadWholeFile(err_path);
  return outcome;
}

}  // namespace molvane::testing
