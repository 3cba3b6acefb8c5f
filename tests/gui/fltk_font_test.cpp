// The weight fontconfig is asked for when FLTK opens the program's faces.

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include "toolkit/fltk/font_weight.h"

namespace molvane::toolkit::fltk {
namespace {

// The weight of the pattern Xft builds for `family` at `weight` once
// fontconfig's pattern rules have edited it.
int AskedWeight(const char* family, int weight) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, weight);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  double asked = -1;
  FcPatternGetDouble(pattern, FC_WEIGHT, 0, &asked);
  FcPatternDestroy(pattern);
  return static_cast<int>(asked);
}

TEST(FontWeight, PlainFacesAreAskedForAtTheRegularWeightAndBoldOnesStayBold) {
  ASSERT_TRUE(AskRegularWeightForPlainFaces());
  EXPECT_EQ(AskedWeight("WenQuanYi Micro Hei", FC_WEIGHT_MEDIUM), FC_WEIGHT_REGULAR);
  EXPECT_EQ(AskedWeight("Noto Sans CJK SC", FC_WEIGHT_MEDIUM), FC_WEIGHT_REGULAR);
  EXPECT_EQ(AskedWeight("WenQuanYi Micro Hei", FC_WEIGHT_BOLD), FC_WEIGHT_BOLD);
}

}  // namespace
}  // namespace molvane::toolkit::fltk
