#include "platform/console.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <optional>

#include "platform/windows/wide_text.h"

namespace molvane {

namespace {

// The console input's mode while echo is off, for the Ctrl+C handler to restore.
HANDLE hidden_console = nullptr;
DWORD saved_mode = 0;
volatile LONG echo_is_off = 0;

// Sets the console input back to how it was found, once, whoever comes first:
// the reader when the line is read or the Ctrl+C handler's thread.
bool RestoreEcho() {
  if (InterlockedCompareExchange(&echo_is_off, 0, 1) != 1) return false;
  SetConsoleMode(hidden_console, saved_mode);
  return true;
}

// Runs on a thread of its own on Ctrl+C, Ctrl+Break or the console's close.
BOOL WINAPI RestoreEchoOnBreak(DWORD /*event*/) {
  RestoreEcho();
  return FALSE;  // the next handler, the system's, ends the program
}

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

// Bytes to a pipe or file, as they are.
bool WriteBytes(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
    DWORD written = 0;
    if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

// Characters to a console, in pieces small enough for any console, never
// dividing a surrogate pair.
bool WriteCharacters(HANDLE console, std::wstring_view text) {
  constexpr std::size_t kPiece = 8192;
  while (!text.empty()) {
    std::size_t size = std::min(text.size(), kPiece);
    if (size < text.size() && IS_HIGH_SURROGATE(text[size - 1])) --size;
    DWORD written = 0;
    if (!WriteConsoleW(console, text.data(), static_cast<DWORD>(size), &written, nullptr) ||
        written == 0) {
      return false;
    }
    text.remove_prefix(written);
  }
  return true;
}

// Reads byte by byte, so that no buffer beyond `line` ever holds the line
// and nothing after it is taken from the input.
bool ReadPipedLine(HANDLE input, std::string& line) {
  for (;;) {
    char byte = 0;
    DWORD got = 0;
    if (!ReadFile(input, &byte, 1, &got, nullptr)) {
      if (GetLastError() == ERROR_BROKEN_PIPE) break;  // the writer has closed its end
      return false;
    }
    if (got == 0 || byte == '\n') break;
    line += byte;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// Reads what is typed up to Enter into `typed`; the console edits the line.
bool ReadConsoleLine(HANDLE console, std::wstring& typed) {
  constexpr DWORD kPiece = 128;
  wchar_t piece[kPiece];
  bool read = true;
  for (;;) {
    DWORD got = 0;
    if (!ReadConsoleW(console, piece, kPiece, &got, nullptr)) {
      read = false;
      break;
    }
    const std::wstring_view part(piece, got);
    const std::size_t end = part.find(L'\n');
    typed.append(part.substr(0, end));
    if (got == 0 || end != std::wstring_view::npos) break;
  }
  SecureZeroMemory(piece, sizeof piece);
  if (!typed.empty() && typed.back() == L'\r') typed.pop_back();
  return read;
}

// A line typed on the console with echo off, taken as UTF-16 and given as UTF-8.
bool ReadConsoleHidden(HANDLE console, DWORD mode, std::string& line) {
  hidden_console = console;
  saved_mode = mode;
  SetConsoleCtrlHandler(RestoreEchoOnBreak, TRUE);
  const DWORD quiet =
      (mode | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT) & ~static_cast<DWORD>(ENABLE_ECHO_INPUT);
  echo_is_off = SetConsoleMode(console, quiet) ? 1 : 0;
  std::wstring typed;
  typed.reserve(1024);  // room for any password, so that no copy is left behind unwiped
  const bool read = ReadConsoleLine(console, typed);
  if (RestoreEcho()) {
    [[maybe_unused]] const bool shown = WriteText(OutputStream::kStandardError, "\n");  // the Enter
  }
  SetConsoleCtrlHandler(RestoreEchoOnBreak, FALSE);
  std::string utf8 = WideToUtf8(typed);
  line += utf8;
  SecureZeroMemory(utf8.data(), utf8.size());
  SecureZeroMemory(typed.data(), typed.size() * sizeof(wchar_t));
  return read;
}

}  // namespace

// The C runtime's argv holds the arguments in the ANSI code page, which
// loses every other character: they are parsed again from the UTF-16
// command line, by the system's own rules.
std::vector<std::string> ProgramArguments(int /*argc*/, char** /*argv*/) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return {};
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(WideToUtf8(wide[i]));
  LocalFree(wide);
  return arguments;
}

bool WriteText(OutputStream stream, std::string_view text) {
  const HANDLE handle =
      GetStdHandle(stream == OutputStream::kStandardOutput ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
  if (!IsConsole(handle)) return WriteBytes(handle, text);
  // Bytes that are not UTF-8 (a file name's, say) are shown as they are
  // rather than not at all.
  const std::optional<std::wstring> wide = Utf8ToWide(text);
  return wide ? WriteCharacters(handle, *wide) : WriteBytes(handle, text);
}

bool InputIsTerminal() { return IsConsole(GetStdHandle(STD_INPUT_HANDLE)); }

bool ReadHiddenLine(std::string& line) {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (GetConsoleMode(input, &mode)) return ReadConsoleHidden(input, mode, line);
  return ReadPipedLine(input, line);
}

}  // namespace molvane
