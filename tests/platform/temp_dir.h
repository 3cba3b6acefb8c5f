#pragma once
// A fresh folder for one test, removed with everything in it at the end.
// Paths are given in the form the file services take: UTF-8 on Windows.

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

namespace molvane::testing {

// A path of the program's form as a path of the standard library, and back;
// the standard library would take a plain string in the ANSI code page on
// Windows.
inline std::filesystem::path FsPath(std::string_view path) {
  return std::filesystem::path(std::u8string(path.begin(), path.end()));
}
inline std::string PathText(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

class TempDir {
 public:
  TempDir() {
    std::random_device random;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::filesystem::path candidate = base / ("molvane-test-" + std::to_string(random()));
      if (std::filesystem::create_directory(candidate)) {
        path_ = PathText(candidate);
        return;
      }
    }
    throw std::runtime_error("cannot make a test folder");
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    // Tests may leave folders and files read-only: open them up first (a
    // folder before it is entered), then remove everything.
    std::error_code error;
    const std::filesystem::path root = FsPath(path_);
    OpenUp(root);
    for (std::filesystem::recursive_directory_iterator it(root, error), end; !error && it != end;
         it.increment(error)) {
      OpenUp(it->path());
    }
    std::filesystem::remove_all(root, error);
  }

  [[nodiscard]] const std::string& path() const { return path_; }
  [[nodiscard]] std::string operator/(std::string_view name) const {
    return path_ + "/" + std::string(name);
  }

 private:
  static void OpenUp(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, error);
  }

  std::string path_;
};

// Writes `bytes` into the file in place (the same file, not a replacement),
// as another program might.
inline void OverwriteInPlace(const std::string& path, std::string_view bytes) {
  std::ofstream file(FsPath(path), std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) throw std::runtime_error("cannot write " + path);
}

// Gives the file the read-only mode (on Windows: attribute).
inline void MakeReadOnly(const std::string& path) {
  using std::filesystem::perms;
  std::filesystem::permissions(FsPath(path), perms::owner_read | perms::group_read | perms::others_read);
}

// The number of names in a folder.
inline std::size_t CountEntries(const std::string& folder) {
  std::error_code error;
  std::size_t count = 0;
  for (std::filesystem::directory_iterator it(FsPath(folder), error), end; !error && it != end;
       it.increment(error)) {
    ++count;
  }
  return count;
}

}  // namespace molvane::testing
