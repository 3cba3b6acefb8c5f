#include "store/profile_cache.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_services.h"

namespace molvane {

namespace {

constexpr std::int64_t kSecondNs = 1'000'000'000;

// Up to this many reads are tried when the file changes while it is read.
constexpr int kReadAttempts = 3;

// Blocks kept for reuse: one for the next read, one for the next build.
constexpr std::size_t kKeptBlocks = 2;

struct CachedProfile {
  std::string path;
  FileStamp stamp;
  bool stamp_trusted = false;  // the stamp alone proves the file unchanged
  std::shared_ptr<ProfileDocument> document;
};

// The last file loaded. Only the GUI thread calls the store.
std::optional<CachedProfile>& Cache() {
  static std::optional<CachedProfile> cache;
  return cache;
}

std::vector<std::string>& KeptBlocks() {
  static std::vector<std::string> blocks;
  return blocks;
}

// The document that the cache last let go of while nobody else held it,
// kept for its memory.
std::shared_ptr<ProfileDocument>& Retired() {
  static std::shared_ptr<ProfileDocument> retired;
  return retired;
}

// The document of `bytes`, made in the retired document's memory when there
// is one (its old bytes' block is given back), and with the parse of `like`,
// the file's document before, where their bytes agree.
std::shared_ptr<ProfileDocument> NewDocument(std::string bytes, const ProfileDocument* like) {
  std::shared_ptr<ProfileDocument> document = std::move(Retired());
  if (!document) document = std::make_shared<ProfileDocument>(std::string());
  GiveBackBlock(like ? document->ResetLike(std::move(bytes), *like)
                     : document->Reset(std::move(bytes)));
  return document;
}

// Puts `entry` in the cache. The document it replaces is retired when
// nobody else holds it any more.
void Remember(CachedProfile entry) {
  auto& cache = Cache();
  if (cache && cache->document != entry.document && cache->document.use_count() == 1) {
    Retired() = std::move(cache->document);
  }
  cache = std::move(entry);
}

// How far apart two changes must lie to get different stamps. File systems
// stamp a change with the time of the kernel clock's last tick (at most 10 ms
// apart); those that keep whole seconds show it in the stamp, and the
// coarsest of them keeps two seconds.
std::int64_t StampTickNs(const FileStamp& stamp) {
  const bool whole_seconds =
      stamp.modified_ns % kSecondNs == 0 && stamp.changed_ns % kSecondNs == 0;
  return whole_seconds ? 2 * kSecondNs : kSecondNs / 20;
}

// Whether the stamp alone can tell any later change of the file: a change
// within the tick of the last one, to the same size, would keep the stamp
// as it is, so the last change must lie a tick before the read began.
bool SettledBefore(const FileStamp& stamp, std::int64_t read_began_ns) {
  return std::max(stamp.modified_ns, stamp.changed_ns) + StampTickNs(stamp) < read_began_ns;
}

std::shared_ptr<const ProfileDocument> EmptyDocument() {
  static const auto empty = std::make_shared<const ProfileDocument>(std::string());
  return empty;
}

}  // namespace

const ProfileSources& SystemProfileSources() {
  static const ProfileSources system{StampOf, StampClockNowNs, ReadFileBytesInto};
  return system;
}

std::string TakeBlock() {
  auto& blocks = KeptBlocks();
  if (blocks.empty()) return {};
  std::string block = std::move(blocks.back());
  blocks.pop_back();
  return block;
}

void GiveBackBlock(std::string block) {
  auto& blocks = KeptBlocks();
  // A short text lives inside the string itself: there is no block to keep.
  if (block.capacity() <= std::string().capacity() || blocks.size() == kKeptBlocks) return;
  block.clear();
  blocks.push_back(std::move(block));
}

std::shared_ptr<const ProfileDocument> LoadProfile(std::string_view path,
                                                   const ProfileSources& sources) {
  auto& cache = Cache();
  for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
    const auto before = sources.stamp(path);
    if (!before) return EmptyDocument();
    const bool same_file = cache && cache->path == path;
    if (same_file && cache->stamp_trusted && cache->stamp == *before) return cache->document;

    // A clock that cannot be read gives 0, and a stamp is then never trusted.
    const std::int64_t read_began_ns = sources.clock_ns();
    std::string bytes = TakeBlock();
    sources.read(path, bytes);
    if (sources.stamp(path) != before) {  // changed while being read
      GiveBackBlock(std::move(bytes));
      continue;
    }
    if (bytes.size() != static_cast<std::size_t>(before->size)) {
      GiveBackBlock(std::move(bytes));
      return nullptr;
    }

    // A file whose stamp cannot be trusted yet is compared byte by byte,
    // which still spares parsing it again.
    std::shared_ptr<ProfileDocument> document;
    if (same_file && cache->document->Bytes() == bytes) {
      document = cache->document;
      GiveBackBlock(std::move(bytes));
    } else {
      document = NewDocument(std::move(bytes), same_file ? cache->document.get() : nullptr);
    }
    Remember({std::string(path), *before, SettledBefore(*before, read_began_ns), document});
    return document;
  }
  return nullptr;
}

}  // namespace molvane
