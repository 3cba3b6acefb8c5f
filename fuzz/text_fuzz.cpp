// The text primitives on any text and pattern, at any position and count:
// results stay within bounds, a hit is a real occurrence at a character
// start with none before it, and the pieces of a split join back into the
// text.
//
// Input: a flag byte (bit 0: case-insensitive), a 16-bit start position, a
// 16-bit count, then the text, the pattern and the replacement separated by
// 0x1F bytes. The pattern is also the split delimiter.

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_input.h"
#include "text/text_primitives.h"

namespace molvane {
namespace {

using fuzz::EqualFoldingCase;
using fuzz::ExactCopy;
using fuzz::Require;

// Positions and counts the fuzzer is unlikely to reach on its own.
constexpr int kExtremes[] = {INT_MIN, -1, 0, 1, INT_MAX};

// Zero-based character starts of `text` met when stepping from `from`: a
// byte of 0x80 or above takes the next byte with it.
std::vector<std::size_t> CharacterStarts(std::string_view text, std::size_t from) {
  std::vector<std::size_t> starts;
  for (std::size_t i = from; i < text.size();) {
    starts.push_back(i);
    i += static_cast<unsigned char>(text[i]) >= 0x80 && i + 1 < text.size() ? 2 : 1;
  }
  return starts;
}

void CheckFind(std::string_view text, std::string_view what, int start, bool case_insensitive) {
  const int found = FindText(text, what, start, case_insensitive);
  Require(found == -1 || (found >= 1 && static_cast<std::size_t>(found) <= text.size()),
          "FindText outside the text");
  if (what.empty() || found == -1) return;
  const std::size_t from = start < 1 ? 0 : static_cast<std::size_t>(start) - 1;
  const auto at = static_cast<std::size_t>(found) - 1;
  Require(at >= from, "FindText hit before the start");
  const std::string_view hit = text.substr(at, what.size());
  Require(case_insensitive ? EqualFoldingCase(hit, what) : hit == what,
          "FindText hit is no occurrence");
  bool at_character_start = false;
  for (const std::size_t i : CharacterStarts(text, from)) at_character_start |= i == at;
  Require(at_character_start, "FindText hit inside a character");
}

// A case-sensitive search finds exactly the first occurrence at a
// character start, and a case-insensitive one finds it or an earlier one.
void CheckFirstHit(std::string_view text, std::string_view what, int start) {
  if (what.empty()) return;
  const std::size_t from = start < 1 ? 0 : static_cast<std::size_t>(start) - 1;
  int expected = -1;
  for (const std::size_t i : CharacterStarts(text, from)) {
    if (text.substr(i, what.size()) == what) {
      expected = static_cast<int>(i) + 1;
      break;
    }
  }
  Require(FindText(text, what, start) == expected, "FindText missed the first occurrence");
  const int folded = FindText(text, what, start, true);
  Require(expected == -1 || (folded != -1 && folded <= expected),
          "a case-insensitive search missed an exact occurrence");
}

void CheckReplace(std::string_view text, std::string_view what, std::string_view with,
                  bool case_insensitive) {
  const std::string replaced = ReplaceText(text, what, with, !case_insensitive);
  if (text.empty() || what.empty())
    Require(replaced == text, "ReplaceText changed a text it must keep");
  if (FindText(text, what) == -1 && !case_insensitive) {
    Require(replaced == text, "ReplaceText changed a text without occurrences");
  }
  Require(ReplaceText(text, what, what) == text, "replacing a pattern by itself changed the text");
}

void CheckSplit(std::string_view text, std::string_view delimiter) {
  const std::vector<std::string> pieces = SplitText(text, delimiter);
  if (text.empty()) Require(pieces.empty(), "SplitText of the empty text gave pieces");
  std::string joined;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i != 0) joined += delimiter;
    joined += pieces[i];
    if (!delimiter.empty()) {
      Require(FindText(pieces[i], delimiter) == -1, "a piece of a split holds the delimiter");
    }
  }
  // Only a trailing delimiter is dropped.
  const bool whole = joined == text;
  const bool less_trailing = text.ends_with(delimiter) && joined + std::string(delimiter) == text;
  Require(whole || (less_trailing && !delimiter.empty()),
          "the pieces of a split do not join into the text");
}

void CheckSpaces(std::string_view text) {
  const std::string trimmed = TrimSpaces(text);
  const std::string removed = RemoveSpaces(text);
  Require(text.find(trimmed) != std::string_view::npos, "TrimSpaces gave no piece of the text");
  Require(TrimSpaces(trimmed) == trimmed, "TrimSpaces left a space at an end");
  Require(RemoveSpaces(trimmed) == removed, "TrimSpaces removed more than spaces");
  Require(RemoveSpaces(removed) == removed, "RemoveSpaces left a space");
  // What RemoveSpaces keeps are bytes of the text, in their order.
  std::size_t next = 0;
  for (const char c : removed) {
    next = text.find(c, next);
    Require(next != std::string_view::npos, "RemoveSpaces made up a byte");
    ++next;
  }
}

void CheckCuts(std::string_view text, int start, int n) {
  const auto count = [&](int m) {
    return m < 1 ? 0 : std::min(static_cast<std::size_t>(m), text.size());
  };
  Require(LeftText(text, n) == text.substr(0, count(n)), "LeftText is no prefix of its size");
  Require(RightText(text, n) == text.substr(text.size() - count(n)),
          "RightText is no suffix of its size");
  const std::string mid = MidText(text, start, n);
  if (start < 1 || static_cast<std::size_t>(start) > text.size() || n < 1) {
    Require(mid.empty(), "MidText out of range gave bytes");
  } else {
    Require(mid == text.substr(static_cast<std::size_t>(start) - 1, count(n)),
            "MidText cut wrongly");
  }
  Require(TextLength(text) == static_cast<int>(text.size()), "TextLength is not the byte count");
  Require(TextToBytes(text) == text, "TextToBytes changed the bytes");
  const std::string plain = BytesToText(text);
  Require(text.starts_with(plain) && plain.find('\0') == std::string::npos &&
              (plain.size() == text.size() || text[plain.size()] == '\0'),
          "BytesToText did not stop at the first zero byte");
}

}  // namespace
}  // namespace molvane

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  molvane::fuzz::FuzzInput input(data, size);
  const bool case_insensitive = (input.Byte() & 1) != 0;
  const int start = input.Int16();
  const int n = input.Int16();
  const molvane::fuzz::ExactCopy text_copy(input.Piece());
  const molvane::fuzz::ExactCopy what_copy(input.Piece());
  const molvane::fuzz::ExactCopy with_copy(input.Rest());
  const std::string_view text = text_copy.view();
  const std::string_view what = what_copy.view();

  for (const int position : {start, 1}) {
    molvane::CheckFind(text, what, position, case_insensitive);
    molvane::CheckFirstHit(text, what, position);
  }
  for (const int extreme : molvane::kExtremes) {
    molvane::CheckFind(text, what, extreme, case_insensitive);
    molvane::CheckCuts(text, extreme, n);
    molvane::CheckCuts(text, start, extreme);
  }
  molvane::CheckCuts(text, start, n);
  molvane::CheckReplace(text, what, with_copy.view(), case_insensitive);
  molvane::CheckSplit(text, what);
  molvane::CheckSpaces(text);
  return 0;
}
