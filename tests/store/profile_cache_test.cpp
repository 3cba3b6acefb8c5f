#include "store/profile_cache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace molvane {
namespace {

constexpr std::int64_t kMillisecondNs = 1'000'000;
constexpr std::int64_t kLastChangeNs = 1'700'000'000'500'000'000;  // not a whole second

// A file as the cache sees it: a stamp, a clock and bytes, all set by the
// test. `during_read` runs after the bytes are taken, as a writer that
// strikes while the file is being read.
struct FakeFile {
  FileStamp stamp{1, 2, 0, kLastChangeNs, kLastChangeNs};
  std::string bytes;
  std::int64_t now_ns = kLastChangeNs;
  int reads = 0;
  std::function<void(FakeFile&)> during_read;

  void Write(std::string content) {
    bytes = std::move(content);
    stamp.size = static_cast<std::int64_t>(bytes.size());
  }

  [[nodiscard]] ProfileSources Sources() {
    return {[this](std::string_view) { return std::optional<FileStamp>(stamp); },
            [this] { return now_ns; },
            [this](std::string_view, std::string& taken) {
              ++reads;
              taken = bytes;
              if (during_read) during_read(*this);
            }};
  }
};

std::string ValueOf(const std::shared_ptr<const ProfileDocument>& document) {
  if (!document) return "<no document>";
  return std::string(document->Value("a", "k").value_or("<none>"));
}

// A rewrite to the same size within one tick of the stamp's clock keeps the
// stamp: until a tick has passed, the stamp proves nothing and the bytes are
// compared.
TEST(LoadProfile, ARewriteWithinOneClockTickIsSeen) {
  FakeFile file;
  file.Write("[a]\r\nk=1\r\n");
  file.now_ns = kLastChangeNs + kMillisecondNs;
  const auto sources = file.Sources();
  EXPECT_EQ(ValueOf(LoadProfile("/fake/tick", sources)), "1");

  file.Write("[a]\r\nk=2\r\n");  // same size, same stamp
  EXPECT_EQ(ValueOf(LoadProfile("/fake/tick", sources)), "2");

  // A tick later the stamp alone tells, and the file is not read again.
  file.now_ns = kLastChangeNs + 1000 * kMillisecondNs;
  EXPECT_EQ(ValueOf(LoadProfile("/fake/tick", sources)), "2");
  const int reads = file.reads;
  EXPECT_EQ(ValueOf(LoadProfile("/fake/tick", sources)), "2");
  EXPECT_EQ(file.reads, reads);
}

// A file system that keeps whole seconds may stamp two changes up to two
// seconds apart alike; one and a half seconds after the last change the
// stamp still proves nothing.
TEST(LoadProfile, AWholeSecondStampIsTrustedOnlyTwoSecondsOn) {
  constexpr std::int64_t kWholeSecondNs = 1'700'000'000'000'000'000;
  FakeFile file;
  file.stamp.modified_ns = file.stamp.changed_ns = kWholeSecondNs;
  file.Write("[a]\r\nk=1\r\n");
  file.now_ns = kWholeSecondNs + 1500 * kMillisecondNs;
  const auto sources = file.Sources();
  EXPECT_EQ(ValueOf(LoadProfile("/fake/seconds", sources)), "1");
  file.Write("[a]\r\nk=2\r\n");  // same size, same stamp
  EXPECT_EQ(ValueOf(LoadProfile("/fake/seconds", sources)), "2");
}

// A status change (a rename into place keeps the modification time of the
// bytes it brings) counts as a change as much as a write.
TEST(LoadProfile, ARecentStatusChangeKeepsTheStampUntrusted) {
  FakeFile file;
  file.stamp.modified_ns = kLastChangeNs - 60'000 * kMillisecondNs;
  file.Write("[a]\r\nk=1\r\n");
  file.now_ns = kLastChangeNs + kMillisecondNs;
  const auto sources = file.Sources();
  EXPECT_EQ(ValueOf(LoadProfile("/fake/status", sources)), "1");
  file.Write("[a]\r\nk=2\r\n");  // same size, same stamp
  EXPECT_EQ(ValueOf(LoadProfile("/fake/status", sources)), "2");
}

TEST(LoadProfile, AFileThatChangesWhileReadIsReadAgain) {
  FakeFile file;
  file.Write("[a]\r\nk=1\r\n");
  file.during_read = [](FakeFile& f) {
    f.during_read = nullptr;
    f.Write("[a]\r\nk=2\r\n");
    f.stamp.modified_ns += kMillisecondNs;
  };
  EXPECT_EQ(ValueOf(LoadProfile("/fake/changing", file.Sources())), "2");
  EXPECT_EQ(file.reads, 2);
}

TEST(LoadProfile, AFileThatNeverHoldsStillGivesNoDocument) {
  FakeFile file;
  file.Write("[a]\r\nk=1\r\n");
  file.during_read = [](FakeFile& f) { f.stamp.modified_ns += kMillisecondNs; };
  EXPECT_EQ(LoadProfile("/fake/restless", file.Sources()), nullptr);
  EXPECT_EQ(file.reads, 3);
}

// Bytes of another size than the stamp's were not read whole: no write may
// replace the file on the strength of them.
TEST(LoadProfile, BytesOfAnotherSizeThanTheStampsGiveNoDocument) {
  FakeFile file;
  file.Write("[a]\r\nk=1\r\n");
  file.stamp.size += 1;
  EXPECT_EQ(LoadProfile("/fake/short", file.Sources()), nullptr);
}

// A document that the cache lets go serves, with its memory, for the next
// one, but only once nobody else holds it.
TEST(LoadProfile, AReplacedDocumentKeepsItsBytesWhileItIsHeld) {
  const std::string padding(100, ' ');  // beyond what a string holds in itself
  FakeFile file;
  file.Write("[a]\r\nk=1\r\n" + padding);
  const auto sources = file.Sources();
  const auto held = LoadProfile("/fake/held", sources);
  file.Write("[a]\r\nk=2\r\n" + padding);
  EXPECT_EQ(ValueOf(LoadProfile("/fake/held", sources)), "2");
  EXPECT_EQ(ValueOf(held), "1");

  for (int kept = 0; kept < 2; ++kept) static_cast<void>(TakeBlock());
  file.Write("[a]\r\nk=3\r\n" + padding);
  EXPECT_EQ(ValueOf(LoadProfile("/fake/held", sources)), "3");
  file.Write("[a]\r\nk=4\r\n" + padding);
  EXPECT_EQ(ValueOf(LoadProfile("/fake/held", sources)), "4");  // made in the document of "2"
  EXPECT_GE(TakeBlock().capacity(), file.bytes.size());       // whose bytes' block came back
  EXPECT_EQ(ValueOf(held), "1");
}

TEST(LoadProfile, NoFileGivesAnEmptyDocument) {
  ProfileSources none{[](std::string_view) { return std::optional<FileStamp>(); },
                      [] { return std::int64_t{0}; },
                      [](std::string_view, std::string& bytes) { bytes = "[a]\r\nk=1\r\n"; }};
  const auto document = LoadProfile("/fake/none", none);
  ASSERT_NE(document, nullptr);
  EXPECT_TRUE(document->SectionNames().empty());
}

}  // namespace
}  // namespace molvane
