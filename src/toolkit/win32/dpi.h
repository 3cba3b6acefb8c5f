#pragma once
// The form's pixels and fonts at the DPI of the screen a window is on.
// A form is designed at 96 DPI, where every size is exactly the form's.

#include <windows.h>

namespace molvane::toolkit::win32 {

inline constexpr UINT kDesignDpi = 96;

// Asks for per-monitor awareness (version 2, else version 1) when the
// manifest has not set it already. A refused call leaves the process
// system-aware, which scales by the one system DPI instead.
void DeclareDpiAwareness();

// The DPI of `window`'s screen; the system DPI for a window not made yet.
[[nodiscard]] UINT DpiOf(HWND window);

// `pixels` at 96 DPI, scaled to `dpi`.
[[nodiscard]] int Scaled(int pixels, UINT dpi);

// `pixels` at `dpi`, back in the form's 96-DPI pixels.
[[nodiscard]] int Unscaled(int pixels, UINT dpi);

// The system's default GUI font at `dpi`; the caller deletes it.
[[nodiscard]] HFONT MakeGuiFont(UINT dpi);

}  // namespace molvane::toolkit::win32
