#pragma once
// One program per register: a lock kept in a lock file beside the data file
// (the data file itself is replaced on every write, so it cannot hold one).
// The system drops the lock when the process ends in any way, a kill
// included; the lock file itself stays behind, empty. A lock is held only on
// the lock file that is at its path: a program that finds its locked file
// deleted or replaced in the meantime locks the new one instead, so that a
// lock file removed by hand or by a clean-up tool never lets two in.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace molvane {

enum class LockState {
  kTaken,          // this object holds the lock until it goes
  kHeldElsewhere,  // another program (or another lock object) holds it now
  kUnavailable,    // no lock file can be made there (a read-only folder or medium), or
                   // the file system has no locks
  kRefused,        // a lock file is there but is no plain file (a link, say) or cannot
                   // be opened or locked: another program may hold it, so nobody goes on
};

// The lock file of the register at `data_path`: the same path with ".lock"
// appended ("RegInfo.dat.lock").
[[nodiscard]] std::string LockPathFor(std::string_view data_path);

// The lock of one register, held for as long as the object lives. Move-only.
class RegisterLock {
 public:
  // Holds nothing (state kUnavailable).
  RegisterLock() = default;
  ~RegisterLock() { Release(); }
  RegisterLock(RegisterLock&& other) noexcept
      : handle_(std::exchange(other.handle_, kNoHandle)),
        state_(std::exchange(other.state_, LockState::kUnavailable)),
        path_(std::move(other.path_)) {}
  RegisterLock& operator=(RegisterLock&& other) noexcept {
    if (this != &other) {
      Release();
      handle_ = std::exchange(other.handle_, kNoHandle);
      state_ = std::exchange(other.state_, LockState::kUnavailable);
      path_ = std::move(other.path_);
    }
    return *this;
  }
  RegisterLock(const RegisterLock&) = delete;
  RegisterLock& operator=(const RegisterLock&) = delete;

  // Tries once, without waiting, to lock the register at `data_path`,
  // making its lock file when there is none and the folder allows it. Any
  // other holder, this process included, makes the attempt kHeldElsewhere.
  // A lock file that is a symbolic link is never followed (kRefused).
  [[nodiscard]] static RegisterLock Take(std::string_view data_path);

  [[nodiscard]] LockState State() const { return state_; }
  [[nodiscard]] bool Held() const { return state_ == LockState::kTaken; }

  // Whether the lock still keeps every other program out: it is held, and
  // its lock file is still the one at the path. When that file was deleted
  // or replaced meanwhile (a clean-up tool, a user), another program may
  // have locked a new one: the lock is then taken again on the file at the
  // path, and false when that cannot be had (this object then holds nothing).
  [[nodiscard]] bool Confirm();

  // Removes the lock file and then lets the lock go, for a register that a
  // command locked but never made: no lock file is left beside a file that
  // does not exist. A program waiting for the lock finds its file gone and
  // makes a new one. Does nothing when the lock is not held.
  void ReleaseRemovingFile();

 private:
  static constexpr std::intptr_t kNoHandle = -1;

  RegisterLock(std::intptr_t handle, LockState state, std::string path = {})
      : handle_(handle), state_(state), path_(std::move(path)) {}
  void Release() noexcept;

  std::intptr_t handle_ = kNoHandle;  // the system's handle of the open lock file
  LockState state_ = LockState::kUnavailable;
  std::string path_;  // the data file's, while held
};

}  // namespace molvane
