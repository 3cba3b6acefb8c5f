#include <windows.h>

#include <optional>

#include "cli/program_runner.h"
#include "platform/temp_dir.h"
#include "platform/windows/wide_text.h"

namespace molvane::testing {

namespace {

std::wstring Wide(const std::string& utf8) { return Utf8ToWide(utf8).value_or(L"?"); }

// One argument spelled so that the program's parser of the command line
// (the system's, and the C runtime's) gives it back as it is: quoted, with
// the backslashes before a quote, and before the closing one, doubled.
std::wstring Quoted(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    return argument;
  }
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(2 * backslashes, L'\\');
  quoted += L'"';
  return quoted;
}

// Handles made with these are inherited by the program started.
SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};

HANDLE InheritedOutputFile(const std::string& path) {
  return CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

Outcome RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                   std::string_view input) {
  // Output goes to files of a folder of their own, so that a program that
  // writes much cannot block on a full pipe while the input is written.
  const TempDir capture;
  const std::string out_path = capture / "out";
  const std::string err_path = capture / "err";
  HANDLE input_read = nullptr;
  HANDLE input_write = nullptr;
  if (!CreatePipe(&input_read, &input_write, &inherited, 0)) return {};
  SetHandleInformation(input_write, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input_read;
  startup.hStdOutput = InheritedOutputFile(out_path);
  startup.hStdError = InheritedOutputFile(err_path);
  std::wstring command_line = Quoted(Wide(program));
  for (const std::string& argument : arguments) command_line += L" " + Quoted(Wide(argument));
  PROCESS_INFORMATION child{};
  const bool started = CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE, 0,
                                      nullptr, nullptr, &startup, &child) != 0;
  CloseHandle(input_read);
  CloseHandle(startup.hStdOutput);
  CloseHandle(startup.hStdError);
  Outcome outcome;
  if (started) {
    // A program that ends without reading (a usage error) closes the pipe:
    // the write then fails, which is no fault of the test.
    DWORD written = 0;
    WriteFile(input_write, input.data(), static_cast<DWORD>(input.size()), &written, nullptr);
    CloseHandle(input_write);
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(child.hProcess, &code);
    outcome.code = static_cast<int>(code);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
  } else {
    CloseHandle(input_write);
  }
  outcome.out = ReadWholeFile(out_path);
  outcome.err = ReadWholeFile(err_path);
  return outcome;
}

}  // namespace molvane::testing
