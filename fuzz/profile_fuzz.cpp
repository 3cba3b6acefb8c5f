// Feeds arbitrary bytes to the profile reader, then writes into and deletes
// from what it parsed, and checks that what was written reads back and that
// nothing else moved.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_input.h"
#include "store/profile_document.h"

namespace molvane {
namespace {

using fuzz::Require;

// Caps how many sections OtherValues and the read loop below visit, so a document with thousands
// of sections costs at most 64 lookups per pass.
constexpr std::size_t kNamesChecked = 64;

bool HoldsLineBreak(const std::string& text) {
  return text.find_first_of("\r\n") != std::string::npos;
}

// Whether the document has a section that `name` finds.
bool HasSection(const std::vector<std::string>& names, const std::string& name) {
  // Matching uses profile::SameName, not ==, so any name that function treats as the same counts
  // as the section `name` finds.
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& other) { return profile::SameName(other, name); });
}

// Values under `key` in every listed section other than `section`.
std::vector<std::optional<std::string_view>> OtherValues(const ProfileDocument& document,
                                                         const std::vector<std::string>& names,
                                                         const std::string& section,
                                                         const std::string& key) {
  std::vector<std::optional<std::string_view>> values;
  // The two vectors compared in CheckWrite line up only because the first names keep their order,
  // which CheckWrite checks just before comparing them.
  for (std::size_t i = 0; i < std::min(names.size(), kNamesChecked); ++i) {
    if (!profile::SameName(names[i], section)) values.push_back(document.Value(names[i], key));
  }
  return values;
}

// The document of a change, reset like the document before it, is the one
// a parse from scratch makes.
void RequireReindexedLike(const ProfileDocument& before, const ProfileDocument& after) {
  // Starting from a document with a section of its own means a ResetLike that kept anything of it
  // would fail the comparison with `after`.
  ProfileDocument reindexed("[stale]\r\n");
  static_cast<void>(reindexed.ResetLike(after.Bytes(), before));
  Require(reindexed == after, "a document reset like the one before differs from a fresh parse");
}

void CheckWrite(const ProfileDocument& document, const std::vector<std::string>& names,
                const std::string& section, const std::string& key, const std::string& value) {
  const ProfileSetting setting{key, value};
  // A refused write, an empty optional, ends the check; the one setting is passed as a one-element
  // span over its address.
  const auto written = document.WithSettings(section, {&setting, 1});
  if (!written) return;
  Require(!HoldsLineBreak(section) && !HoldsLineBreak(key) && !HoldsLineBreak(value),
          "a setting with a line break was written");

  const ProfileDocument after(*written);
  // The incremental rebuild from the old document and a fresh parse of the new bytes must give
  // equal documents.
  RequireReindexedLike(document, after);
  Require(after.Value(section, key) == value, "a written value does not read back");
  std::vector<std::string> expected_names = names;
  // A write to a section that SameName finds nowhere appends it at the end; a write to an existing
  // one leaves the names as they were.
  if (!HasSection(names, section)) expected_names.push_back(section);
  Require(after.SectionNames() == expected_names, "writing changed the section names");
  // Values are compared as optionals, so a key missing from another section must stay missing.
  Require(OtherValues(after, names, section, key) == OtherValues(document, names, section, key),
          "writing changed another section");
  // Writing the same value again changes nothing.
  Require(after.WithSettings(section, {&setting, 1}) == *written,
          "writing the same value again changed the text");
}

void CheckDelete(const ProfileDocument& document, const std::vector<std::string>& names,
                 const std::string& section) {
  const auto remaining = document.WithoutSection(section);
  // WithoutSection must succeed exactly when some name matches by SameName.
  Require(remaining.has_value() == HasSection(names, section), "deleting found the wrong sections");
  if (!remaining) return;
  std::vector<std::string> expected_names = names;
  // find_if cannot return end here, as the line above proved a match; only the first match is
  // erased, so with two sections named "A" the second must survive.
  expected_names.erase(
      std::find_if(expected_names.begin(), expected_names.end(),
                   [&](const std::string& n) { return profile::SameName(n, section); }));
  const ProfileDocument after(*remaining);
  RequireReindexedLike(document, after);
  Require(after.SectionNames() == expected_names, "deleting changed other section names");
}

}  // namespace
}  // namespace molvane

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  // The section, key and value come from the front, at most 64, 16 and 64 bytes, and all the rest
  // becomes the document.
  const std::string section = input.ConsumeRandomLengthString(64);
  const std::string key = input.ConsumeRandomLengthString(16);
  const std::string value = input.ConsumeRandomLengthString(64);
  const molvane::ProfileDocument document(input.ConsumeRemainingBytesAsString());

  const std::vector<std::string> names = document.SectionNames();
  for (std::size_t i = 0; i < std::min(names.size(), molvane::kNamesChecked); ++i) {
    // Only exercises Value on every checked section; the results are dropped.
    static_cast<void>(document.Value(names[i], key));
  }
  // Both checks start from the same unparsed-again document, so the delete sees the names as first
  // parsed.
  molvane::CheckWrite(document, names, section, key, value);
  molvane::CheckDelete(document, names, section);
  return 0;
}
