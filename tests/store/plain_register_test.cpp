#include "store/plain_register.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "text/gbk_literal.h"
#include "vault/vault_cipher.h"

namespace molvane {
namespace {

struct Spelling {
  const char* name;
  std::string bytes;
  bool plain;
};

// clang-format off
const Spelling kSpellings[] = {
    // Every shape a register takes.
    {"HeaderFirst",             u8"[网易邮箱]\r\n网址=a\r\n"_gbk,                 true},
    {"Empty",                   "",                                        true},
    {"OnlyAByteOrderMark",      "\xEF\xBB\xBF",                            true},   // the last entry deleted
    {"ByteOrderMarkFirst",      "\xEF\xBB\xBF[a]\r\n",                     true},
    {"BlankLinesBefore",        "\r\n \t\r\n[a]\r\nk=v\r\n",               true},
    {"BlanksAroundTheHeader",   "  [a]  \r\n",                             true},
    {"LfOnlyLines",             "\n\n[a]\nk=v\n",                          true},
    {"HeaderWithTextAfter",     "[a] ; note\r\n",                          true},
    {"KeysBeforeTheFirstTitle", u8"网址=a\r\n; only a comment\r\n"_gbk,          true},   // a blank title's keys
    {"KeyFirst",                u8"网址=a\r\n[a]\r\n"_gbk,                       true},
    {"CommentFirst",            "; note\r\n# note\r\n[a]\r\n",             true},
    {"CommentOnly",             "; only a comment\r\n",                    true},
    {"NoSectionAtAll",          "\r\n",                                    true},
    {"EmptyValueAndTitle",      "[]\r\nk=\r\n=v\r\n",                      true},
    {"UnclosedHeaderIsAKey",    "[a=b\r\n",                                true},
    {"BeyondGbk",               std::string("[\x81\x30\x81\x30]\r\n") + u8"备注信息="_gbk + "\x95\x32\x82\x36\r\n", true},  // four-byte GB18030
    {"Utf8AfterByteOrderMark",  "\xEF\xBB\xBF[a]\r\nk=1\r\n[\xE4\xB8\xAD]\r\nk=\xE6\x96\x87\r\n", true},  // 中, 文 in UTF-8
    {"GbkWrittenIntoUtf8",      "\xEF\xBB\xBF[\xE4\xB8\xAD]\nk=1\n[\x81\x5d]\r\nk=\xD6\xD0\r\n",  true},
    {"RemarksWithEscapes",      u8"[a]\r\n备注信息=行一\\r\\n行二\r\n"_gbk,        true},
    // What no register holds.
    {"NoLineEndAtTheEnd",       "[a]\r\nk=v",                              false},
    {"StrayWord",               "notes\r\n[a]\r\n",                        false},
    {"UnclosedHeader",          "[a\r\n[b]\r\n",                           false},
    {"ZeroByteAnywhere",        std::string("[a]\r\nk=v\0w\r\n", 12),     false},
    {"OtherControlByte",        "[a]\r\nk=v\x01w\r\n",                    false},  // the accepted cost
    {"EscapeByte",              "[a]\r\nk=\x1b\r\n",                       false},
    {"DeleteByte",              "[a]\r\nk=\x7f\r\n",                       false},
    {"LoneHighByte",            "[a]\r\nk=\x80\r\n",                       false},
    {"LeadByteWithoutTrail",    "[a]\r\nk=\xB0\r\n",                       false},
    {"LeadByteAtTheEnd",        "[a]\r\n\n\xB0",                           false},
    {"ByteFF",                  "[a]\r\nk=\xFF\xA1\r\n",                   false},
    {"Utf8StrayWord",           "\xEF\xBB\xBF[a]\r\n\xE4\xB8\xAD\r\n",              false},
    {"Utf8ControlByte",         "\xEF\xBB\xBF[a]\r\nk=\x01\r\n",                 false},
    {"SealedRegister",          SealVault("[a]\r\nk=v\r\n", "pw"),         false},
};
// clang-format on

TEST(IsPlainRegister, TakesEveryRegisterShapeAndNothingElse) {
  for (const Spelling& s : kSpellings) {
    EXPECT_EQ(IsPlainRegister(s.bytes), s.plain) << s.name;
  }
}

// Sealed files look random: a million random files of 40 to 400 bytes, the
// sizes sealed registers come in, and none is taken for a plain register.
TEST(IsPlainRegister, TakesNoneOfAMillionRandomSealedLookingFiles) {
  std::mt19937_64 random(20261212);
  std::uniform_int_distribution<std::size_t> size(40, 400);
  std::string bytes;
  int taken = 0;
  for (int file = 0; file < 1'000'000; ++file) {
    bytes.resize(size(random));
    for (std::size_t at = 0; at < bytes.size(); at += 8) {
      std::uint64_t word = random();
      for (std::size_t i = at; i < at + 8 && i < bytes.size(); ++i, word >>= 8) {
        bytes[i] = static_cast<char>(word & 0xFF);
      }
    }
    if (IsPlainRegister(bytes)) ++taken;
  }
  EXPECT_EQ(taken, 0);
}

// The start of a file is judged before the rest is read: every start of
// every plain register might be one.
TEST(CouldStartPlainRegister, TakesEveryStartOfEveryPlainRegister) {
  for (const Spelling& s : kSpellings) {
    if (!s.plain) continue;
    for (std::size_t size = 0; size <= s.bytes.size(); ++size) {
      EXPECT_TRUE(CouldStartPlainRegister(std::string_view(s.bytes).substr(0, size)))
          << s.name << " cut to " << size << " bytes";
    }
  }
}

// A byte that no register holds refuses the start it is in; a character
// that the end of the start cuts short does not.
TEST(CouldStartPlainRegister, RefusesAStartHoldingAByteNoRegisterHolds) {
  struct Start {
    const char* name;
    std::string bytes;
    bool might_be_plain;
  };
  const Start starts[] = {
      {"ZeroByte", std::string("[a]\r\nk=v\0w", 10), false},
      {"ControlByteLast", "[a]\r\nk=\x01", false},
      {"DeleteByte", "k=\x7f\r\n", false},
      {"LoneHighByte", "k=\x80", false},
      {"LeadByteBeforeALineEnd", "k=\xB0\r", false},
      {"ByteFF", "k=\xFF", false},
      {"FourByteCharacterGoneWrong", "k=\x81\x30\x20", false},
      {"Utf8ControlByte", "\xEF\xBB\xBFk=\x01", false},
      {"SealedRegister", SealVault("[a]\r\nk=v\r\n", "pw"), false},
      {"CutAfterALeadByte", "k=\xB0", true},
      {"CutInAFourByteCharacter", "k=\x81\x30", true},
      {"CutBeforeTheLastByteOfOne", "k=\x81\x30\x81", true},
      {"Utf8CutAnywhere", "\xEF\xBB\xBFk=\xE4\xB8", true},
  };
  for (const Start& start : starts) {
    EXPECT_EQ(CouldStartPlainRegister(start.bytes), start.might_be_plain) << start.name;
  }
}

TEST(TitlesIn, ListsTheSectionsInFileOrderAsTheFileWouldGiveThem) {
  EXPECT_EQ(TitlesIn(u8"[Zeta]\r\nk=1\r\n[阿里云]\r\n[]\r\n[ Zeta ]\r\n"_gbk),
            (std::vector<std::string>{"Zeta", u8"阿里云"_gbk, " Zeta "}));
  EXPECT_TRUE(TitlesIn("").empty());
  EXPECT_TRUE(TitlesIn("k=v\r\n").empty());
}

}  // namespace
}  // namespace molvane
