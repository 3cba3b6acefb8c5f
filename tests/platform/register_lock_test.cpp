#include "platform/register_lock.h"

#include <gtest/gtest.h>

#include <utility>

#include "platform/file_services.h"
#include "platform/temp_dir.h"

namespace molvane {
namespace {

using testing::TempDir;

TEST(RegisterLock, OneHolderAtATimeUntilItGoes) {
  TempDir dir;
  const std::string data = dir / "RegInfo.dat";
  EXPECT_EQ(LockPathFor(data), data + ".lock");
  {
    const RegisterLock first = RegisterLock::Take(data);
    EXPECT_EQ(first.State(), LockState::kTaken);
    EXPECT_EQ(RegisterLock::Take(data).State(), LockState::kHeldElsewhere);
    // Another register in the same folder has a lock of its own.
    EXPECT_TRUE(RegisterLock::Take(dir / "other.dat").Held());

    RegisterLock moved = RegisterLock::Take(dir / "moved.dat");
    const RegisterLock target = std::move(moved);
    EXPECT_TRUE(target.Held());
    EXPECT_FALSE(moved.Held());  // a moved-from lock holds nothing
    EXPECT_EQ(RegisterLock::Take(dir / "moved.dat").State(), LockState::kHeldElsewhere);
  }
  EXPECT_TRUE(RegisterLock::Take(data).Held());
  EXPECT_EQ(FileSizeOf(data), -1) << "taking the lock touched the data file";
}

TEST(RegisterLock, UnavailableWhereNoLockFileCanBeMade) {
  TempDir dir;
  EXPECT_EQ(RegisterLock::Take(dir / "no/such/folder/RegInfo.dat").State(),
            LockState::kUnavailable);
}

}  // namespace
}  // namespace molvane
