/*
 * Table-driven tests that pin down the text helpers: TextBetween substring extraction, header-line
 * and cookie-pair splitting, and Base64 encoding. Each test walks a vector of named rows through
 * the function under test and tags any failure with the row's name, so one broken row does not
 * hide the others. The rows fix edge behaviour on empty input, missing markers, start positions
 * and double-byte text built with the _gbk literal.
 */
#include "web/web_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/gbk_literal.h"

namespace molvane {
namespace {

struct BetweenCase {
  const char* name;
  std::string text;
  std::string left;
  std::string right;
  // A 1-based search position: 0 acts like 1, 2 skips the first "[" of "[a][b]" so the result is
  // "b", and 99, past the end, yields "".
  int start;
  // When true, markers match whatever the letter case, so "<b>" finds "<B>".
  bool case_insensitive;
  std::string expected;
};

TEST(TextBetween, Table) {
  // clang-format off
  const std::vector<BetweenCase> cases = {
      {"plain",                       "<b>1.2.3.4</b>",        "<b>",  "</b>",  1, false, "1.2.3.4"},
      {"left missing",                "1.2.3.4</b>",           "<b>",  "</b>",  1, false, ""},
      {"right missing",               "<b>1.2.3.4",            "<b>",  "</b>",  1, false, ""},
      {"right only before left",      "</b>x<b>y",             "<b>",  "</b>",  1, false, ""},
      {"first of two pairs",          "[a][b]",                "[",    "]",     1, false, "a"},
      {"start behind first left",     "[a][b]",                "[",    "]",     2, false, "b"},
      {"start below one",             "[a][b]",                "[",    "]",     0, false, "a"},
      {"start beyond end",            "[a][b]",                "[",    "]",     99, false, ""},
      {"markers touch",               "[]",                    "[",    "]",     1, false, ""},
      {"left at end",                 "ab[",                   "[",    "]",     1, false, ""},
      {"quote placeholder",           "v=\"42\";",             u8"v=#引号"_gbk, u8"#引号"_gbk, 1, false, "42"},
      {"placeholder matches quote only", "v=#42#",             u8"v=#引号"_gbk, u8"#引号"_gbk, 1, false, ""},
      {"case-insensitive",            "<B>ip</B>",             "<b>",  "</b>",  1, true,  "ip"},
      {"case-sensitive",              "<B>ip</B>",             "<b>",  "</b>",  1, false, ""},
      {"empty left",                  "abc;def;",              "",     ";",     1, false, "abc"},
      {"empty right",                 "abc;def;",              "a",    "",      1, false, ""},
      {"both empty",                  "abc",                   "",     "",      1, false, ""},
      {"empty text",                  "",                      "[",    "]",     1, false, ""},
      {"double-byte markers",         u8"地址：1.2.3.4。"_gbk,        u8"地址："_gbk, u8"。"_gbk,    1, false, "1.2.3.4"},
      // "\x81\x5B" is one character whose trail byte reads "[": no left marker.
      {"marker byte as trail byte",   "\x81[x]",               "[",    "]",     1, false, ""},
  };
  // clang-format on
  for (const BetweenCase& c : cases) {
    // An empty expected result covers every kind of failure: a missing marker, a right marker only
    // before the left, touching markers, or an empty right marker. An empty left marker matches at
    // the start, so "abc;def;" yields "abc".
    EXPECT_EQ(TextBetween(c.text, c.left, c.right, c.start, c.case_insensitive), c.expected)
        << c.name;
  }
  // The three-argument form relies on the default start and case mode and must still find the
  // first pair.
  EXPECT_EQ(TextBetween("<b>ip</b>", "<b>", "</b>"), "ip") << "defaults";
}

// One row serves both header and cookie splitting: the input and its expected parts before and
// after the first separator.
struct SplitLineCase {
  const char* name;
  std::string line;
  std::string name_part;
  std::string value_part;
};

// The line splits at its first colon, so later colons stay in the value. Spaces and the full-width
// spaces are trimmed from both parts, but a tab is kept. A line with no colon, such as a status
// line, yields two empty parts.
TEST(HeaderLine, NameAndValue) {
  // clang-format off
  const std::vector<SplitLineCase> cases = {
      {"plain",                "Host: example.org",        "Host",       "example.org"},
      {"spaces around",        "  Accept  :  */*  ",       "Accept",     "*/*"},
      {"value with colons",    "Host: 127.0.0.1:8080",     "Host",       "127.0.0.1:8080"},
      {"no colon",             "HTTP/1.1 200 OK",          "",           ""},
      {"empty value",          "X-Empty:",                 "X-Empty",    ""},
      {"empty name",           ": value",                  "",           "value"},
      {"empty line",           "",                         "",           ""},
      {"full-width spaces",    "\xA1\xA1Name\xA1\xA1:\xA1\xA1v\xA1\xA1", "Name", "v"},
      {"tab is kept",          "Name:\tv",                 "Name",       "\tv"},
  };
  // clang-format on
  for (const SplitLineCase& c : cases) {
    EXPECT_EQ(HeaderName(c.line), c.name_part) << c.name;
    EXPECT_EQ(HeaderValue(c.line), c.value_part) << c.name;
  }
}

// The pair splits at its first "=". Only the name is trimmed, so " sid = abc " gives the value "
// abc ". Without an "=", the whole trimmed pair becomes the name.
TEST(CookiePair, NameAndValue) {
  // clang-format off
  const std::vector<SplitLineCase> cases = {
      {"plain",                "sid=abc",                  "sid",        "abc"},
      {"two equals signs",     "t=a=b",                    "t",          "a=b"},
      {"no equals sign",       "  flag  ",                 "flag",       ""},
      {"spaces stay in value", " sid = abc ",              "sid",        " abc "},
      {"empty value",          "sid=",                     "sid",        ""},
      {"empty name",           "=abc",                     "",           "abc"},
      {"empty pair",           "",                         "",           ""},
  };
  // clang-format on
  for (const SplitLineCase& c : cases) {
    EXPECT_EQ(CookieName(c.line), c.name_part) << c.name;
    EXPECT_EQ(CookieValue(c.line), c.value_part) << c.name;
  }
}

// Standard alphabet with "=" padding: one leftover byte gives two pad characters ("f" gives
// "Zg=="), two give one ("fo" gives "Zm8="). The s suffix keeps embedded zero bytes, which a plain
// C string literal would cut short.
TEST(Base64Encode, Rfc4648Vectors) {
  using namespace std::string_literals;
  // clang-format off
  const std::vector<std::pair<std::string, std::string>> cases = {
      // RFC 4648 section 10.
      {"",           ""},
      {"f",          "Zg=="},
      {"fo",         "Zm8="},
      {"foo",        "Zm9v"},
      {"foob",       "Zm9vYg=="},
      {"fooba",      "Zm9vYmE="},
      {"foobar",     "Zm9vYmFy"},
      // All index bits, high bytes and zero bytes.
      {"\xFB\xEF\xBE"s, "++++"},
      {"\xFF\xFF\xFF"s, "////"},
      {"\0\0\0"s,      "AAAA"},
      {"\0"s,          "AA=="},
      {"user:p\xC3\xA4ss"s, "dXNlcjpww6Rzcw=="},
  };
  // clang-format on
  for (const auto& [bytes, expected] : cases) {
    // The failure message shows the expected encoding, since the input may hold unprintable bytes.
    EXPECT_EQ(Base64Encode(bytes), expected) << expected;
  }
}

}  // namespace
}  // namespace molvane
