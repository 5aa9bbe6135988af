#pragma once
// Thumbnail pictures on Windows, decoded by the system's imaging component: at a reduced
// scale where the decoder can shrink while decoding, otherwise decoded whole and scaled.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace browser::win32 {

// 32-bit pixels, top row first, each 0x00RRGGBB (blue in the lowest byte).
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// The picture in the file (a native path), at least atLeastWidth x atLeastHeight where it
// is larger than that (0 x 0: its full size). Nothing when the file is missing, too
// large, damaged or no picture at all; a header that announces more than MaxJpegPixels
// is refused before any pixel is decoded. COM must be initialised on the thread.
std::optional<Picture> decodePicture(const std::string &nativePath, int atLeastWidth = 0, int atLeastHeight = 0);

} // namespace browser::win32
