// Our record store against the system's own profile functions: each case
// runs its operations once through the store and once through the system,
// and each file that results is read by both. Where they may differ is
// written down row by row, with the reason our engine keeps the data whole.

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_services.h"
#include "store/record_store.h"
#include "store/utf16_file.h"
#include "text/gbk_literal.h"

namespace molvane {
namespace {

using testing::Utf16File;

constexpr DWORD kBufferSize = 1 << 20;  // no read in the table comes near it

// A write of one value, or (with `remove` set) the removal of a whole section.
struct Operation {
  std::string section;
  std::string key;
  std::string value;
  bool remove = false;
};

Operation Write(std::string section, std::string key, std::string value) {
  return {std::move(section), std::move(key), std::move(value)};
}

Operation Delete(std::string section) { return {std::move(section), {}, {}, true}; }

struct Probe {
  std::string section;
  std::string key;
};

// Everything a reader makes of a file: whether it is there, the section
// names in order, and the value of each probe.
struct View {
  bool exists = false;
  std::vector<std::string> names;
  std::vector<std::string> values;

  friend bool operator==(const View&, const View&) = default;
  friend void PrintTo(const View& view, std::ostream* out) {
    *out << (view.exists ? "file" : "no file") << ", names " << ::testing::PrintToString(view.names)
         << ", values " << ::testing::PrintToString(view.values);
  }
};

// The three comparisons that must hold where no difference is named.
struct Differences {
  bool platform_reads_our_file = false;  // the system reads our store's file otherwise
  bool we_read_platform_file = false;    // our store reads the system's file otherwise
  bool writers = false;                  // the two files mean different things
};

struct Case {
  const char* name;
  std::optional<std::string> file;  // the bytes before the operations; nullopt: no file
  std::vector<Operation> operations;
  std::vector<Probe> probes;
  const char* why = nullptr;  // where a difference is expected: why it is intended
  Differences differences{};
};

void ApplyOurs(const std::string& path, const Operation& op) {
  // Refusals and "nothing to delete" are answers in their own right; what
  // the file then says is what the views compare.
  static_cast<void>(op.remove ? DeleteEntry(path, op.section)
                              : WriteValue(path, op.section, op.key, op.value));
}

void ApplyPlatform(const std::string& path, const Operation& op) {
  static_cast<void>(
      WritePrivateProfileStringA(op.section.c_str(), op.remove ? nullptr : op.key.c_str(),
                                 op.remove ? nullptr : op.value.c_str(), path.c_str()));
}

View ReadOurs(const std::string& path, const std::vector<Probe>& probes) {
  View view{FileSizeOf(path) >= 0, ListTitles(path), {}};
  for (const Probe& probe : probes) {
    view.values.push_back(ReadValue(path, probe.section, probe.key));
  }
  return view;
}

View ReadPlatform(const std::string& path, const std::vector<Probe>& probes) {
  View view;
  view.exists = GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
  std::string buffer(kBufferSize, '\0');
  const DWORD size = GetPrivateProfileSectionNamesA(buffer.data(), kBufferSize, path.c_str());
  for (std::size_t at = 0; at < size;) {
    const std::size_t end = std::min<std::size_t>(buffer.find('\0', at), size);
    view.names.push_back(buffer.substr(at, end - at));
    at = end + 1;
  }
  for (const Probe& probe : probes) {
    const DWORD length = GetPrivateProfileStringA(probe.section.c_str(), probe.key.c_str(), "",
                                                  buffer.data(), kBufferSize, path.c_str());
    view.values.push_back(buffer.substr(0, length));
  }
  return view;
}

void PutFile(const std::filesystem::path& path, const std::optional<std::string>& bytes) {
  if (!bytes) return;
  std::ofstream(path, std::ios::binary) << *bytes;
}

const Probe kAk{"a", "k"};
const std::string kUtf8File = "\xEF\xBB\xBF[a]\r\nk=1\r\n[\xE4\xB8\xAD]\r\nk=\xE6\x96\x87\r\n";

// clang-format off
const Case kCases[] = {
    // The file, its order and its layout.
    {"first write creates the file", std::nullopt, {Write("t", "k", "v")}, {{"t", "k"}}},
    {"sections list in the order they were appended", std::nullopt,
     {Write("b", "k", "1"), Write("a", "k", "2"), Write("c", "k", "3")}, {kAk, {"c", "k"}}},
    {"value replaced in place", "[a]\r\nx=1\r\nk=old\r\ny=2\r\n", {Write("a", "k", "new")},
     {kAk, {"a", "x"}, {"a", "y"}}},
    {"new key after comments and blank lines", "[a]\r\nx=1\r\n; note\r\n\r\n[b]\r\ny=2\r\n",
     {Write("a", "k", "v")}, {kAk, {"a", "x"}, {"b", "y"}}},
    {"line ends LF, CR and none", "[a]\nk=1\n[b]\rk=2\r[c]\r\nk=3",
     {Write("b", "j", "4"), Write("c", "j", "5")}, {kAk, {"b", "k"}, {"b", "j"}, {"c", "j"}}},
    {"blank lines and blanks around keys", "\r\n[a]\r\n\r\n  k  =v\r\n\r\n",
     {Write("a", "j", "1")}, {kAk, {"a", "j"}}},
    {"keys before the first header", "k=0\r\n[a]\r\nk=1\r\n", {Write("a", "j", "2")},
     {kAk, {"a", "j"}}},
    {"empty value", "[a]\r\nk=1\r\n", {Write("a", "k", ""), Write("a", "j", "")},
     {kAk, {"a", "j"}}},
    {"value special characters", std::nullopt,
     {Write("a", "k", "=;#[]\\r\\n\\"), Write("a", "j", "[sec] ; tail")}, {kAk, {"a", "j"}}},
    {"long value comes back whole", std::nullopt, {Write("a", "k", std::string(20000, 'v'))},
     {kAk}},
    // Delete.
    {"delete the middle section with its comments", "[a]\r\nk=1\r\n[b]\r\nk=2\r\n; c\r\nfoo\r\n\r\n[c]\r\nk=3\r\n",
     {Delete("B")}, {kAk, {"b", "k"}, {"c", "k"}}},
    {"delete the only section leaves an empty file", "[a]\r\nk=1\r\n", {Delete("a")}, {kAk}},
    {"delete a missing section", "[a]\r\nk=1\r\n", {Delete("x")}, {kAk}},
    {"delete on a missing file creates nothing", std::nullopt, {Delete("a")}, {kAk}},
    // Case and names.
    {"ASCII case folds, first spelling kept", "[Abc]\r\nKey=1\r\n", {Write("aBC", "KEY", "2")},
     {{"abc", "key"}, {"ABC", "Key"}}},
    {"non-ASCII letters do not fold", std::nullopt,
     {Write(u8"ＡＢＣ"_gbk, "k", "1"), Write(u8"ａｂｃ"_gbk, "k", "2"), Write(u8"Α"_gbk, u8"Д"_gbk, "3"), Write(u8"α"_gbk, u8"д"_gbk, "4")},
     {{u8"ＡＢＣ"_gbk, "k"}, {u8"ａｂｃ"_gbk, "k"}, {u8"Α"_gbk, u8"Д"_gbk}, {u8"α"_gbk, u8"д"_gbk}, {u8"Α"_gbk, u8"д"_gbk}}},
    {"text after the header and ] in names", "[a] ; c\r\nk=1\r\n[b]xyz\r\nk=2\r\n[e]]\r\nk=3\r\n",
     {Write("e]", "j", "4")}, {kAk, {"b", "k"}, {"e]", "k"}, {"e]", "j"}}},
    {"[ without ] is a line of the section before", "[a]\r\n[c\r\nk=1\r\n",
     {Write("a", "j", "2")}, {kAk, {"c", "k"}, {"[c", "k"}, {"a", "j"}}},
    {"text before [ makes no header", u8"中[a]\r\nk=1\r\n"_gbk, {}, {kAk}},
    {"line without = becomes the key line", "[a]\r\nfoo\r\nx=1\r\n", {Write("a", "foo", "now")},
     {{"a", "foo"}, {"a", "x"}}},
    {"comment lines read as keys, # lines are keys", "[a]\r\n;c1=x\r\n#c2=y\r\n",
     {Write("a", "k", "1")}, {{"a", ";c1"}, {"a", "#c2"}, kAk}},
    {"duplicate sections: the first is used", "[a]\r\nk=1\r\n[b]\r\n[A]\r\nj=2\r\n",
     {Write("a", "j", "3")}, {kAk, {"a", "j"}, {"b", "j"}}},
    {"duplicate keys: the first is used", "[a]\r\nk=1\r\nK=2\r\n",
     {Write("a", "k", "3")}, {kAk}},
    {"delete the first of duplicate sections", "[a]\r\nk=1\r\n[A]\r\nk=2\r\n", {Delete("a")},
     {kAk}},
    // GBK.
    {"GBK names and values", std::nullopt, {Write(u8"中文标题"_gbk, u8"网址"_gbk, u8"值"_gbk), Write(u8"乙"_gbk, u8"备注信息"_gbk, u8"第一行\\r\\n第二行"_gbk)},
     {{u8"中文标题"_gbk, u8"网址"_gbk}, {u8"乙"_gbk, u8"备注信息"_gbk}}},
    {"trail bytes 5B 5C 5D in titles", std::nullopt,
     {Write("\x81\x5b", "k", "1"), Write("\x81\x5c", "k", "2"), Write("\x81\x5d", "k", "3"),
      Write("x\x81\x5d]", "k", "4")},
     {{"\x81\x5b", "k"}, {"\x81\x5c", "k"}, {"\x81\x5d", "k"}, {"x\x81\x5d]", "k"}}},
    {"trail 5D after the last ] is no bracket", "[a] ;\x81\x5d\r\nk=1\r\n",
     {Write("a", "j", "2")}, {kAk, {"a", "j"}}},
    {"[ and a trail 5D but no ]", "[a]\r\nk=1\r\n[b\x81\x5d\r\nj=2\r\n",
     {Write("a", "m", "3")}, {{"a", "j"}, {"b\x81", "j"}, {"a", "m"}}},
    {"0x80 is a character of its own", std::nullopt,
     {Write("\x80" "a", "k", "1"), Write("\x80" "A", "k", "2")}, {{"\x80" "a", "k"}}},
    {"0xFF in a title", std::nullopt, {Write("a\xff", "k", "1")}, {{"a\xff", "k"}}},
    {"names with [ ] = ; and blanks around keys", std::nullopt,
     {Write("[x", "k", "1"), Write("x]", "k", "2"), Write("a=b", " k ", "3"), Write(";c", ";k", "4")},
     {{"[x", "k"}, {"x]", "k"}, {"a=b", "k"}, {" a=b\t", "k"}, {";c", ";k"}}},
    {"UTF-16 file read as its text", Utf16File(u"[甲]\r\n网址=1\r\n[乙]\r\n网址=2\r\n", false), {},
     {{u8"乙"_gbk, u8"网址"_gbk}}},
    {"UTF-16 big-endian file read as its text", Utf16File(u"[甲]\r\n网址=1\r\n", true), {},
     {{u8"甲"_gbk, u8"网址"_gbk}}},
    {"UTF-8 byte order mark with ASCII text", "\xEF\xBB\xBF[a]\r\nk=1\r\n",
     {Write("a", "j", "2"), Write("b", "k", "3")}, {kAk, {"a", "j"}, {"b", "k"}}},

    {"a write after a lone lead byte at the end", "[b]\r\nk=xy\x81",
     {Write("c", "k", "3"), Write("b", "j", "4")}, {{"c", "k"}, {"b", "j"}}},
    {"a write after a lone lead byte before the last LF", "[b]\nk=xy\x81\n",
     {Write("c", "k", "3"), Write("b", "j", "4")}, {{"c", "k"}, {"b", "j"}}},

    // Where our engine keeps data whole on purpose.
    {"values keep their blanks and quotes", std::nullopt,
     {Write("a", "k", "  v  "), Write("a", "q", "\"quoted\""), Write("a", "s", "'pw'")},
     {kAk, {"a", "q"}, {"a", "s"}},
     "values are written and read byte for byte; the system trims blanks and strips quotes",
     {true, true, true}},
    {"titles keep their blanks", std::nullopt, {Write("  a b  ", "k", "1")}, {{"a b", "k"}},
     "a new header holds the title exactly as given, so it lists back unchanged; the system "
     "drops the leading blanks on write and trims names on read",
     {true, true, true}},
    {"line breaks are refused", "[a]\r\nk=1\r\n", {Write("a", "k", "v\r\n[evil]\r\nx=1")},
     {kAk, {"evil", "x"}},
     "a value holding CR or LF is refused with the file unchanged; the system writes it raw "
     "and the line break injects a section",
     {false, false, true}},
    {"an empty header and its keys stay where they are", "[a]\r\nk=1\r\n[]\r\nm=2\r\n[b]\r\nj=3\r\n",
     {Write("b", "j", "4")}, {kAk, {"a", "m"}, {"b", "j"}},
     "our write leaves the [] header and its keys in place; the system drops the header on "
     "its next write and its keys join the section before",
     {false, false, true}},
    {"a title ending in a lone lead byte is refused", "[a]\r\nk=1\r\n",
     {Write("a\x81", "j", "2"), Write("b\x81", "k", "3")}, {{"a", "j"}, {"b", "k"}},
     "the system drops the lone lead byte and writes into another section; our write is "
     "refused, since [a\\x81] would be no header to the system",
     {false, false, true}},
    {"a key or value ending in a lone lead byte is refused", "[a]\r\nk=1\r\n",
     {Write("a", "j\x81", "2"), Write("a", "m", "xy\x81")}, {{"a", "j"}, {"a", "m"}},
     "the system drops the lone lead byte; our write is refused, since the byte would take "
     "the '=' or the line end into its character",
     {false, false, true}},
    {"invalid GBK bytes pass through", std::nullopt, {Write("a", "k", "x\x81 y")}, {kAk},
     "bytes pass through unchanged; the system converts the lead byte and the byte after it "
     "to '?' when it writes and when it reads",
     {true, false, true}},
    {"a UTF-16 file is never written", Utf16File(u"[甲]\r\n网址=1\r\n", false),
     {Write(u8"甲"_gbk, u8"网址"_gbk, "2"), Write(u8"乙"_gbk, u8"网址"_gbk, "3"), Delete(u8"甲"_gbk)},
     {{u8"甲"_gbk, u8"网址"_gbk}, {u8"乙"_gbk, u8"网址"_gbk}},
     "our writes to a UTF-16 file are refused with the file unchanged, as GBK bytes would "
     "mean nothing in it; the system writes UTF-16",
     {false, false, true}},
    {"a lone lead byte before a line end in a hand-made file",
     "[a]\r\nk=xy\x81\r\n[b]\nk=xy\x81\nj=1\n", {}, {kAk, {"b", "k"}, {"b", "j"}},
     "bytes pass through unchanged: the lone lead byte stays in the value (with the LF "
     "after it, which ends no line), where the system reads one '?'; the lines split the "
     "same",
     {true, true, false}},
    {"a character beyond GBK in a UTF-16 file", Utf16File(u"[a]\r\nk=\u00e9\U0001F600\r\n", false),
     {}, {kAk},
     "our engine reads a UTF-16 file through the GB18030 codec, which keeps every character; "
     "the system gives '?' for what GBK lacks",
     {true, true, false}},
    {"an empty title is no entry", "[a]\r\nk=1\r\n", {Write("", "k", "2")}, {{"", "k"}, kAk},
     "the store reads nothing for an empty title without asking the file and refuses to "
     "write one; the system writes and reads keys above the first header",
     {false, true, false}},
    {"keys that would not read back are refused", "[a]\r\nk=1\r\n",
     {Write("a", "j=x", "2"), Write("a", " [h]", "3")}, {{"a", "j"}, {"h", "j"}, {"a", "[h]"}},
     "a key holding '=' or starting with '[' is refused with the file unchanged; the system "
     "writes it and it reads back as another key or as a header",
     {false, false, true}},
    // [a] k=1 [中] k=文 in UTF-8: the last byte of 中 is no GBK lead byte of the ']'.
    {"a UTF-8 file is not converted, a write lands in its own entry", kUtf8File,
     {Write("a", "k2", "2")}, {kAk, {"a", "k2"}, {u8"中"_gbk, "k"}, {"\xE4\xB8\xAD", "k"}},
     "after a UTF-8 byte order mark the bytes are taken as they are, with ']', '=' and line "
     "ends found as single bytes, so the entries and where a write lands are the same; the "
     "system reads the file as UTF-8 and gives GBK",
     {true, true, false}},
    {"a UTF-8 file is not converted, a delete takes its own entry", kUtf8File,
     {Delete("a")}, {kAk, {u8"中"_gbk, "k"}, {"\xE4\xB8\xAD", "k"}},
     "after a UTF-8 byte order mark the bytes are taken as they are; the system reads the "
     "file as UTF-8 and gives GBK",
     {true, true, false}},
};
// clang-format on

class ProfilePlatform : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // An ASCII path (Wine's temporary folder), the same text for our store,
  // which takes UTF-8, and for the system's ANSI functions.
  const std::filesystem::path dir_ = std::filesystem::temp_directory_path() /
                                     ("molvane-profile-" + std::to_string(GetCurrentProcessId()));
};

TEST_F(ProfilePlatform, BothReadEveryFileTheSameExceptWhereNamed) {
  ASSERT_EQ(GetACP(), 936u) << "the comparison needs the Chinese ANSI code page";
  int number = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string ours = (dir_ / ("ours" + std::to_string(number) + ".ini")).string();
    const std::string platform = (dir_ / ("platform" + std::to_string(number) + ".ini")).string();
    ++number;
    PutFile(ours, c.file);
    PutFile(platform, c.file);
    for (const Operation& op : c.operations) {
      ApplyOurs(ours, op);
      ApplyPlatform(platform, op);
    }
    const View ours_by_us = ReadOurs(ours, c.probes);
    const View ours_by_platform = ReadPlatform(ours, c.probes);
    const View platform_by_us = ReadOurs(platform, c.probes);
    const View platform_by_platform = ReadPlatform(platform, c.probes);

    const auto check = [&](bool differ, const View& a, const View& b, const char* what) {
      if (differ) {
        EXPECT_NE(a, b) << what << ": the named difference is gone (" << c.why << ")";
      } else {
        EXPECT_EQ(a, b) << what;
      }
    };
    check(c.differences.platform_reads_our_file, ours_by_us, ours_by_platform,
          "our file, read by us and by the system");
    check(c.differences.we_read_platform_file, platform_by_us, platform_by_platform,
          "the system's file, read by us and by the system");
    check(c.differences.writers, ours_by_us, platform_by_us,
          "our file and the system's file, both read by us");
  }
}

}  // namespace
}  // namespace molvane
