#include "toolkit/fltk/font_weight.h"

#include <fontconfig/fontconfig.h>

namespace molvane::toolkit::fltk {

namespace {

// Applied to the pattern Xft builds for a font, before fontconfig matches it.
constexpr char kRegularForMedium[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <match target="pattern">
    <test name="weight" compare="eq"><const>medium</const></test>
    <edit name="weight" mode="assign"><const>regular</const></edit>
  </match>
</fontconfig>
)";

}  // namespace

bool AskRegularWeightForPlainFaces() {
  // The current configuration is the one Xft's matching consults; getting
  // it loads the system's configuration first, so the rule comes last.
  FcConfig* config = FcConfigGetCurrent();
  return config != nullptr &&
         FcConfigParseAndLoadFromMemory(
             config, reinterpret_cast<const FcChar8*>(kRegularForMedium), FcTrue) == FcTrue;
}

}  // namespace molvane::toolkit::fltk
