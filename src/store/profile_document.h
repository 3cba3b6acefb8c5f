#pragma once
// A profile (INI) file held as its bytes plus a small index of its sections.
// Changes are made by producing new bytes in which only the lines that
// change differ; every other byte stays as it was, so comments, blank lines,
// odd line ends and bytes that are not valid text all survive.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/profile_lines.h"

namespace molvane {

// One key and the value to write under it.
struct ProfileSetting {
  std::string_view key;
  std::string_view value;
};

// Sections and keys are found by name ignoring ASCII case and blanks at both
// ends; where a name occurs twice, the first occurrence is the one used.
class ProfileDocument {
 public:
  // Any bytes at all make a document. A UTF-8 byte order mark at the start
  // is skipped when reading and kept when writing, and the text after it is
  // read as UTF-8 (see profile::Charset); nothing is converted. A file that starts with
  // a UTF-16 byte order mark (either byte order) is read as its text in
  // GBK and is never written: every change is refused.
  explicit ProfileDocument(std::string bytes);

  [[nodiscard]] const std::string& Bytes() const { return bytes_; }

  // How the names of this document compare (see profile::NameKey).
  [[nodiscard]] profile::Charset NameCharset() const { return charset_; }

  // Makes this the document of `bytes`, as if it were made anew but in the
  // memory of its index, and gives back its old bytes for their memory to
  // be reused: a document that is no longer needed serves for the next.
  [[nodiscard]] std::string Reset(std::string bytes);

  // Reset to `bytes`, which are mostly those of `like` (another document):
  // the lines the two share at their start and at their end keep `like`'s
  // parse, moved to their new place, and only the lines between are parsed,
  // so that a register of megabytes in which one entry changed is indexed
  // again in the time of that entry. The result is the document Reset
  // would make.
  [[nodiscard]] std::string ResetLike(std::string bytes, const ProfileDocument& like);

  // Same bytes, read the same way, with the same index.
  friend bool operator==(const ProfileDocument&, const ProfileDocument&) = default;

  // The section names in file order, as written between the brackets.
  // Sections with an empty or blank name are left out; duplicates are not.
  [[nodiscard]] std::vector<std::string> SectionNames() const;

  // The whole value of the key in the section, byte for byte; nullopt when
  // the section or the key is not there.
  [[nodiscard]] std::optional<std::string_view> Value(std::string_view section,
                                                      std::string_view key) const;

  // The bytes with each setting written into the section: a key already
  // there gets the new value in place (a line holding just the key's name
  // becomes its key line); the other keys follow, in the given order, after
  // the section's last non-blank line; a missing section is appended at the
  // end with its keys. New lines end with CR LF. Nullopt, to refuse the
  // write, when CR or LF occurs anywhere, the section name is blank, a key
  // holds '=' or starts with '[' (it would read back as another line), or a
  // key is given twice, a section name, key or value ends in a lone lead
  // byte (see profile::EndsInsideCharacter; not after a UTF-8 byte order
  // mark, where it takes nothing), or the document is UTF-16. The new bytes
  // are built in `block`'s memory where it is large enough.
  [[nodiscard]] std::optional<std::string> WithSettings(std::string_view section,
                                                        std::span<const ProfileSetting> settings,
                                                        std::string block = {}) const;

  // The bytes without the section: its header and every line up to the next
  // header go. Nullopt when there is no such section or the document is
  // UTF-16. Built in `block`'s memory as WithSettings does.
  [[nodiscard]] std::optional<std::string> WithoutSection(std::string_view section,
                                                          std::string block = {}) const;

 private:
  struct Section {
    profile::Line header;
    std::size_t name_begin;  // the name between '[' and the last ']'
    std::size_t name_end;
    std::size_t end;  // first byte of the next header line, or the end of the bytes

    friend bool operator==(const Section&, const Section&) = default;
  };

  // A change of the bytes: [begin, end) becomes `text`.
  struct Edit {
    std::size_t begin;
    std::size_t end;
    std::string text;
  };

  // The text that is parsed: the bytes, or their GBK form for UTF-16.
  [[nodiscard]] std::string_view Text() const { return converted_ ? *converted_ : bytes_; }
  [[nodiscard]] const Section* Find(std::string_view name) const;
  [[nodiscard]] std::string_view NameOf(const Section& section) const;
  // The first key line, or line holding just the name, of `key` in the section.
  [[nodiscard]] std::optional<std::pair<profile::Line, profile::LineParts>> FindKeyLine(
      const Section& section, std::string_view key, bool text_lines_too) const;
  [[nodiscard]] profile::Line LastNonBlankLine(const Section& section) const;
  [[nodiscard]] std::string AppendSection(std::string_view section,
                                          std::span<const ProfileSetting> settings,
                                          std::string block) const;
  [[nodiscard]] std::string Apply(std::vector<Edit> edits, std::string block) const;
  // Parses the text's lines from `from`, a line start, adding the sections
  // found; stops at the end of the text, or at the first line start that
  // `stop_at` takes, whose place it gives.
  template <class StopAt>
  std::optional<std::size_t> ParseFrom(std::size_t from, StopAt stop_at);

  std::string bytes_;
  std::optional<std::string> converted_;  // the GBK form of a UTF-16 document
  std::size_t content_begin_ = 0;         // after a UTF-8 byte order mark
  profile::Charset charset_ = profile::Charset::kGbk;
  std::vector<Section> sections_;
  // Each named section's NameKey and index, sorted by both, so that the
  // first of the sections that share a name comes first. A sorted vector
  // rather than a hash map: Reset builds it again in the memory it had,
  // where a map takes and frees a node per section (slow under Wine).
  std::vector<std::pair<std::string, std::size_t>> section_index_;
};

}  // namespace molvane
