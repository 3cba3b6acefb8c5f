#pragma once
// Writes the unencrypted KeePass 2 XML that password managers of that
// family import: one root group holding plain entries of string fields.
// Text goes in and out as UTF-8.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace molvane {

// An entry's identity in the XML: 16 bytes, unique within the file.
using KeePassUuid = std::array<std::uint8_t, 16>;

// One string field of an entry. The standard ones are Title, UserName,
// Password, URL and Notes; any other key makes a custom field.
struct KeePassField {
  std::string_view key;
  std::string_view value;
};

// Appends `text` to `xml` as character data: '&', '<', '>', '"' and '\''
// as entities, CR as a character reference (a parser would turn it into
// LF), and each character that XML 1.0 forbids (control characters other
// than TAB and LF, U+FFFE, U+FFFF, bytes that are not UTF-8) as a blank.
// Gives the number of characters so replaced.
std::size_t AppendXmlText(std::string& xml, std::string_view text);

class KeePassXmlWriter {
 public:
  KeePassXmlWriter(const KeePassUuid& group_uuid, std::string_view group_name);

  // Appends an entry to the root group; the Password field is marked for
  // protection in memory. Gives the keys of the fields in which characters
  // were replaced by blanks (see AppendXmlText).
  std::vector<std::string_view> AddEntry(const KeePassUuid& uuid,
                                         std::span<const KeePassField> fields);

  // The whole document; the writer is done with after this.
  [[nodiscard]] std::string Finish();

 private:
  std::string xml_;
};

}  // namespace molvane
