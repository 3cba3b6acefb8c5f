#include "store/register_source.h"

#include <map>
#include <string>
#include <utility>

namespace molvane {

namespace {

// The sources in place, by path. Only the GUI thread calls the store.
// Never destroyed: the end of a session, which gives its path back, may
// run among the exit handlers, after the program's statics are gone.
using SourceMap = std::map<std::string, std::unique_ptr<RegisterSource>, std::less<>>;

SourceMap& Sources() {
  static auto* const sources = new SourceMap;
  return *sources;
}

}  // namespace

void UseRegisterSource(std::string_view path, std::unique_ptr<RegisterSource> source) {
  auto& sources = Sources();
  if (source) {
    sources.insert_or_assign(std::string(path), std::move(source));
  } else if (const auto found = sources.find(path); found != sources.end()) {
    sources.erase(found);
  }
}

RegisterSource* RegisterSourceFor(std::string_view path) {
  auto& sources = Sources();
  if (sources.empty()) return nullptr;
  const auto found = sources.find(path);
  return found == sources.end() ? nullptr : found->second.get();
}

}  // namespace molvane
