#pragma once
// Sets or removes an environment variable for the life of the object, for
// what the test runs or starts meanwhile, and puts the old value back.

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace molvane::testing {

// Sets the variable `name` to `value`, or removes it for a null value. The C
// runtime of Windows has no setenv; an empty value removes the variable there.
inline void PutEnvironment(const std::string& name, const char* value) {
#ifdef _WIN32
  _putenv_s(name.c_str(), value == nullptr ? "" : value);
#else
  if (value == nullptr) {
    unsetenv(name.c_str());
  } else {
    setenv(name.c_str(), value, 1);
  }
#endif
}

class ScopedEnvironment {
 public:
  // A null value removes the variable.
  ScopedEnvironment(std::string name, const char* value) : name_(std::move(name)) {
    if (const char* before = std::getenv(name_.c_str())) before_ = before;
    Put(value);
  }
  ~ScopedEnvironment() { Put(before_ ? before_->c_str() : nullptr); }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  void Put(const char* value) const { PutEnvironment(name_, value); }

  std::string name_;
  std::optional<std::string> before_;
};

}  // namespace molvane::testing
