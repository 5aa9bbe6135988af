#pragma once
// The owners of GDI objects and device contexts, under the window layer's names: they
// live in the system folder (platform/windows/gdi.h), where the system's box uses them too.
#include "platform/windows/gdi.h"

namespace platform::win32 {

using platform::Bitmap;
using platform::Brush;
using platform::Font;
using platform::MemoryDC;
using platform::ScopedGetDC;
using platform::ScopedPaint;
using platform::ScopedSelectObject;

} // namespace platform::win32
