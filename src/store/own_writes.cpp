#include "store/own_writes.h"

#include <map>
#include <optional>
#include <string>

#include "platform/file_stamp.h"

namespace molvane {

namespace {

// The stamp of each file after this program's last write to it (none when
// the file could not be stamped). Only the GUI thread writes the register.
std::map<std::string, std::optional<FileStamp>, std::less<>>& OwnWrites() {
  static std::map<std::string, std::optional<FileStamp>, std::less<>> writes;
  return writes;
}

// Whether the two stamps are of one file with one content. The status
// change time is left out: a change of the file's mode alone (read-only
// and back) leaves the register as this program wrote it.
bool SameContent(const std::optional<FileStamp>& a, const std::optional<FileStamp>& b) {
  if (!a || !b) return !a && !b;
  return a->device == b->device && a->inode == b->inode && a->size == b->size &&
         a->modified_ns == b->modified_ns;
}

}  // namespace

void RememberOwnWrite(std::string_view path) { OwnWrites()[std::string(path)] = StampOf(path); }

bool ChangedOutside(std::string_view path) {
  const auto& writes = OwnWrites();
  const auto found = writes.find(path);
  return found != writes.end() && !SameContent(StampOf(path), found->second);
}

}  // namespace molvane
