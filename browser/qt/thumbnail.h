#pragma once
// Thumbnail pictures: JPEG files, baseline or progressive, colour or greyscale, decoded
// with libjpeg into an image of the picture's own size, or smaller through libjpeg's
// DCT scaling when the picture is only going to be shown smaller.
#include "browser/core/picturebounds.h"

#include <QImage>
#include <QSize>

#include <cstddef>
#include <string>
#include <string_view>

namespace browser::qt {

struct JpegPicture {
    QImage image;        // null when the picture could not be read
    std::string failure; // why not (libjpeg's own message or ours), empty on success
};

// Decodes JPEG bytes. With atLeast given, the picture is decoded at the smallest scale
// of 1/8, 2/8 .. 8/8 whose result is still at least atLeast in both directions, so a
// picture much larger than the place it is shown in costs a fraction of a full decode.
// Of a progressive picture only the scans that carry what that scale reads are decoded
// (jpegscans.h); the pixels are exactly those of decoding every scan, and the rest of
// the file is still walked through to its end, so a cut file is found all the same.
// Damaged data (an error, a truncation, a corrupt entropy segment) is a failure, never
// a half-grey picture; libjpeg never writes to the terminal nor ends the program.
JpegPicture decodeJpeg(std::string_view bytes, QSize atLeast = {});

// Reads the file (a native path) and decodes it as above.
JpegPicture readJpegFile(const std::string &nativePath, QSize atLeast = {});

} // namespace browser::qt
