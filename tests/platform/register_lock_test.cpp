#include "platform/register_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Where no lock file can be made the lock is unavailable, not held by
// another; a lock file that exists but cannot be written still locks.
TEST(RegisterLock, UnavailableWhereNoLockFileCanBeMade) {
  TempDir dir;
  EXPECT_EQ(RegisterLock::Take(dir / "no/such/folder/RegInfo.dat").State(),
            LockState::kUnavailable);
  EXPECT_EQ(RegisterLock::Take("/proc/RegInfo.dat").State(), LockState::kUnavailable);

  const std::string data = dir / "RegInfo.dat";
  ASSERT_TRUE(WriteFileBytes(LockPathFor(data), ""));
  ASSERT_EQ(chmod(LockPathFor(data).c_str(), 0400), 0);
  const RegisterLock read_only = RegisterLock::Take(data);
  EXPECT_TRUE(read_only.Held());
  EXPECT_EQ(RegisterLock::Take(data).State(), LockState::kHeldElsewhere);
}

// Another process holds the lock; killed, it holds it no more.
TEST(RegisterLock, AKilledHolderDropsIt) {
  TempDir dir;
  const std::string data = dir / "RegInfo.dat";
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = fork();
  if (holder == 0) {
    const RegisterLock lock = RegisterLock::Take(data);
    const char taken = lock.Held() ? 'y' : 'n';
    static_cast<void>(write(ready[1], &taken, 1));
    pause();
    _exit(0);
  }
  close(ready[1]);
  char taken = 0;
  ASSERT_EQ(read(ready[0], &taken, 1), 1);
  close(ready[0]);
  ASSERT_EQ(taken, 'y');

  EXPECT_EQ(RegisterLock::Take(data).State(), LockState::kHeldElsewhere);
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  EXPECT_TRUE(RegisterLock::Take(data).Held());
}

}  // namespace
}  // namespace molvane
