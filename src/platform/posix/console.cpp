#include "platform/console.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <optional>

namespace molvane {

namespace {

constexpr int kSignalsThatEnd[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The terminal's settings while echo is off, for the signal handler to restore.
termios saved_terminal{};
volatile std::sig_atomic_t echo_is_off = 0;

// An interrupted entry must not leave the terminal without echo.
void RestoreEchoAndEnd(int signal_number) {
  if (echo_is_off != 0) tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_terminal);
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

// Turns echo off for as long as it lives; does nothing when standard input
// is no terminal.
class HiddenEntry {
 public:
  HiddenEntry() {
    if (tcgetattr(STDIN_FILENO, &saved_terminal) != 0) return;
    struct sigaction action {};
    action.sa_handler = RestoreEchoAndEnd;
    for (int signal_number : kSignalsThatEnd) sigaction(signal_number, &action, nullptr);
    termios quiet = saved_terminal;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    echo_is_off = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0 ? 1 : 0;
  }
  HiddenEntry(const HiddenEntry&) = delete;
  HiddenEntry& operator=(const HiddenEntry&) = delete;
  ~HiddenEntry() {
    if (echo_is_off == 0) return;
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_terminal);
    echo_is_off = 0;
    std::fputs("\n", stderr);  // the Enter that was not echoed
  }
};

// Reads byte by byte, so that no buffer beyond `line` ever holds the line
// and nothing after it is taken from the input.
bool ReadLine(std::string& line) {
  for (;;) {
    char byte = 0;
    const ssize_t got = read(STDIN_FILENO, &byte, 1);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (byte == '\n') break;
    line += byte;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

}  // namespace

// The terminal's bytes are taken as they come: the program's terminals speak UTF-8.
std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

bool WriteText(OutputStream stream, std::string_view text) {
  std::FILE* file = stream == OutputStream::kStandardOutput ? stdout : stderr;
  const bool whole = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  return std::fflush(file) == 0 && whole;
}

bool InputIsTerminal() { return isatty(STDIN_FILENO) != 0; }

bool ReadHiddenLine(std::string& line) {
  std::optional<HiddenEntry> hidden;
  if (InputIsTerminal()) hidden.emplace();
  return ReadLine(line);
}

}  // namespace molvane
