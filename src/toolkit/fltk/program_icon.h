#pragma once
// The program's icon on Linux desktops.

namespace molvane::toolkit::fltk {

// Gives every window that is shown from now on the program's icon, drawn
// by src/main/make_icon.py as the Windows icon and the desktop's are.
void UseProgramIcon();

}  // namespace molvane::toolkit::fltk
