#pragma once
// What the tests of molvane-vault's own commands share: a register, its
// password as typed and as sealed, and a folder of files for each test.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/program_runner.h"
#include "platform/temp_dir.h"
#include "platform/user_language.h"
#include "text/gbk_literal.h"

namespace molvane::testing {

// "口令" as a terminal types it (UTF-8), and as the program holds it (GBK).
inline constexpr std::string_view kTypedPassword = "\xE5\x8F\xA3\xE4\xBB\xA4 9";
inline constexpr std::string_view kPassword = u8"口令 9"_gbk;
// Titles in GBK, as the register holds them, and as the terminal shows them.
inline const std::string kPlain = u8"[网易邮箱]\r\n网址=mail.163.com\r\n[Zeta]\r\n网址=z\r\n"_gbk;
inline constexpr std::string_view kTitlesShown =
    "\xE7\xBD\x91\xE6\x98\x93\xE9\x82\xAE\xE7\xAE\xB1\nZeta\n";

// Makes the programs run from now on speak `language`: their messages'
// locale names it, the rest of the locale (and so a Windows program's code
// page under Wine) stays as LC_ALL had it.
inline void UseLanguage(UserLanguage language) {
  static const char* const kWhole = std::getenv("LC_ALL");
  if (kWhole != nullptr && *kWhole != '\0') SetVariable("LC_CTYPE", kWhole);
  SetVariable("LC_ALL", "");
  SetVariable("LC_MESSAGES", language == UserLanguage::kChinese ? "zh_CN.UTF-8" : "C");
}

// The tool run in `language`; RunTool runs it in English, whatever the
// locale of the test's own run. Where the locale does not follow the
// variables (LocaleFollowsVariables), the tool speaks the language of the
// test's own run: the Windows suite runs its CLI tests with English
// messages and a Chinese code page (tests/cli/CMakeLists.txt).
inline Outcome RunToolIn(UserLanguage language, const std::vector<std::string>& arguments,
                         std::string_view input) {
  UseLanguage(language);
  return RunProgram(MOLVANE_VAULT_TOOL, arguments, input);
}

inline Outcome RunTool(const std::vector<std::string>& arguments, std::string_view input) {
  return RunToolIn(UserLanguage::kEnglish, arguments, input);
}

inline std::string Line(std::string_view password) { return std::string(password) + "\n"; }

class VaultTool : public ::testing::Test {
 protected:
  std::string Path(std::string_view name) const { return folder_ / name; }

  TempDir folder_;
};

}  // namespace molvane::testing
