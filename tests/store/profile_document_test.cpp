#include "store/profile_document.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "store/utf16_file.h"
#include "text/gbk_literal.h"

namespace molvane {
namespace {

using Names = std::vector<std::string>;
using namespace std::string_literals;
using testing::Utf16File;

std::optional<std::string> Write(const std::string& bytes, std::string_view section,
                                 std::string_view key, std::string_view value,
                                 std::string block = {}) {
  const ProfileSetting setting{key, value};
  return ProfileDocument(bytes).WithSettings(section, {&setting, 1}, std::move(block));
}

// A block that held an earlier, longer file: what is built in it must not
// keep any of that.
std::string UsedBlock() { return std::string(300, 'x') + "[t]\r\nk=old\r\n"; }

// Spellings that must all read as the section "abc" holding k=v.
TEST(ProfileDocument, EquivalentSpellingsReadTheSame) {
  // clang-format off
  const std::string spellings[] = {
      "[abc]\r\nk=v\r\n",
      "[abc]\nk=v\n",                      // LF only
      "[abc]\rk=v\r",                      // CR only
      "[abc]\r\nk=v",                      // no final line end
      "[abc]\n\r\nk=v\r",                  // mixed line ends
      "\r\n\r\n[abc]\r\n\r\nk=v\r\n\r\n",  // blank lines around
      "  [abc]  \r\n  k  =v\r\n",          // blanks around header and key
      "[ abc ]\r\nk=v\r\n",                // blanks inside the brackets
      "[ABC]\r\nK=v\r\n",                  // ASCII case
      "[abc] ; a comment\r\nk=v\r\n",      // text after the header
      "\xEF\xBB\xBF[abc]\r\nk=v\r\n",      // UTF-8 byte order mark
      "k=x\r\n[abc]\r\nk=v\r\n",           // keys before the first header
      "[abc]\r\n;k=x\r\nk\r\nk=v\r\nk=w\r\n",  // comment, line without '=', later duplicate
      "[abc]\r\nk=v\r\n[other]\r\nk=x\r\n[ABC]\r\nk=y\r\n",  // first of duplicate sections
  };
  // clang-format on
  for (const std::string& bytes : spellings) {
    SCOPED_TRACE(bytes);
    const ProfileDocument document(bytes);
    EXPECT_EQ(document.Value("abc", "k"), "v");
    EXPECT_EQ(document.Value("  ABC\t", " K "), "v");
    EXPECT_EQ(document.SectionNames().size(), bytes.find("other") == std::string::npos ? 1u : 3u);
  }
}

// Damaged or odd input: what it lists, and one value probed in it.
struct OddInput {
  const char* name;
  std::string bytes;
  Names names;
  std::string section;
  std::string key;
  std::optional<std::string> value;
};

TEST(ProfileDocument, ReadsHalfBrokenInput) {
  // clang-format off
  const OddInput cases[] = {
      {"empty file", "", {}, "a", "k", std::nullopt},
      {"byte order mark only", "\xEF\xBB\xBF", {}, "a", "k", std::nullopt},
      {"blank lines only", "\r\n \r\n\t\n", {}, "a", "k", std::nullopt},
      {"empty header in the middle is skipped, not merged",
       "[a]\r\nk=1\r\n[]\r\nk=2\r\n[b]\r\nk=3\r\n", {"a", "b"}, "a", "k", "1"},
      {"section after an empty header is found",
       "[a]\r\nk=1\r\n[ ]\r\nk=2\r\n[b]\r\nk=3\r\n", {"a", "b"}, "b", "k", "3"},
      {"empty header first", "[]\r\nk=2\r\n[b]\r\nk=3\r\n", {"b"}, "b", "k", "3"},
      {"duplicate sections listed, second not merged", "[a]\r\nk=1\r\n[b]\r\n[A]\r\nj=2\r\n",
       {"a", "b", "A"}, "a", "j", std::nullopt},
      {"name holds ]", "[a]b]\r\nk=1\r\n", {"a]b"}, "a]b", "k", "1"},
      {"name starts with [", "[[x]\r\nk=1\r\n", {"[x"}, "[x", "k", "1"},
      {"[ without ] is a line of the section before", "[a]\r\n[c\r\nk=1\r\n", {"a"}, "a", "k",
       "1"},
      {"text before [ is no header", "x[a]\r\nk=1\r\n", {}, "a", "k", std::nullopt},
      {"comment holding a header", "[a]\r\n; [b]\r\nk=1\r\n", {"a"}, "a", "k", "1"},
      {"line without = has no value", "[a]\r\nfoo\r\n", {"a"}, "a", "foo", std::nullopt},
      {"GBK trail 5D ends the name", "[\x81\x5d]\r\nk=1\r\n", {"\x81\x5d"}, "\x81\x5d", "k", "1"},
      {"GBK trail 5B and 5C", "[\x81\x5b\x81\x5c]\r\nk=1\r\n", {"\x81\x5b\x81\x5c"},
       "\x81\x5b\x81\x5c", "k", "1"},
      {"GBK trail that looks like A does not fold", "[\x81\x41]\r\nk=1\r\n", {"\x81\x41"},
       "\x81\x61", "k", std::nullopt},
      {"invalid GBK passed through", "[a\xff\x80]\r\nk=x\xff\x81 y\r\n", {"a\xff\x80"},
       "a\xff\x80", "k", "x\xff\x81 y"},
      {"trail 5D after the last ] is no bracket", "[a] ;\x81\x5d\r\nk=1\r\n", {"a"}, "a", "k",
       "1"},
      {"[ and a trail 5D but no ] is a line of the section before",
       "[a]\r\nk=1\r\n[b\x81\x5d\r\nj=2\r\n", {"a"}, "a", "j", "2"},
      {"lone lead byte takes the ]: no header", "[a]\r\n[b\x81]\r\nj=2\r\n", {"a"}, "a", "j",
       "2"},
      {"lone lead byte before LF: the line goes on", "[a]\nk=x\x81\nj=1\n", {"a"}, "a", "k",
       "x\x81\nj=1"},
      {"lone lead byte before LF hides the next header", "[a]\nk=x\x81\n[b]\nj=1\n", {"a"}, "b",
       "j", std::nullopt},
      {"lone lead byte before CR LF: the LF ends the line", "[a]\r\nk=x\x81\r\nj=1\r\n", {"a"},
       "a", "k", "x\x81"},
      {"a pair of lead bytes before LF is a character", "[a]\nk=x\x81\x81\n[b]\nj=1\n",
       {"a", "b"}, "b", "j", "1"},
      {"lead byte takes the =", "[a]\r\nk\x81=x=1\r\n", {"a"}, "a", "k\x81=x", "1"},
      {"0x80 is a character of its own, the A after it folds", "[\x80" "A]\r\nk=1\r\n",
       {"\x80" "A"}, "\x80" "a", "k", "1"},
      {"0xFF is a character of its own", "[\xff" "A]\r\nk=1\r\n", {"\xff" "A"}, "\xff" "a", "k", "1"},
      {"zero bytes passed through", "[a\0b]\r\nk=x\0y\r\n"s, {"a\0b"s}, "a\0b"s, "k", "x\0y"s},
      {"no line ends at all", "[a]k=1", {"a"}, "a", "k", std::nullopt},
      {"value keeps blanks, quotes and =", "[a]\r\nk= \"v=1\" \r\n", {"a"}, "a", "k",
       " \"v=1\" "},
      {"empty value", "[a]\r\nk=\r\n", {"a"}, "a", "k", ""},
  };
  // clang-format on
  for (const OddInput& c : cases) {
    SCOPED_TRACE(c.name);
    const ProfileDocument document(c.bytes);
    EXPECT_EQ(document.SectionNames(), c.names);
    EXPECT_EQ(document.Value(c.section, c.key), c.value);
  }
}

TEST(ProfileDocument, HugeAndLineLessInputStaysLinear) {
  const std::string long_value(50 << 20, 'x');
  EXPECT_EQ(ProfileDocument("[a]\r\nk=" + long_value).Value("a", "k")->size(), long_value.size());
  EXPECT_TRUE(ProfileDocument(long_value).SectionNames().empty());
  EXPECT_TRUE(ProfileDocument(std::string(8 << 20, '\r')).SectionNames().empty());
  std::string lead_bytes_and_line_ends;
  for (int i = 0; i < (2 << 20); ++i) lead_bytes_and_line_ends += "\x81\n\x81\x81\r";
  EXPECT_TRUE(ProfileDocument(lead_bytes_and_line_ends).SectionNames().empty());
  std::string many_headers;
  for (int i = 0; i < 200000; ++i) many_headers += "[s" + std::to_string(i) + "]\r";
  EXPECT_EQ(ProfileDocument(many_headers).SectionNames().size(), 200000u);
}

// One write into a small file, and the exact bytes it must give.
struct WriteCase {
  const char* name;
  std::string before;
  std::string section;
  std::string key;
  std::string value;
  std::string after;
};

TEST(ProfileDocument, WriteChangesOnlyTheLinesThatChange) {
  // clang-format off
  const WriteCase cases[] = {
      {"new file", "", "t", "k", "v", "[t]\r\nk=v\r\n"},
      {"new section appended at the end", "[a]\r\nk=1\r\n", "b", "k", "2",
       "[a]\r\nk=1\r\n[b]\r\nk=2\r\n"},
      {"new section after a file without final line end", "[a]\r\nk=1", "b", "k", "2",
       "[a]\r\nk=1\r\n[b]\r\nk=2\r\n"},
      {"value replaced in place", "[a]\r\nx=1\r\nk=old\r\ny=2\r\n", "a", "k", "new",
       "[a]\r\nx=1\r\nk=new\r\ny=2\r\n"},
      {"same value again leaves the bytes", "[a]\r\nk=v\r\n", "a", "k", "v", "[a]\r\nk=v\r\n"},
      {"new key after the section's last non-blank line",
       "[a]\r\nx=1\r\n; note\r\n\r\n[b]\r\ny=2\r\n", "a", "k", "v",
       "[a]\r\nx=1\r\n; note\r\nk=v\r\n\r\n[b]\r\ny=2\r\n"},
      {"new key after a last line without line end", "[a]\r\nx=1", "a", "k", "v",
       "[a]\r\nx=1\r\nk=v\r\n"},
      {"new key under a bare header at the end", "[a]", "a", "k", "v", "[a]\r\nk=v\r\n"},
      {"line without = becomes the key line", "[a]\r\nk\r\nx=1\r\n", "a", "k", "v",
       "[a]\r\nk=v\r\nx=1\r\n"},
      {"first spelling of section and key kept", "[Abc]\r\nKey=1\r\n", "aBC", "KEY", "2",
       "[Abc]\r\nKey=2\r\n"},
      {"other line ends and blanks untouched", "[a]\n  x = 1 \n\n[b]\rk=1\r", "b", "k", "2",
       "[a]\n  x = 1 \n\n[b]\rk=2\r"},
      {"byte order mark kept", "\xEF\xBB\xBF[a]\r\nk=1\r\n", "a", "k", "2",
       "\xEF\xBB\xBF[a]\r\nk=2\r\n"},
      {"empty header and its keys stay where they are", "[a]\r\nk=1\r\n[]\r\nk=2\r\n", "a", "j",
       "3", "[a]\r\nk=1\r\nj=3\r\n[]\r\nk=2\r\n"},
      {"second of duplicate sections untouched", "[a]\r\nk=1\r\n[A]\r\nj=2\r\n", "a", "j", "3",
       "[a]\r\nk=1\r\nj=3\r\n[A]\r\nj=2\r\n"},
      {"new section after a lone lead byte before the last LF", "[a]\nk=x\x81\n", "b", "k", "v",
       "[a]\nk=x\x81\n\r\n[b]\r\nk=v\r\n"},
      {"new key after a lone lead byte before the last LF", "[a]\nk=x\x81\n", "a", "j", "v",
       "[a]\nk=x\x81\n\r\nj=v\r\n"},
      {"new section after a lone lead byte at the end", "[a]\r\nk=x\x81", "b", "k", "v",
       "[a]\r\nk=x\x81\r\n[b]\r\nk=v\r\n"},
      {"new key after a lone lead byte and a lone CR at the end", "[a]\rk=x\x81\r", "a", "j", "v",
       "[a]\rk=x\x81\r\r\nj=v\r\n"},
      {"title written exactly as given", "", " x]y ", "k", "v", "[ x]y ]\r\nk=v\r\n"},
  };
  // clang-format on
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Write(c.before, c.section, c.key, c.value), c.after);
    EXPECT_EQ(Write(c.before, c.section, c.key, c.value, UsedBlock()), c.after);
  }
}

TEST(ProfileDocument, SectionsListInTheOrderTheyWereAppended) {
  std::string bytes;
  for (const char* title : {"b", "a", "c"}) bytes = *Write(bytes, title, "k", "1");
  EXPECT_EQ(bytes, "[b]\r\nk=1\r\n[a]\r\nk=1\r\n[c]\r\nk=1\r\n");
  EXPECT_EQ(ProfileDocument(bytes).SectionNames(), (Names{"b", "a", "c"}));
}

TEST(ProfileDocument, SeveralSettingsInOneChange) {
  const ProfileSetting settings[] = {{"k1", "A"}, {"k2", "B"}, {"k3", "C"}, {"k4", "D"}};
  const ProfileDocument document("[a]\r\nk3=old\r\nx=1\r\nk1=old\r\n[b]\r\n");
  EXPECT_EQ(document.WithSettings("a", settings),
            "[a]\r\nk3=C\r\nx=1\r\nk1=A\r\nk2=B\r\nk4=D\r\n[b]\r\n");
  EXPECT_EQ(document.WithSettings("new", settings),
            "[a]\r\nk3=old\r\nx=1\r\nk1=old\r\n[b]\r\n[new]\r\nk1=A\r\nk2=B\r\nk3=C\r\nk4=D\r\n");
}

// Names and values that must come back byte for byte after a write.
TEST(ProfileDocument, WrittenNamesAndValuesRoundTrip) {
  // clang-format off
  const std::string titles[] = {"a]b", "[x", "x]", "=;#", " spaced ", "\x81\x5d", "\x81\x5c",
                                "\x81\x5b", "a\0b"s, "\x80", "a\x81 b]", u8"中文标题"_gbk};
  const std::string values[] = {"  v  ", "\"quoted\"", "'single'", "", "a=b;c", "\\r\\n",
                                "x\0y"s, "\xff\x80", "\x81=", std::string(20000, 'v')};
  // clang-format on
  for (const std::string& title : titles) {
    for (const std::string& value : values) {
      SCOPED_TRACE(title + " / " + value.substr(0, 20));
      const auto bytes = Write("[other]\r\nk=1\r\n", title, "k", value);
      ASSERT_TRUE(bytes);
      const ProfileDocument document(*bytes);
      EXPECT_EQ(document.SectionNames(), (Names{"other", title}));
      EXPECT_EQ(document.Value(title, "k"), value);
      EXPECT_EQ(document.Value("other", "k"), "1");
    }
  }
}

TEST(ProfileDocument, RefusesWritesThatWouldBreakLines) {
  const std::string bytes = "[a]\r\nk=1\r\n";
  const ProfileSetting twice[] = {{"k", "1"}, {" K", "2"}};
  EXPECT_FALSE(ProfileDocument(bytes).WithSettings("a", twice));
  // clang-format off
  const WriteCase cases[] = {
      {"CR in title", bytes, "a\rb", "k", "v", ""},
      {"LF in title", bytes, "a\n[evil]", "k", "v", ""},
      {"LF in key", bytes, "a", "k\nx", "v", ""},
      {"CR in value", bytes, "a", "k", "v\r", ""},
      {"line break in value", bytes, "a", "k", "v\r\n[evil]\r\nx=1", ""},
      {"blank title", bytes, " \t", "k", "v", ""},
      {"empty title", bytes, "", "k", "v", ""},
      {"key holding =", bytes, "a", "k=x", "v", ""},
      {"key that would read as a header", bytes, "a", " [x]", "v", ""},
      {"title ending in a lone lead byte", bytes, "a\x81", "k", "v", ""},
      {"new title ending in a lone lead byte", bytes, "b\x81\x81\x81", "k", "v", ""},
      {"key ending in a lone lead byte", bytes, "a", "k\x81", "v", ""},
      {"value ending in a lone lead byte", bytes, "a", "k", "v\xd6\xd0\x81", ""},
  };
  // clang-format on
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Write(c.before, c.section, c.key, c.value), std::nullopt);
  }
}

TEST(ProfileDocument, Utf16FileReadsAsGbkAndIsNeverWritten) {
  for (const bool big_endian : {false, true}) {
    SCOPED_TRACE(big_endian ? "big endian" : "little endian");
    const ProfileDocument document(
        Utf16File(u"[甲]\r\nk=乙\r\n[b]\r\nk=\U0001F600\r\n", big_endian));
    EXPECT_EQ(document.SectionNames(), (Names{u8"甲"_gbk, "b"}));
    EXPECT_EQ(document.Value(u8"甲"_gbk, "k"), u8"乙"_gbk);
    EXPECT_EQ(document.Value("b", "k"), "\x94\x39\xfc\x36");  // the emoji in GB18030
    const ProfileSetting setting{"k", "v"};
    EXPECT_EQ(document.WithSettings(u8"甲"_gbk, {&setting, 1}), std::nullopt);
    EXPECT_EQ(document.WithSettings("new", {&setting, 1}), std::nullopt);
    EXPECT_EQ(document.WithoutSection(u8"甲"_gbk), std::nullopt);
  }
  EXPECT_EQ(ProfileDocument(Utf16File(u"[a]\xD800\r\n", false)).SectionNames(), Names{"a"});
}

struct DeleteCase {
  const char* name;
  std::string before;
  std::string section;
  std::optional<std::string> after;
};

TEST(ProfileDocument, DeleteRemovesHeaderAndLinesUpToTheNextHeader) {
  // clang-format off
  const DeleteCase cases[] = {
      {"middle section with comments and blank lines",
       "[a]\r\nk=1\r\n[b]\r\nk=2\r\n; c\r\nfoo\r\n\r\n[c]\r\nk=3\r\n", "B",
       "[a]\r\nk=1\r\n[c]\r\nk=3\r\n"},
      {"last section", "[a]\r\nk=1\r\n[b]\r\nk=2", "b", "[a]\r\nk=1\r\n"},
      {"only section leaves an empty file", "[a]\r\nk=1\r\n", "a", ""},
      {"byte order mark kept", "\xEF\xBB\xBF[a]\r\nk=1\r\n", "a", "\xEF\xBB\xBF"},
      {"first of duplicates only", "[a]\r\nk=1\r\n[A]\r\nk=2\r\n", "a", "[A]\r\nk=2\r\n"},
      {"empty header left alone", "[a]\r\nk=1\r\n[]\r\nk=2\r\n", "a", "[]\r\nk=2\r\n"},
      {"missing section", "[a]\r\nk=1\r\n", "b", std::nullopt},
      {"empty file", "", "a", std::nullopt},
  };
  // clang-format on
  for (const DeleteCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ProfileDocument(c.before).WithoutSection(c.section), c.after);
    EXPECT_EQ(ProfileDocument(c.before).WithoutSection(c.section, UsedBlock()), c.after);
  }
}

// A file that a UTF-8 editor saved: after its byte order mark no byte below
// 0x80 belongs to another character, so the last byte of 中 (E4 B8 AD) or
// 文 (E6 96 87) never takes the ']', '=' or line end after it, as it would
// read by GBK rules.
struct Utf8FileCase {
  const char* name;
  std::string before;
  Names names;  // what the file lists before the change
  std::string section;
  std::optional<std::string> key;  // nullopt: delete the section
  std::string value;
  std::optional<std::string> after;  // nullopt: refused, the file unchanged
};

TEST(ProfileDocument, Utf8FileFindsBracketsEqualsAndLineEndsAsSingleBytes) {
  const std::string bom = "\xEF\xBB\xBF";
  const std::string zhong = "\xE4\xB8\xAD";  // 中 in UTF-8
  const std::string wen = "\xE6\x96\x87";    // 文 in UTF-8
  const std::string two = bom + "[a]\r\nk=1\r\n[" + zhong + "]\r\nk=" + wen + "\r\n";
  const std::string lf = bom + "[" + zhong + "]\nk=" + wen + "\n[b]\nk=2\n";
  const std::string key = bom + "[a]\r\n" + zhong + "=" + wen + "\r\nj=1\r\n";
  // clang-format off
  const Utf8FileCase cases[] = {
      {"a write lands in its own entry", two, {"a", zhong}, "a", "k2", "2",
       bom + "[a]\r\nk=1\r\nk2=2\r\n[" + zhong + "]\r\nk=" + wen + "\r\n"},
      {"a write to the Chinese title", two, {"a", zhong}, zhong, "k", "x",
       bom + "[a]\r\nk=1\r\n[" + zhong + "]\r\nk=x\r\n"},
      {"delete takes only its own entry", two, {"a", zhong}, "A", std::nullopt, "",
       bom + "[" + zhong + "]\r\nk=" + wen + "\r\n"},
      {"delete the Chinese entry", two, {"a", zhong}, zhong, std::nullopt, "",
       bom + "[a]\r\nk=1\r\n"},
      {"LF-only line ends", lf, {zhong, "b"}, zhong, "j", "3",
       bom + "[" + zhong + "]\nk=" + wen + "\nj=3\r\n[b]\nk=2\n"},
      {"a new entry after a last LF", lf, {zhong, "b"}, "c", "k", "4",
       lf + "[c]\r\nk=4\r\n"},
      {"a Chinese key replaced in place", key, {"a"}, "a", zhong, "x",
       bom + "[a]\r\n" + zhong + "=x\r\nj=1\r\n"},
      {"a GBK title written into the file reads back", two, {"a", zhong}, "\x81\x5d", "k", "5",
       two + "[\x81\x5d]\r\nk=5\r\n"},
      // A lone GBK lead byte takes nothing after it here.
      {"a title ending in a lone lead byte", two, {"a", zhong}, "a\x81", "k", "1",
       two + "[a\x81]\r\nk=1\r\n"},
      // What would not read back in any file stays refused.
      {"a key holding =", two, {"a", zhong}, "a", "j=x", "1", std::nullopt},
      {"a key that would read as a header", two, {"a", zhong}, "a", "[x]", "1", std::nullopt},
      {"a line break in a value", two, {"a", zhong}, "a", "k", "1\r\n[b]", std::nullopt},
      {"a blank title", two, {"a", zhong}, " ", "k", "1", std::nullopt},
  };
  // clang-format on
  for (const Utf8FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ProfileDocument document(c.before);
    EXPECT_EQ(document.SectionNames(), c.names);
    const auto after =
        c.key ? Write(c.before, c.section, *c.key, c.value) : document.WithoutSection(c.section);
    EXPECT_EQ(after, c.after);
    if (!after || !c.key) continue;
    EXPECT_EQ(ProfileDocument(*after).Value(c.section, *c.key), c.value);
  }
  EXPECT_EQ(ProfileDocument(key).Value("a", zhong), wen);
  EXPECT_EQ(ProfileDocument(two).Value(zhong, "k"), wen);
}


// A document reset like another, reusing the other's parse of the lines
// the two share, is the document a parse from scratch makes, whatever the
// change between them: every ordered pair of these texts, which differ by a
// value, a section added or removed, a header made or broken, line ends,
// a lead byte that takes the line end after it, a byte order mark.
TEST(ProfileDocument, ResetLikeAnotherEqualsAFreshParseForAnyChange) {
  const std::string base = "[a]\r\nk=1\r\n[b]\r\nk=2\r\n[c]\r\nk=3\r\n";
  const std::vector<std::string> texts = {
      "",
      base,
      "[a]\r\nk=1\r\n[b]\r\nk=22222\r\n[c]\r\nk=3\r\n",  // a value grows
      "[a]\r\nk=1\r\n[b]\r\n[c]\r\nk=3\r\n",             // a key line goes
      "[a]\r\nk=1\r\n[c]\r\nk=3\r\n",                    // a section goes
      "[b]\r\nk=2\r\n[c]\r\nk=3\r\n",                    // the first one goes
      "[a]\r\nk=1\r\n[b]\r\nk=2\r\n",                    // the last one goes
      base + "[d]\r\nk=4\r\n",                           // one is added
      base + "[d]",                                      // with no line end
      "[a]\r\nk=1\r\n[b]\r\nk=2\r\n[c]\r\nk=3",          // the last line end goes
      "; note\r\n" + base,                               // lines before the first header
      "[a]\r\nk=1\r\n[b\r\nk=2\r\n[c]\r\nk=3\r\n",       // a header broken
      "[a]\r\nk=1\r\n[b]\r\n[x]\r\nk=2\r\n[c]\r\nk=3\r\n",  // a header made
      "[a]\r\nk=1\r\n[B]\r\nk=2\r\n[c]\r\nk=3\r\n[b]\r\nk=9\r\n",  // a name twice
      "[a]\r\nk=1\r\n[ ]\r\nk=2\r\n[c]\r\nk=3\r\n",      // a blank name
      "[a]\nk=1\n[b]\nk=2\n[c]\nk=3\n",                  // LF line ends
      "[a]\rk=1\r[b]\rk=2\r[c]\rk=3\r",                  // lone CRs
      "[a]\nk=1\n[b]\nk=\x81\n[c]\nk=3\n",               // the lead byte takes the LF: no [c]
      "[a]\nk=1\n[b]\nk=\x81\x40\n[c]\nk=3\n",           // a whole character: [c] again
      "\xEF\xBB\xBF" + base,                            // a UTF-8 byte order mark
      "\xEF\xBB\xBF[a]\r\nk=1\r\n[\xE4\xB8\xAD]\r\nk=2\r\n[c]\r\nk=3\r\n",
      Utf16File(u"[a]\r\nk=1\r\n", false),
  };
  for (const std::string& from : texts) {
    const ProfileDocument like(from);
    for (const std::string& to : texts) {
      ProfileDocument document("[stale]\r\nk=0\r\n");
      static_cast<void>(document.ResetLike(to, like));
      EXPECT_TRUE(document == ProfileDocument(to))
          << "from\n" << ::testing::PrintToString(from) << "\nto\n" << ::testing::PrintToString(to);
    }
  }
}

// The edits a save makes, on a register of many entries: the document
// reset like the one before matches a fresh parse after each.
TEST(ProfileDocument, ResetLikeFollowsASeriesOfWritesAndDeletes) {
  std::string text;
  for (int i = 0; i < 200; ++i) {
    text.append("[entry ").append(std::to_string(i)).append("]\r\nk=").append(std::to_string(i));
    text.append("\r\n");
  }
  ProfileDocument current(text);
  ProfileDocument spare("");
  for (int step = 0; step < 300; ++step) {
    const std::string title = "entry " + std::to_string((step * 37) % 230);
    const std::string value(static_cast<std::size_t>(step % 7), 'v');
    const ProfileSetting setting{"k", value};
    const std::optional<std::string> next = step % 5 == 4
                                                ? current.WithoutSection(title)
                                                : current.WithSettings(title, {&setting, 1});
    if (!next) continue;
    static_cast<void>(spare.ResetLike(*next, current));
    ASSERT_TRUE(spare == ProfileDocument(*next)) << "step " << step;
    std::swap(spare, current);
  }
}

}  // namespace
}  // namespace molvane
