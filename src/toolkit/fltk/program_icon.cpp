#include "toolkit/fltk/program_icon.h"

#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Window.H>

#include "program_icon_pixels.h"

namespace molvane::toolkit::fltk {

void UseProgramIcon() {
  // FLTK copies the images: these need not outlive the call.
  const Fl_RGB_Image small(icon::kRgba16, 16, 16, 4);
  const Fl_RGB_Image medium(icon::kRgba32, 32, 32, 4);
  const Fl_RGB_Image large(icon::kRgba48, 48, 48, 4);
  const Fl_RGB_Image* icons[] = {&small, &medium, &large};
  Fl_Window::default_icons(icons, 3);
}

}  // namespace molvane::toolkit::fltk
