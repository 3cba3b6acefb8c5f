#pragma once
// How a backend finds one of its window's controls by the form's name.

#include <string_view>

namespace molvane::toolkit {

// A name the form does not hold is a programming error: writes one line
// naming the kind of control and the name (UTF-8) to standard error and
// aborts the process.
[[noreturn]] void NoControlNamed(std::string_view kind, std::string_view name);

// The control `name` in a backend's map from names to owning pointers.
template <class Map>
auto& ControlNamed(Map& controls, std::string_view name, std::string_view kind) {
  const auto found = controls.find(name);
  if (found == controls.end()) NoControlNamed(kind, name);
  return *found->second;
}

}  // namespace molvane::toolkit
