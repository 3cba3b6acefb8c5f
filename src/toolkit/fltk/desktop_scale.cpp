#include "toolkit/fltk/desktop_scale.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xlib.h>

#include <cmath>
#include <cstdlib>

namespace molvane::toolkit::fltk {

namespace {

// a * b / c rounded half away from zero.
int MulDiv(int a, int b, int c) {
  const long long product = static_cast<long long>(a) * b;
  const long long half = c / 2;
  return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

int ReadDesktopDpi() {
  const char* value = XGetDefault(fl_display, "Xft", "dpi");
  if (value == nullptr) return kDesignDpi;
  char* end = nullptr;
  const double dpi = std::strtod(value, &end);
  if (end == value || !(dpi >= 48 && dpi <= 480)) return kDesignDpi;
  return static_cast<int>(std::lround(dpi));
}

}  // namespace

int DesktopDpi() {
  if (fl_display == nullptr) return kDesignDpi;
  static const int dpi = ReadDesktopDpi();
  return dpi;
}

int ScaledTo(int pixels, int dpi) { return MulDiv(pixels, dpi, kDesignDpi); }

int Scaled(int pixels) { return ScaledTo(pixels, DesktopDpi()); }

int Unscaled(int pixels) { return MulDiv(pixels, kDesignDpi, DesktopDpi()); }

}  // namespace molvane::toolkit::fltk
