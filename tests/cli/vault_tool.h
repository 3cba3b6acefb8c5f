#pragma once
// What the tests of molvane-vault's own commands share: a register, its
// password as typed and as sealed, and a folder of files for each test.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cli/program_runner.h"
#include "platform/temp_dir.h"
#include "text/gbk_literal.h"

namespace molvane::testing {

// "口令" as a terminal types it (UTF-8), and as the program holds it (GBK).
inline constexpr std::string_view kTypedPassword = "\xE5\x8F\xA3\xE4\xBB\xA4 9";
inline constexpr std::string_view kPassword = u8"口令 9"_gbk;
// Titles in GBK, as the register holds them, and as the terminal shows them.
inline const std::string kPlain = u8"[网易邮箱]\r\n网址=mail.163.com\r\n[Zeta]\r\n网址=z\r\n"_gbk;
inline constexpr std::string_view kTitlesShown =
    "\xE7\xBD\x91\xE6\x98\x93\xE9\x82\xAE\xE7\xAE\xB1\nZeta\n";

inline Outcome RunTool(const std::vector<std::string>& arguments, std::string_view input) {
  return RunProgram(MOLVANE_VAULT_TOOL, arguments, input);
}

inline std::string Line(std::string_view password) { return std::string(password) + "\n"; }

class VaultTool : public ::testing::Test {
 protected:
  std::string Path(std::string_view name) const { return folder_ / name; }

  TempDir folder_;
};

}  // namespace molvane::testing
