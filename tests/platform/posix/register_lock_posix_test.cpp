#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/file_services.h"
#include "platform/register_lock.h"
#include "platform/temp_dir.h"

namespace molvane {
namespace {

using testing::TempDir;

// A folder closed even to root gives no lock file: the lock is unavailable,
// not held by another. A lock file that exists but cannot be written still
// locks.
TEST(RegisterLock, UnavailableInAClosedFolderTakenOnAReadOnlyLockFile) {
  EXPECT_EQ(RegisterLock::Take("/proc/RegInfo.dat").State(), LockState::kUnavailable);

  TempDir dir;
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
