#pragma once
// The fixture of the GUI tests: a connection to the X display, or a
// skipped test when there is none.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "gui/child_program.h"
#include "gui/x11_session.h"

namespace molvane::gui_test {

// Skips the test when no display is named (run the GUI tests under
// xvfb-run); a display that is named but cannot be reached is a failure.
inline void RequireDisplay(const X11Session& x11) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display: run under xvfb-run";
  ASSERT_TRUE(x11.Connected()) << "cannot connect to the X display " << std::getenv("DISPLAY");
}

class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override { RequireDisplay(x11); }

  X11Session x11;
};

// Window captions travel as UTF-8, whatever the program's own text is.
inline std::string Utf8(std::u8string_view text) { return {text.begin(), text.end()}; }

// The whole content of a file, empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Whether the program's output holds `line` as a whole line within `timeout`.
inline bool WaitForLine(const ChildProgram& program, std::string_view line,
                        std::chrono::milliseconds timeout = 5s) {
  // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) about "\n" + text.
  const std::string wanted = std::string("\n").append(line).append("\n");
  const auto holds_line = [&] {
    return std::string("\n").append(program.Output()).find(wanted) != std::string::npos;
  };
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!holds_line()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// Polls `holds` for up to `timeout`; gives whether it came to hold.
template <class Condition>
bool Eventually(Condition holds, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!holds()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

// Whether the pixels (0xRRGGBB) hold black, as an enabled button's caption
// does; a disabled caption is grey.
inline bool HoldsBlack(const std::vector<unsigned long>& pixels) {
  return std::ranges::any_of(pixels, [](unsigned long pixel) {
    return (pixel & 0xFF) < 0x40 && ((pixel >> 8) & 0xFF) < 0x40 && ((pixel >> 16) & 0xFF) < 0x40;
  });
}

}  // namespace molvane::gui_test
