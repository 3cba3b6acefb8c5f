#pragma once
// Targets that the file services must refuse to replace. Each case sets up
// its target in a folder that holds "RegInfo.dat" and answers its path.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/temp_dir.h"

namespace molvane::testing {

struct FailureCase {
  const char* name;
  std::function<std::string(const TempDir&)> prepare;
};

// The cases that only this system has (read-only files, folders closed to
// the user), from the test file of its own folder.
std::vector<FailureCase> SystemFailureCases();

inline void MakeFolder(const std::string& path) { std::filesystem::create_directory(FsPath(path)); }

}  // namespace molvane::testing
