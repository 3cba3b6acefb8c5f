#include "transfer/import_source.h"

#include <algorithm>
#include <array>
#include <optional>

#include "store/profile_lines.h"
#include "text/gbk_codec.h"
#include "text/gbk_literal.h"
#include "transfer/csv_reader.h"

namespace molvane {

namespace {

constexpr std::string_view kUntitled = u8"无标题"_gbk;

// An empty field is filled as a Save fills it. Where a Save refuses it
// instead (网址, 账号, 密码), the import fills this and says so, so that the
// entry counts as existing and can be saved in the window.
constexpr std::string_view kRequiredFill = u8"无"_gbk;

constexpr std::array<std::string_view, 6> kKeePassColumns = {"Group",    "Title", "Username",
                                                             "Password", "URL",   "Notes"};
constexpr std::array<std::string_view, 4> kKeePassLaterColumns = {"TOTP", "Icon", "Last Modified",
                                                                  "Created"};

// The columns of a KeePassXC export that are standard KeePass fields, with
// the name the field has in KeePass.
struct KeePassColumn {
  std::size_t column;
  std::string_view field;
};
constexpr KeePassColumn kKeePassFieldColumns[] = {
    {2, "UserName"}, {3, "Password"}, {4, "URL"}, {5, "Notes"}};

// The field that takes the notes, and with them every value that has no
// field of its own.
constexpr std::size_t kNotesField = FieldIndexOfKeePassName("Notes");
static_assert(kNotesField < kEntryFields.size());
static_assert(std::ranges::all_of(kKeePassFieldColumns, [](const KeePassColumn& column) {
  return FieldIndexOfKeePassName(column.field) < kEntryFields.size();
}));

enum class SourceKind { kOurs, kKeePassXc };

std::optional<SourceKind> KindOf(const std::vector<std::string>& header) {
  if (header.size() == kFieldKeys.size() + 1 && header[0] == u8"标题"_gbk &&
      std::equal(kFieldKeys.begin(), kFieldKeys.end(), header.begin() + 1)) {
    return SourceKind::kOurs;
  }
  const bool first_six = header.size() >= kKeePassColumns.size() &&
                         std::equal(kKeePassColumns.begin(), kKeePassColumns.end(), header.begin());
  const bool later_ones = header.size() == kKeePassColumns.size() ||
                          (header.size() == kKeePassColumns.size() + kKeePassLaterColumns.size() &&
                           std::equal(kKeePassLaterColumns.begin(), kKeePassLaterColumns.end(),
                                      header.begin() + kKeePassColumns.size()));
  if (first_six && later_ones) return SourceKind::kKeePassXc;
  return std::nullopt;
}

bool IsControlByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (byte < 0x20 && c != '\t') || byte == 0x7F;
}

// Cleans one value of the record being imported and notes what it changed.
class EntryCleaner {
 public:
  explicit EntryCleaner(ImportedEntry& entry) : entry_(entry) {}

  // `text` with each line break (CR LF, CR or LF) as `line_break`, and
  // every other control byte but TAB as a blank. GBK trail bytes are never
  // below 0x40, so a control byte is always a character of its own.
  std::string Clean(std::string_view text, std::string_view name, std::string_view line_break) {
    std::string out;
    out.reserve(text.size());
    bool broken = false;
    bool blanked = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (c == '\r' || c == '\n') {
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        out.append(line_break);
        broken = true;
      } else if (IsControlByte(c)) {
        out += ' ';
        blanked = true;
      } else {
        out += c;
      }
    }
    if (broken && line_break == " ") Note(name, "line breaks became blanks");
    if (blanked) Note(name, "control characters became blanks");
    // A broken character at the end (bytes that were not text) would take
    // in the byte written after it, the ']' or the line end, so the store
    // refuses such a text: its last byte becomes a blank.
    if (profile::EndsInsideCharacter(out)) {
      out.back() = ' ';
      Note(name, "a broken last character became a blank");
    }
    return out;
  }

  std::string OneLine(std::string_view text, std::string_view name) {
    return Clean(text, name, " ");
  }

  void Note(std::string_view name, std::string_view what) {
    entry_.changes.push_back(std::string(name) + ": " + std::string(what));
  }

 private:
  ImportedEntry& entry_;
};

// Finishes an entry whose title and values were taken from a record as
// they were: cleans them and fills what is empty.
void Settle(ImportedEntry& entry) {
  EntryCleaner cleaner(entry);
  entry.title = cleaner.OneLine(entry.title, u8"标题"_gbk);
  if (profile::TrimBlanks(entry.title).empty()) {
    entry.title = kUntitled;
    cleaner.Note(u8"标题"_gbk, u8"was blank, now 无标题"_gbk);
  }
  for (std::size_t i = 0; i < kEntryFields.size(); ++i) {
    const EntryField& field = kEntryFields[i];
    std::string& value = entry.values[i];
    value = field.lines == FieldLines::kSeveral ? cleaner.Clean(value, field.key, kStoredLineBreak)
                                                : cleaner.OneLine(value, field.key);
    if (!value.empty()) continue;
    if (field.refusal.empty()) {
      value = field.when_empty;
    } else {
      value = kRequiredFill;
      cleaner.Note(field.key, "was empty, now " + std::string(value));
    }
  }
}

ImportedEntry FromOurs(std::vector<std::string>& fields) {
  ImportedEntry entry;
  entry.title = std::move(fields[0]);
  for (std::size_t i = 0; i < kFieldKeys.size(); ++i) entry.values[i] = std::move(fields[i + 1]);
  return entry;
}

// The group path without the root group's name: "Root/网站/邮箱" gives "网站/邮箱".
std::string_view WithoutRootGroup(std::string_view path) {
  const std::size_t slash = path.find('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
}

ImportedEntry FromKeePassXc(std::vector<std::string>& fields) {
  ImportedEntry entry;
  entry.title = std::move(fields[1]);
  for (const KeePassColumn& column : kKeePassFieldColumns) {
    entry.values[FieldIndexOfKeePassName(column.field)] = std::move(fields[column.column]);
  }
  std::string& remarks = entry.values[kNotesField];
  // The values without a box of their own, as remarks lines; the icon
  // (column 7) means nothing here.
  struct Extra {
    std::string_view label;
    std::string_view value;
  };
  const auto column = [&fields](std::size_t at) {
    return at < fields.size() ? std::string_view(fields[at]) : std::string_view();
  };
  const Extra extras[] = {
      {u8"分组："_gbk, WithoutRootGroup(fields[0])},
      {u8"TOTP："_gbk, column(6)},
      {u8"修改时间："_gbk, column(8)},
      {u8"创建时间："_gbk, column(9)},
  };
  for (const Extra& extra : extras) {
    if (extra.value.empty()) continue;
    if (!remarks.empty()) remarks += '\n';
    // A line break inside one of them would split its line: it becomes a blank.
    remarks.append(extra.label).append(EntryCleaner(entry).OneLine(extra.value, extra.label));
  }
  return entry;
}

ImportSource Refuse(std::string error, std::size_t line) {
  ImportSource source;
  source.error = std::move(error);
  source.error_line = line;
  return source;
}

}  // namespace

ImportSource ReadImportSource(std::string_view bytes) {
  CsvTable table = ReadCsv(bytes);
  if (!table.ok()) return Refuse(std::move(table.error), table.error_line);
  if (table.records.empty()) return Refuse("no header line: the file holds no records", 1);

  std::vector<std::string>& header = table.records[0].fields;
  for (std::string& name : header) name = Utf8ToGbk(name);
  const auto kind = KindOf(header);
  if (!kind) {
    return Refuse("unknown header: neither this program's CSV nor a KeePassXC CSV export", 1);
  }
  ImportSource source;
  source.entries.reserve(table.records.size() - 1);
  for (std::size_t r = 1; r < table.records.size(); ++r) {
    CsvRecord& record = table.records[r];
    if (record.fields.size() != header.size()) {
      return Refuse(std::to_string(record.fields.size()) + " fields where the header has " +
                        std::to_string(header.size()),
                    record.line);
    }
    for (std::string& field : record.fields) field = Utf8ToGbk(field);
    ImportedEntry entry =
        *kind == SourceKind::kOurs ? FromOurs(record.fields) : FromKeePassXc(record.fields);
    entry.line = record.line;
    Settle(entry);
    source.entries.push_back(std::move(entry));
  }
  return source;
}

}  // namespace molvane
