#include "store/profile_document.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "text/gbk_codec.h"

namespace molvane {

namespace {

using profile::Line;
using profile::LineKind;
using profile::LineParts;
using profile::LineReader;

constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";

void AppendUtf8(std::string& out, char32_t code) {
  const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
  if (code < 0x80) {
    out += byte(code);
  } else if (code < 0x800) {
    out += byte(0xC0 | code >> 6);
    out += byte(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += byte(0xE0 | code >> 12);
    out += byte(0x80 | (code >> 6 & 0x3F));
    out += byte(0x80 | (code & 0x3F));
  } else {
    out += byte(0xF0 | code >> 18);
    out += byte(0x80 | (code >> 12 & 0x3F));
    out += byte(0x80 | (code >> 6 & 0x3F));
    out += byte(0x80 | (code & 0x3F));
  }
}

// UTF-16 text (after its byte order mark) as GBK bytes. A surrogate without
// its partner becomes U+FFFD; an odd last byte is dropped.
std::string Utf16ToGbk(std::string_view bytes, bool big_endian) {
  const auto unit = [&](std::size_t at) {
    const auto first = static_cast<unsigned char>(bytes[at]);
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    return static_cast<char32_t>(big_endian ? first << 8 | second : second << 8 | first);
  };
  std::string utf8;
  for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
    char32_t code = unit(at);
    const bool high = code >= 0xD800 && code <= 0xDBFF;
    if (high && at + 3 < bytes.size() && unit(at + 2) >= 0xDC00 && unit(at + 2) <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (unit(at + 2) - 0xDC00);
      at += 2;
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      code = 0xFFFD;
    }
    AppendUtf8(utf8, code);
  }
  return Utf8ToGbk(utf8);
}

// A text that stays within its place on the line: no line break, and no
// lone lead byte at its end that would join the ']', '=' or line end
// written after it into one character.
bool StaysInPlace(std::string_view text, profile::Charset charset) {
  return text.find_first_of("\r\n") == std::string_view::npos &&
         !profile::EndsInsideCharacter(text, charset);
}

// A key that reads back as itself from the line "key=value".
bool IsWritableKey(std::string_view key, profile::Charset charset) {
  return StaysInPlace(key, charset) && key.find('=') == std::string_view::npos &&
         !profile::TrimBlanks(key).starts_with('[');
}

bool AreWritable(std::string_view section, std::span<const ProfileSetting> settings,
                 profile::Charset charset) {
  if (profile::TrimBlanks(section).empty() || !StaysInPlace(section, charset)) return false;
  for (auto it = settings.begin(); it != settings.end(); ++it) {
    if (!IsWritableKey(it->key, charset) || !StaysInPlace(it->value, charset)) return false;
    const auto same_key = [&](const ProfileSetting& other) {
      return profile::SameName(other.key, it->key, charset);
    };
    if (std::any_of(settings.begin(), it, same_key)) return false;
  }
  return true;
}

void AppendKeyLine(std::string& out, const ProfileSetting& setting) {
  out.append(setting.key).append("=").append(setting.value).append(profile::kLineEnd);
}

// Compared a block at a time with memcmp, which runs at the memory's speed
// where a byte-by-byte loop would take as long as parsing the bytes.
constexpr std::size_t kCompareBlock = 256;

// How many bytes `a` and `b` share at their start.
std::size_t SharedStart(std::string_view a, std::string_view b) {
  const std::size_t limit = std::min(a.size(), b.size());
  std::size_t shared = 0;
  while (limit - shared >= kCompareBlock &&
         std::memcmp(a.data() + shared, b.data() + shared, kCompareBlock) == 0) {
    shared += kCompareBlock;
  }
  while (shared < limit && a[shared] == b[shared]) ++shared;
  return shared;
}

// How many bytes `a` and `b` share at their end.
std::size_t SharedEnd(std::string_view a, std::string_view b) {
  const std::size_t limit = std::min(a.size(), b.size());
  std::size_t shared = 0;
  while (limit - shared >= kCompareBlock &&
         std::memcmp(a.data() + a.size() - shared - kCompareBlock,
                     b.data() + b.size() - shared - kCompareBlock, kCompareBlock) == 0) {
    shared += kCompareBlock;
  }
  while (shared < limit && a[a.size() - shared - 1] == b[b.size() - shared - 1]) ++shared;
  return shared;
}

}  // namespace

template <class StopAt>
std::optional<std::size_t> ProfileDocument::ParseFrom(std::size_t from, StopAt stop_at) {
  const std::string_view text = Text();
  LineReader reader(text, from, charset_);
  while (const auto line = reader.Next()) {
    if (stop_at(line->begin)) return line->begin;
    const LineParts parts = profile::Classify(text, *line, charset_);
    if (parts.kind != LineKind::kHeader) continue;
    if (!sections_.empty()) sections_.back().end = line->begin;
    sections_.push_back({*line, parts.name_begin, parts.name_end, text.size()});
    std::string key = profile::NameKey(NameOf(sections_.back()), charset_);
    // A section with a blank name cannot be asked for; it stays in the file
    // and bounds its neighbours, but no lookup finds it.
    if (!key.empty()) section_index_.emplace_back(std::move(key), sections_.size() - 1);
  }
  return std::nullopt;
}

ProfileDocument::ProfileDocument(std::string bytes) { static_cast<void>(Reset(std::move(bytes))); }

std::string ProfileDocument::Reset(std::string bytes) {
  std::swap(bytes_, bytes);
  converted_.reset();
  content_begin_ = 0;
  charset_ = profile::Charset::kGbk;
  sections_.clear();
  section_index_.clear();
  const bool big_endian = bytes_.starts_with(kUtf16BigEndianMark);
  if (big_endian || bytes_.starts_with(kUtf16LittleEndianMark)) {
    converted_ = Utf16ToGbk(std::string_view(bytes_).substr(2), big_endian);
  } else if (profile::CharsetOf(bytes_) == profile::Charset::kUtf8) {
    charset_ = profile::Charset::kUtf8;
    content_begin_ = profile::kUtf8ByteOrderMark.size();
  }
  static_cast<void>(ParseFrom(content_begin_, [](std::size_t) { return false; }));
  std::sort(section_index_.begin(), section_index_.end());
  return bytes;
}

std::string ProfileDocument::ResetLike(std::string bytes, const ProfileDocument& like) {
  const bool same_reading = !like.converted_ && !bytes.starts_with(kUtf16BigEndianMark) &&
                            !bytes.starts_with(kUtf16LittleEndianMark) &&
                            profile::CharsetOf(bytes) == like.charset_;
  if (&like == this || !same_reading) return Reset(std::move(bytes));
  std::swap(bytes_, bytes);
  converted_.reset();
  charset_ = like.charset_;
  content_begin_ = like.content_begin_;
  const std::string_view text = bytes_;
  const std::string_view old_text = like.bytes_;

  // The bytes the two share at their start, then at their end.
  const std::size_t prefix = SharedStart(text, old_text);
  const std::size_t suffix = SharedEnd(text.substr(prefix), old_text.substr(prefix));
  const std::ptrdiff_t shift = static_cast<std::ptrdiff_t>(text.size()) -
                               static_cast<std::ptrdiff_t>(old_text.size());
  const auto moved = [shift](std::size_t offset) {
    return static_cast<std::size_t>(static_cast<std::ptrdiff_t>(offset) + shift);
  };

  // The sections that begin before the first changed byte stay as they
  // are, but for the one the change begins in, which is parsed again from
  // its header on, as everything after it is up to a header of `like` that
  // lies in the shared end: the lines from there on are `like`'s, moved.
  const std::vector<Section>& old_sections = like.sections_;
  auto reparsed = std::partition_point(old_sections.begin(), old_sections.end(),
                                       [&](const Section& s) { return s.header.begin < prefix; });
  std::size_t from = content_begin_;
  if (reparsed != old_sections.begin()) from = (--reparsed)->header.begin;
  const auto kept = static_cast<std::size_t>(reparsed - old_sections.begin());
  sections_.assign(old_sections.begin(), reparsed);
  if (!sections_.empty()) sections_.back().end = text.size();
  section_index_.clear();

  const std::size_t change_end = text.size() - suffix;
  auto resumed = reparsed;
  const std::optional<std::size_t> stop = ParseFrom(from, [&](std::size_t begin) {
    if (begin < change_end) return false;
    const auto old_place = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(begin) - shift);
    while (resumed != old_sections.end() && resumed->header.begin < old_place) ++resumed;
    return resumed != old_sections.end() && resumed->header.begin == old_place;
  });
  std::sort(section_index_.begin(), section_index_.end());
  const auto parsed_entries = static_cast<std::ptrdiff_t>(section_index_.size());

  const auto first_resumed = stop ? static_cast<std::size_t>(resumed - old_sections.begin())
                                  : old_sections.size();
  const std::size_t resumed_at = sections_.size();
  if (stop) {
    if (!sections_.empty()) sections_.back().end = *stop;
    for (auto it = resumed; it != old_sections.end(); ++it) {
      Section section = *it;
      section.header = {moved(section.header.begin), moved(section.header.content_end),
                        moved(section.header.end)};
      section.name_begin = moved(section.name_begin);
      section.name_end = moved(section.name_end);
      section.end = moved(section.end);
      sections_.push_back(section);
    }
  }
  // `like`'s entries keep their order when their sections move together.
  for (const auto& [key, index] : like.section_index_) {
    if (index < kept) {
      section_index_.emplace_back(key, index);
    } else if (index >= first_resumed) {
      section_index_.emplace_back(key, index - first_resumed + resumed_at);
    }
  }
  std::inplace_merge(section_index_.begin(), section_index_.begin() + parsed_entries,
                     section_index_.end());
  return bytes;
}

std::vector<std::string> ProfileDocument::SectionNames() const {
  std::vector<std::string> names;
  names.reserve(sections_.size());
  for (const Section& section : sections_) {
    const std::string_view name = NameOf(section);
    if (!profile::TrimBlanks(name).empty()) names.emplace_back(name);
  }
  return names;
}

std::optional<std::string_view> ProfileDocument::Value(std::string_view section,
                                                       std::string_view key) const {
  const Section* found = Find(section);
  if (found == nullptr) return std::nullopt;
  const auto line = FindKeyLine(*found, key, false);
  if (!line) return std::nullopt;
  const auto& [where, parts] = *line;
  return Text().substr(parts.value_begin, where.content_end - parts.value_begin);
}

std::optional<std::string> ProfileDocument::WithSettings(std::string_view section,
                                                        std::span<const ProfileSetting> settings,
                                                        std::string block) const {
  if (converted_ || !AreWritable(section, settings, charset_)) return std::nullopt;
  const Section* found = Find(section);
  if (found == nullptr) return AppendSection(section, settings, std::move(block));

  // Texts here are built by appending, not with "literal" + text, which
  // GCC 12 at -O3 warns about falsely (-Wrestrict).
  std::vector<Edit> edits;
  std::string new_lines;
  for (const ProfileSetting& setting : settings) {
    const auto line = FindKeyLine(*found, setting.key, true);
    if (!line) {
      AppendKeyLine(new_lines, setting);
    } else if (const auto& [where, parts] = *line; parts.kind == LineKind::kKey) {
      edits.push_back({parts.value_begin, where.content_end, std::string(setting.value)});
    } else {
      edits.push_back(
          {where.content_end, where.content_end, std::string("=").append(setting.value)});
    }
  }
  if (!new_lines.empty()) {
    const Line last = LastNonBlankLine(*found);
    std::string text(last.has_line_end() ? "" : profile::kLineEnd);
    text.append(new_lines);
    edits.push_back({last.end, last.end, std::move(text)});
  }
  return Apply(std::move(edits), std::move(block));
}

std::optional<std::string> ProfileDocument::WithoutSection(std::string_view section,
                                                           std::string block) const {
  const Section* found = converted_ ? nullptr : Find(section);
  if (found == nullptr) return std::nullopt;
  return Apply({{found->header.begin, found->end, {}}}, std::move(block));
}

const ProfileDocument::Section* ProfileDocument::Find(std::string_view name) const {
  const std::string key = profile::NameKey(name, charset_);
  const auto it = std::lower_bound(
      section_index_.begin(), section_index_.end(), key,
      [](const std::pair<std::string, std::size_t>& entry, const std::string& wanted) {
        return entry.first < wanted;
      });
  return it == section_index_.end() || it->first != key ? nullptr : &sections_[it->second];
}

std::string_view ProfileDocument::NameOf(const Section& section) const {
  return Text().substr(section.name_begin, section.name_end - section.name_begin);
}

std::optional<std::pair<Line, LineParts>> ProfileDocument::FindKeyLine(const Section& section,
                                                                       std::string_view key,
                                                                       bool text_lines_too) const {
  const std::string_view body = Text().substr(0, section.end);
  LineReader reader(body, section.header.end, charset_);
  while (const auto line = reader.Next()) {
    const LineParts parts = profile::Classify(body, *line, charset_);
    const bool candidate =
        parts.kind == LineKind::kKey || (text_lines_too && parts.kind == LineKind::kText);
    if (candidate &&
        profile::SameName(body.substr(parts.name_begin, parts.name_end - parts.name_begin), key,
                          charset_)) {
      return std::pair{*line, parts};
    }
  }
  return std::nullopt;
}

Line ProfileDocument::LastNonBlankLine(const Section& section) const {
  const std::string_view body = Text().substr(0, section.end);
  LineReader reader(body, section.header.end, charset_);
  Line last = section.header;
  while (const auto line = reader.Next()) {
    if (profile::Classify(body, *line, charset_).kind != LineKind::kBlank) last = *line;
  }
  return last;
}

std::string ProfileDocument::AppendSection(std::string_view section,
                                           std::span<const ProfileSetting> settings,
                                           std::string block) const {
  std::string out = std::move(block);
  out.assign(bytes_);
  const std::string_view content = std::string_view(bytes_).substr(content_begin_);
  const bool ends_open =
      !content.empty() && ((content.back() != '\n' && content.back() != '\r') ||
                           profile::IsTrailByte(content, content.size() - 1, charset_));
  if (ends_open) out.append(profile::kLineEnd);
  out.append("[").append(section).append("]").append(profile::kLineEnd);
  for (const ProfileSetting& setting : settings) AppendKeyLine(out, setting);
  return out;
}

std::string ProfileDocument::Apply(std::vector<Edit> edits, std::string block) const {
  // Edits never overlap; an insertion at the end of a changed value comes
  // after that change, as it was made after it.
  std::stable_sort(edits.begin(), edits.end(),
                   [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
  std::size_t size = bytes_.size();
  for (const Edit& edit : edits) size = size - (edit.end - edit.begin) + edit.text.size();
  std::string out = std::move(block);
  out.clear();
  out.reserve(size);
  std::size_t copied = 0;
  for (const Edit& edit : edits) {
    out.append(bytes_, copied, edit.begin - copied).append(edit.text);
    copied = edit.end;
  }
  out.append(bytes_, copied);
  return out;
}

}  // namespace molvane
