#include <windows.h>

#include <gtest/gtest.h>

#include "platform/file_services.h"
#include "platform/register_lock.h"
#include "platform/temp_dir.h"

namespace molvane {
namespace {

using testing::FsPath;
using testing::TempDir;

// A lock file with the read-only attribute cannot be opened for writing;
// opened for reading alone, shared with no one, it still locks.
TEST(RegisterLock, TakenOnALockFileMarkedReadOnly) {
  TempDir dir;
  const std::string data = dir / "RegInfo.dat";
  ASSERT_TRUE(WriteFileBytes(LockPathFor(data), ""));
  const std::wstring lock_file = FsPath(LockPathFor(data)).wstring();
  ASSERT_TRUE(SetFileAttributesW(lock_file.c_str(), FILE_ATTRIBUTE_READONLY));
  {
    const RegisterLock read_only = RegisterLock::Take(data);
    EXPECT_TRUE(read_only.Held());
    EXPECT_EQ(RegisterLock::Take(data).State(), LockState::kHeldElsewhere);
  }
  EXPECT_TRUE(RegisterLock::Take(data).Held());
  SetFileAttributesW(lock_file.c_str(), FILE_ATTRIBUTE_NORMAL);  // lets the folder go
}

}  // namespace
}  // namespace molvane
