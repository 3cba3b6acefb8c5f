#include <windows.h>

#include <optional>

#include "cli/program_runner.h"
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

HANDLE InheritedNowhere() {
  return CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Starts `program` with `arguments` and the given standard handles, which
// the caller closes; the child's process handle, or nothing.
std::optional<HANDLE> Start(const std::string& program, const std::vector<std::string>& arguments,
                            HANDLE input, HANDLE output, HANDLE error) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = output;
  startup.hStdError = error;
  std::wstring command_line = Quoted(Wide(program));
  for (const std::string& argument : arguments) command_line += L" " + Quoted(Wide(argument));
  PROCESS_INFORMATION child{};
  if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &startup, &child)) {
    return std::nullopt;
  }
  CloseHandle(child.hThread);
  return child.hProcess;
}

}  // namespace

StartedProgram::StartedProgram(const std::string& program,
                               const std::vector<std::string>& arguments) {
  HANDLE input_read = nullptr;
  HANDLE input_write = nullptr;
  if (!CreatePipe(&input_read, &input_write, &inherited, 0)) return;
  SetHandleInformation(input_write, HANDLE_FLAG_INHERIT, 0);
  const HANDLE nowhere = InheritedNowhere();
  const std::optional<HANDLE> child = Start(program, arguments, input_read, nowhere, nowhere);
  CloseHandle(input_read);
  CloseHandle(nowhere);
  if (!child) {
    CloseHandle(input_write);
    return;
  }
  process_ = reinterpret_cast<std::intptr_t>(*child);
  input_ = reinterpret_cast<std::intptr_t>(input_write);
}

void StartedProgram::Kill() {
  if (process_ == -1) return;
  const auto process = reinterpret_cast<HANDLE>(process_);
  TerminateProcess(process, 1);
  WaitForSingleObject(process, INFINITE);
  CloseHandle(process);
  CloseHandle(reinterpret_cast<HANDLE>(input_));
  process_ = -1;
}

int RunWithOutputIn(const std::string& program, const std::vector<std::string>& arguments,
                    std::string_view input, const std::string& out_path,
                    const std::string& err_path) {
  HANDLE input_read = nullptr;
  HANDLE input_write = nullptr;
  if (!CreatePipe(&input_read, &input_write, &inherited, 0)) return -1;
  SetHandleInformation(input_write, HANDLE_FLAG_INHERIT, 0);
  const HANDLE output = InheritedOutputFile(out_path);
  const HANDLE error = InheritedOutputFile(err_path);
  const std::optional<HANDLE> child = Start(program, arguments, input_read, output, error);
  CloseHandle(input_read);
  CloseHandle(output);
  CloseHandle(error);
  if (!child) {
    CloseHandle(input_write);
    return -1;
  }
  // A program that ends without reading (a usage error) closes the pipe:
  // the write then fails, which is no fault of the test.
  DWORD written = 0;
  WriteFile(input_write, input.data(), static_cast<DWORD>(input.size()), &written, nullptr);
  CloseHandle(input_write);
  WaitForSingleObject(*child, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(*child, &code);
  CloseHandle(*child);
  return static_cast<int>(code);
}

bool LocaleFollowsVariables() { return false; }

// The environment block that CreateProcessW hands on is the system's, not
// the C library's copy.
void SetVariable(const std::string& name, const std::string& value) {
  SetEnvironmentVariableW(Wide(name).c_str(), value.empty() ? nullptr : Wide(value).c_str());
}

}  // namespace molvane::testing
