#pragma once
// The desktop's scale. Forms are drawn at 96 DPI; the desktop names its
// DPI in the Xft.dpi resource (GNOME, KDE and Xfce set it), and every form
// pixel, font size and event place is scaled by it as the Windows window
// scales by the system's DPI. Nothing is scaled until the display is open.

namespace molvane::toolkit::fltk {

inline constexpr int kDesignDpi = 96;

// The DPI of Xft.dpi when it holds a whole number from 48 to 480, rounded;
// else 96. Read once, once the display is open; 96 before.
[[nodiscard]] int DesktopDpi();

// Form pixels at the desktop's DPI, rounded half away from zero as the
// Windows window's MulDiv rounds.
[[nodiscard]] int Scaled(int pixels);

// Desktop pixels back in form pixels, rounded likewise.
[[nodiscard]] int Unscaled(int pixels);

// `pixels` at 96 DPI in pixels at `dpi`, rounded half away from zero.
[[nodiscard]] int ScaledTo(int pixels, int dpi);

}  // namespace molvane::toolkit::fltk
