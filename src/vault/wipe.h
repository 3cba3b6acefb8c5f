#pragma once
// Erasing key material and plain registers. The bytes are cleared at the
// speed of memset (a register of megabytes is wiped at every save of a
// strong one); the empty assembly statement after it tells the compiler
// that the memory is read there, so that it cannot drop the stores as
// writes to memory that is never read again.

#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>

namespace molvane {

inline void WipeBytes(void* data, std::size_t size) {
  if (size == 0) return;
  std::memset(data, 0, size);
  asm volatile("" : : "r"(data) : "memory");
}

// Overwrites a secret string and gives its memory back empty.
inline void WipeString(std::string& secret) {
  WipeBytes(secret.data(), secret.size());
  secret.clear();
  secret.shrink_to_fit();
}

template <class T>
void WipeObject(T& object) {
  static_assert(std::is_trivially_copyable_v<T>, "only plain data can be wiped bytewise");
  WipeBytes(&object, sizeof object);
}

}  // namespace molvane
