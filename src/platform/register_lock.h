#pragma once
// One program per register: a lock kept in a lock file beside the data file
// (the data file itself is replaced on every write, so it cannot hold one).
// The system drops the lock when the process ends in any way, a kill
// included; the lock file itself stays behind, empty and harmless.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace molvane {

enum class LockState {
  kTaken,          // this object holds the lock until it goes
  kHeldElsewhere,  // another program (or another lock object) holds it now
  kUnavailable,    // no lock file can be made or opened there (a read-only folder or medium)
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
        state_(std::exchange(other.state_, LockState::kUnavailable)) {}
  RegisterLock& operator=(RegisterLock&& other) noexcept {
    if (this != &other) {
      Release();
      handle_ = std::exchange(other.handle_, kNoHandle);
      state_ = std::exchange(other.state_, LockState::kUnavailable);
    }
    return *this;
  }
  RegisterLock(const RegisterLock&) = delete;
  RegisterLock& operator=(const RegisterLock&) = delete;

  // Tries once, without waiting, to lock the register at `data_path`,
  // making its lock file when there is none and the folder allows it. Any
  // other holder, this process included, makes the attempt kHeldElsewhere.
  [[nodiscard]] static RegisterLock Take(std::string_view data_path);

  [[nodiscard]] LockState State() const { return state_; }
  [[nodiscard]] bool Held() const { return state_ == LockState::kTaken; }

 private:
  static constexpr std::intptr_t kNoHandle = -1;

  RegisterLock(std::intptr_t handle, LockState state) : handle_(handle), state_(state) {}
  void Release() noexcept;

  std::intptr_t handle_ = kNoHandle;  // the system's handle of the open lock file
  LockState state_ = LockState::kUnavailable;
};

}  // namespace molvane
