#include "cli/messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>

#include "text/gbk_codec.h"
#include "text/gbk_literal.h"

namespace molvane {
namespace {

constexpr UserLanguage kLanguages[] = {UserLanguage::kEnglish, UserLanguage::kChinese};

// The placeholders {1} to {9} that a text holds.
std::set<char> PlaceholdersOf(std::string_view text) {
  std::set<char> found;
  for (std::size_t at = 0; at + 2 < text.size(); ++at) {
    if (text[at] == '{' && text[at + 2] == '}' && text[at + 1] >= '1' && text[at + 1] <= '9') {
      found.insert(text[at + 1]);
    }
  }
  return found;
}

// Every text is there in both languages, the Chinese one translated (it
// holds a Chinese character), and both take the same arguments.
TEST(Messages, EveryTextHasBothLanguagesWithTheSameArguments) {
  for (int i = 0; i < kTextCount; ++i) {
    const auto text = static_cast<Text>(i);
    SCOPED_TRACE(i);
    const std::string_view english = TextIn(UserLanguage::kEnglish, text);
    const std::string_view chinese = TextIn(UserLanguage::kChinese, text);
    EXPECT_FALSE(english.empty());
    EXPECT_TRUE(
        std::ranges::any_of(chinese, [](char c) { return static_cast<unsigned char>(c) > 0x80; }))
        << "no Chinese form: " << english;
    EXPECT_EQ(PlaceholdersOf(english), PlaceholdersOf(chinese)) << english;
  }
}

// The password that a prompt asks for is named: each prompt is its own
// text in both languages.
TEST(Messages, ThePasswordPromptsDifferInBothLanguages) {
  constexpr Text kPrompts[] = {Text::kPasswordPrompt, Text::kPasswordAgainPrompt,
                               Text::kCurrentPasswordPrompt, Text::kNewPasswordPrompt,
                               Text::kNewPasswordAgainPrompt};
  for (const UserLanguage language : kLanguages) {
    std::set<std::string_view> seen;
    for (const Text prompt : kPrompts) EXPECT_TRUE(seen.insert(TextIn(language, prompt)).second);
  }
  EXPECT_EQ(Say(UserLanguage::kChinese, Text::kCurrentPasswordPrompt),
            GbkToUtf8(u8"当前密码："_gbk));
}

// Arguments fill their places, in the order each language puts them; the
// Chinese text comes out as UTF-8.
TEST(Messages, ArgumentsFillTheirPlacesInEachLanguage) {
  EXPECT_EQ(Say(UserLanguage::kEnglish, Text::kInUse, {"a.dat", "a.dat.lock"}),
            "a.dat is in use by another program (a.dat.lock is locked)");
  EXPECT_EQ(Say(UserLanguage::kChinese, Text::kCannotSealInForm, {"a.dat", "{1}"}),
            GbkToUtf8(u8"无法以{1}形式加密 a.dat；没有改动"_gbk));
  EXPECT_EQ(Say(UserLanguage::kEnglish, Text::kImportSummary, {"1", "2", "3", "4"}),
            "1 added, 2 skipped, 3 renamed, 4 changes reported");
}

}  // namespace
}  // namespace molvane
