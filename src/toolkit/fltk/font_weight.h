#pragma once
// FLTK 1.3 asks Xft for its plain faces at the medium weight (100), a step
// heavier than regular (80). The program's own face has a regular weight
// alone, which fontconfig then picks anyway; but where it is missing and a
// family with a Medium face stands in (the Noto and Source Han CJK families
// of many desktops), every label and box would be drawn in that heavier
// face, bolder than the Windows window's regular text.

namespace molvane::toolkit::fltk {

// Has fontconfig give the regular weight wherever the medium one is asked
// for (the bold faces are left as they are). Called before the first text
// is drawn; false when fontconfig refuses the rule.
bool AskRegularWeightForPlainFaces();

}  // namespace molvane::toolkit::fltk
