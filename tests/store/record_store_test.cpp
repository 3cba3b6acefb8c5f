#include "store/record_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/file_services.h"
#include "platform/temp_dir.h"
#include "text/gbk_literal.h"

namespace molvane {
namespace {

using Titles = std::vector<std::string>;
using testing::OverwriteInPlace;
using testing::TempDir;

EntryValues SampleValues(const std::string& tag) {
  EntryValues values;
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = tag + std::to_string(i);
  return values;
}

// The bytes a save of a new entry appends: header, then the eleven keys in order.
std::string SectionBytes(const std::string& title, const EntryValues& values) {
  std::string bytes = "[" + title + "]\r\n";
  for (std::size_t i = 0; i < values.size(); ++i) {
    bytes += std::string(kFieldKeys[i]) + "=" + values[i] + "\r\n";
  }
  return bytes;
}

std::string StoreFixture(const std::string& name) {
  const char* root = std::getenv("MOLVANE_TEST_DATA");
  return std::string(root != nullptr ? root : "tests/data") + "/store/" + name;
}

class RecordStore : public ::testing::Test {
 protected:
  TempDir dir_;
  const std::string path_ = dir_ / "RegInfo.dat";
};

TEST_F(RecordStore, FirstWriteCreatesTheFileAsThePlatformWriterDoes) {
  ASSERT_TRUE(WriteValue(path_, u8"标题"_gbk, u8"网址"_gbk, "http://a.example"));
  EXPECT_EQ(ReadFileBytes(path_), u8"[标题]\r\n网址=http://a.example\r\n"_gbk);
}

TEST_F(RecordStore, WriteEntryAppendsANewEntryWithElevenKeysInOrder) {
  const EntryValues first = SampleValues(u8"一"_gbk);
  const EntryValues second = SampleValues(u8"二"_gbk);
  ASSERT_TRUE(WriteEntry(path_, u8"甲"_gbk, first));
  ASSERT_TRUE(WriteEntry(path_, u8"乙"_gbk, second));
  EXPECT_EQ(ReadFileBytes(path_), SectionBytes(u8"甲"_gbk, first) + SectionBytes(u8"乙"_gbk, second));
  EXPECT_EQ(ListTitles(path_), (Titles{u8"甲"_gbk, u8"乙"_gbk}));
  for (std::size_t i = 0; i < kFieldKeys.size(); ++i) {
    EXPECT_EQ(ReadValue(path_, u8"乙"_gbk, kFieldKeys[i]), second[i]);
  }
}

TEST_F(RecordStore, WriteEntryReplacesInPlaceAndAppendsMissingKeysInKeyOrder) {
  const std::string before = u8"[a]\r\n密码=old\r\nextra=1\r\n网址=old\r\n[b]\r\n网址=b\r\n"_gbk;
  ASSERT_TRUE(WriteFileBytes(path_, before));
  const EntryValues values = SampleValues("v");
  ASSERT_TRUE(WriteEntry(path_, "A", values));
  std::string expected = u8"[a]\r\n密码=v2\r\nextra=1\r\n网址=v0\r\n"_gbk;
  for (std::size_t i = 0; i < kFieldKeys.size(); ++i) {
    if (i != 0 && i != 2) expected += std::string(kFieldKeys[i]) + "=" + values[i] + "\r\n";
  }
  EXPECT_EQ(ReadFileBytes(path_), expected + u8"[b]\r\n网址=b\r\n"_gbk);
}

TEST_F(RecordStore, TitlesListInFileOrder) {
  for (const char* title : {"b", "a", "c"}) ASSERT_TRUE(WriteValue(path_, title, u8"网址"_gbk, "x"));
  EXPECT_EQ(ListTitles(path_), (Titles{"b", "a", "c"}));
  EXPECT_EQ(ListTitles(dir_ / "missing"), Titles{});
  ASSERT_TRUE(WriteFileBytes(path_, ""));
  EXPECT_EQ(ListTitles(path_), Titles{});
}

TEST_F(RecordStore, ReadValueSkipsLeadingControlsAndGivesEmptyForNothing) {
  ASSERT_TRUE(WriteFileBytes(path_, u8"[abc]\r\n网址=u\r\nempty=\r\n"_gbk));
  struct Probe {
    std::string path, title, key, value;
  };
  // clang-format off
  const Probe probes[] = {
      {path_, "abc", u8"网址"_gbk, "u"},
      {" \t" + path_, "\x01\x1f abc", u8"\x20网址"_gbk, "u"},
      {path_, "ABC", u8"网址"_gbk, "u"},  // an entry ABC finds abc: the title is taken
      {path_, "abc\x01", u8"网址"_gbk, ""},
      {path_, "abc", u8"手机"_gbk, ""},
      {path_, "abc", "empty", ""},
      {path_, "other", u8"网址"_gbk, ""},
      {path_, "", u8"网址"_gbk, ""},
      {path_, " \t\x01", u8"网址"_gbk, ""},
      {path_, "abc", "", ""},
      {"", "abc", u8"网址"_gbk, ""},
      {"\x01 ", "abc", u8"网址"_gbk, ""},
      {dir_ / "missing", "abc", u8"网址"_gbk, ""},
      {dir_.path(), "abc", u8"网址"_gbk, ""},
  };
  // clang-format on
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.path + " / " + p.title + " / " + p.key);
    EXPECT_EQ(ReadValue(p.path, p.title, p.key), p.value);
  }
}

TEST_F(RecordStore, LongValuesAndRemarksComeBackWhole) {
  const std::string long_value(20000, 'x');
  ASSERT_TRUE(WriteValue(path_, "a", u8"备注信息"_gbk, long_value));
  EXPECT_EQ(ReadValue(path_, "a", u8"备注信息"_gbk), long_value);
  ASSERT_TRUE(WriteValue(path_, "a", u8"备注信息"_gbk, "line one\\r\\nline two"));
  EXPECT_EQ(ReadValue(path_, "a", u8"备注信息"_gbk), "line one\\r\\nline two");
}

TEST_F(RecordStore, DeleteEntryRemovesOnlyThatSection) {
  for (const char* title : {"a", "b", "c"})
    ASSERT_TRUE(WriteEntry(path_, title, SampleValues(title)));
  ASSERT_TRUE(DeleteEntry(path_, "B"));
  EXPECT_EQ(ListTitles(path_), (Titles{"a", "c"}));
  EXPECT_EQ(ReadFileBytes(path_),
            SectionBytes("a", SampleValues("a")) + SectionBytes("c", SampleValues("c")));
  ASSERT_TRUE(DeleteEntry(path_, "a"));
  ASSERT_TRUE(DeleteEntry(path_, "c"));
  EXPECT_EQ(FileSizeOf(path_), 0);  // the file stays, without sections
}

TEST_F(RecordStore, DeletingNothingIsNoSuccess) {
  ASSERT_TRUE(WriteValue(path_, "a", u8"网址"_gbk, "x"));
  const std::string before = ReadFileBytes(path_);
  EXPECT_FALSE(DeleteEntry(path_, "b"));
  EXPECT_FALSE(DeleteEntry(path_, ""));
  EXPECT_EQ(ReadFileBytes(path_), before);
  EXPECT_FALSE(DeleteEntry(dir_ / "missing", "a"));
  EXPECT_EQ(FileSizeOf(dir_ / "missing"), -1);  // not created
}

TEST_F(RecordStore, FailedWritesLeaveTheFileAsItWas) {
  ASSERT_TRUE(WriteValue(path_, "a", u8"网址"_gbk, "x"));
  const std::string before = ReadFileBytes(path_);
  EXPECT_FALSE(WriteValue(path_, "a", u8"网址"_gbk, "two\r\nlines"));
  EXPECT_FALSE(WriteValue(path_, "a\n[evil]", u8"网址"_gbk, "x"));
  EXPECT_FALSE(WriteValue(path_, "a", u8"网\n址"_gbk, "x"));
  EntryValues broken = SampleValues("v");
  broken[10] = "remarks\nwith a real line break";
  EXPECT_FALSE(WriteEntry(path_, "a", broken));
  EXPECT_EQ(ReadFileBytes(path_), before);

  testing::MakeReadOnly(path_);  // refused even for root
  EXPECT_FALSE(WriteValue(path_, "a", u8"网址"_gbk, "y"));
  EXPECT_FALSE(WriteEntry(path_, "a", SampleValues("v")));
  EXPECT_FALSE(DeleteEntry(path_, "a"));
  EXPECT_EQ(ReadFileBytes(path_), before);
  EXPECT_EQ(ReadValue(path_, "a", u8"网址"_gbk), "x");

  EXPECT_FALSE(WriteValue(dir_ / "missing/RegInfo.dat", "a", u8"网址"_gbk, "x"));
  EXPECT_FALSE(WriteEntry(dir_ / "missing/RegInfo.dat", "a", SampleValues("v")));
  EXPECT_FALSE(WriteValue(dir_.path(), "a", u8"网址"_gbk, "x"));
}

// A UTF-16 file reads as its text, but no write touches it: what we would
// write in GBK the platform's writer would not see.
TEST_F(RecordStore, Utf16FileIsReadButNeverWritten) {
  const std::string before = ReadFileBytes(StoreFixture("utf16_le.ini"));
  ASSERT_TRUE(WriteFileBytes(path_, before));
  EXPECT_EQ(ListTitles(path_), (Titles{u8"甲"_gbk, u8"乙"_gbk}));
  EXPECT_EQ(ReadValue(path_, u8"甲"_gbk, u8"网址"_gbk), "1");
  EXPECT_FALSE(WriteValue(path_, u8"甲"_gbk, u8"网址"_gbk, "x"));
  EXPECT_FALSE(WriteValue(path_, u8"丙"_gbk, u8"网址"_gbk, "x"));
  EXPECT_FALSE(WriteEntry(path_, u8"丙"_gbk, SampleValues("v")));
  EXPECT_FALSE(DeleteEntry(path_, u8"甲"_gbk));
  EXPECT_EQ(ReadFileBytes(path_), before);
}

// Every call sees the file as it is on disk, even when another program
// rewrites it in place to the same size within the same clock tick.
TEST_F(RecordStore, EveryCallSeesTheFileAsItIsNow) {
  ASSERT_TRUE(WriteValue(path_, "a", u8"网址"_gbk, "0"));
  ASSERT_EQ(ReadValue(path_, "a", u8"网址"_gbk), "0");
  for (const char digit : std::string("123456789")) {
    std::string bytes = ReadFileBytes(path_);
    bytes[bytes.find('=') + 1] = digit;
    OverwriteInPlace(path_, bytes);
    EXPECT_EQ(ReadValue(path_, "a", u8"网址"_gbk), std::string(1, digit));
  }
  ASSERT_TRUE(WriteFileBytes(path_, u8"[b]\r\n网址=9\r\n"_gbk));  // replaced by another file
  EXPECT_EQ(ListTitles(path_), Titles{"b"});
  ASSERT_EQ(unlink(path_.c_str()), 0);
  EXPECT_EQ(ListTitles(path_), Titles{});
  EXPECT_EQ(ReadValue(path_, "b", u8"网址"_gbk), "");
}

// Files as other writers and damage leave them; each must list its titles
// and give the probed value.
TEST(RecordStoreFixtures, ReadsFilesOfEveryShape) {
  struct Fixture {
    const char* file;
    Titles titles;
    std::string title, key, value;
  };
  // clang-format off
  const Fixture fixtures[] = {
      {"two_entries.ini", {u8"甲站"_gbk, u8"乙站"_gbk}, u8"乙站"_gbk, u8"备注信息"_gbk, u8"第一行\\r\\n第二行"_gbk},
      {"lf_only.ini", {"b", "a"}, "a", "k", "2"},
      {"cr_only.ini", {"b", "a"}, "a", "k", "2"},
      {"no_final_line_end.ini", {"b", "a"}, "a", "k", "2"},
      {"blank_lines.ini", {"b", "a"}, "a", "k", "2"},
      {"byte_order_mark.ini", {"b", "a"}, "b", "k", "1"},
      {"empty_header.ini", {"b", "a"}, "b", "k", "1"},
      {"duplicates.ini", {"b", "a", "B"}, "B", "k", "1"},
      {"comments.ini", {"b", "a"}, "b", "k", "1"},
      {"gbk_trail_bytes.ini", {"\x81\x5b", "\x81\x5c", "\x81\x5d"}, "\x81\x5c", "k", "2"},
      {"invalid_bytes.ini", {"b\xff", "a"}, "b\xff", "k", std::string("1\0\xff", 3)},
      {"gbk_brackets.ini", {"a", "\x80" "A"}, "a", "m", "3"},
      {"gbk_brackets.ini", {"a", "\x80" "A"}, "\x80" "a", "k", "4"},
      {"utf16_le.ini", {u8"甲"_gbk, u8"乙"_gbk}, u8"乙"_gbk, u8"网址"_gbk, "2"},
      {"utf16_be.ini", {u8"甲"_gbk, u8"乙"_gbk}, u8"乙"_gbk, u8"网址"_gbk, "2"},
  };
  // clang-format on
  for (const Fixture& f : fixtures) {
    SCOPED_TRACE(f.file);
    const std::string path = StoreFixture(f.file);
    ASSERT_GT(FileSizeOf(path), 0);
    EXPECT_EQ(ListTitles(path), f.titles);
    EXPECT_EQ(ReadValue(path, f.title, f.key), f.value);
  }
}

}  // namespace
}  // namespace molvane
