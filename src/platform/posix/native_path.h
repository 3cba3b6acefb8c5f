#pragma once
// Paths handed to the operating system's calls.

#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace molvane {

// `path` as a zero-terminated string; nullopt when it holds a zero byte,
// which the system would take for its end and so name another file.
[[nodiscard]] inline std::optional<std::string> NativePath(std::string_view path) {
  if (path.empty() || path.find('\0') != std::string_view::npos) return std::nullopt;
  return std::string(path);
}

// The file a write to `path` lands in: a symbolic link is followed, so that
// the link stays a link and its target gets the new content.
[[nodiscard]] inline std::string ResolveLink(std::string path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  const std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr),
                                                         &std::free);
  return real ? std::string(real.get()) : path;
}

// The folder part of `path`: "." for a bare name, "/" for a file in the root.
[[nodiscard]] inline std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The last part of `path`, after its final '/'.
[[nodiscard]] inline std::string NameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace molvane
