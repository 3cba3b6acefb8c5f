#include "transfer/keepass_xml.h"

namespace molvane {

namespace {

constexpr std::string_view kBase64Digits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64(std::span<const std::uint8_t> bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t left = bytes.size() - i;
    std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16;
    if (left > 1) group |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
    if (left > 2) group |= bytes[i + 2];
    out += kBase64Digits[(group >> 18) & 63];
    out += kBase64Digits[(group >> 12) & 63];
    out += left > 1 ? kBase64Digits[(group >> 6) & 63] : '=';
    out += left > 2 ? kBase64Digits[group & 63] : '=';
  }
  return out;
}

// The length of the well-formed UTF-8 sequence at the start of `text`, or
// 0 when it starts with a byte that begins none (overlong forms and
// surrogates included).
std::size_t Utf8SequenceLength(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const auto continues = [&](std::size_t i) { return i < text.size() && (byte(i) & 0xC0) == 0x80; };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return continues(1) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    if (!continues(1) || !continues(2)) return 0;
    if (lead == 0xE0 && byte(1) < 0xA0) return 0;  // overlong
    if (lead == 0xED && byte(1) >= 0xA0) return 0;  // a surrogate
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    if (!continues(1) || !continues(2) || !continues(3)) return 0;
    if (lead == 0xF0 && byte(1) < 0x90) return 0;  // overlong
    if (lead == 0xF4 && byte(1) >= 0x90) return 0;  // beyond U+10FFFF
    return 4;
  }
  return 0;
}

bool IsForbidden(std::string_view character) {
  if (character.size() == 1) {
    const auto c = static_cast<unsigned char>(character[0]);
    return c < 0x20 && c != '\t' && c != '\n' && c != '\r';
  }
  return character == "\xEF\xBF\xBE" || character == "\xEF\xBF\xBF";  // U+FFFE, U+FFFF
}

void AppendElement(std::string& xml, std::string_view name, std::string_view text) {
  xml.append("<").append(name).append(">");
  AppendXmlText(xml, text);
  xml.append("</").append(name).append(">");
}

}  // namespace

std::size_t AppendXmlText(std::string& xml, std::string_view text) {
  std::size_t replaced = 0;
  while (!text.empty()) {
    const std::size_t length = Utf8SequenceLength(text);
    const std::string_view character = text.substr(0, length == 0 ? 1 : length);
    text.remove_prefix(character.size());
    if (length == 0 || IsForbidden(character)) {
      xml += ' ';
      ++replaced;
      continue;
    }
    switch (character[0]) {
      case '&': xml.append("&amp;"); break;
      case '<': xml.append("&lt;"); break;
      case '>': xml.append("&gt;"); break;
      case '"': xml.append("&quot;"); break;
      case '\'': xml.append("&apos;"); break;
      case '\r': xml.append("&#13;"); break;
      default: xml.append(character);
    }
  }
  return replaced;
}

KeePassXmlWriter::KeePassXmlWriter(const KeePassUuid& group_uuid, std::string_view group_name) {
  xml_ =
      "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n"
      "<KeePassFile>\n"
      "\t<Meta>\n\t\t<Generator>Molvane</Generator>\n\t</Meta>\n"
      "\t<Root>\n\t\t<Group>\n\t\t\t<UUID>";
  xml_.append(Base64(group_uuid)).append("</UUID>\n\t\t\t");
  AppendElement(xml_, "Name", group_name);
  xml_ += '\n';
}

std::vector<std::string_view> KeePassXmlWriter::AddEntry(const KeePassUuid& uuid,
                                                         std::span<const KeePassField> fields) {
  std::vector<std::string_view> blanked;
  xml_.append("\t\t\t<Entry>\n\t\t\t\t<UUID>").append(Base64(uuid)).append("</UUID>\n");
  for (const KeePassField& field : fields) {
    xml_.append("\t\t\t\t<String>");
    AppendElement(xml_, "Key", field.key);
    xml_.append(field.key == "Password" ? "<Value ProtectInMemory=\"True\">" : "<Value>");
    if (AppendXmlText(xml_, field.value) > 0) blanked.push_back(field.key);
    xml_.append("</Value></String>\n");
  }
  xml_.append("\t\t\t</Entry>\n");
  return blanked;
}

std::string KeePassXmlWriter::Finish() {
  xml_.append("\t\t</Group>\n\t</Root>\n</KeePassFile>\n");
  return std::move(xml_);
}

}  // namespace molvane
