#pragma once
// JPEG files for tests and benchmarks, written with libjpeg.
#include <QColor>
#include <QImage>
#include <QSize>

#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

enum class JpegKind { Baseline, Progressive, Greyscale, ProgressiveGreyscale };

// How a colour picture's chroma is sampled: 2 x 2 (libjpeg's default), 2 x 1 or 1 x 1.
enum class Chroma { Quarter, Half, Full };

// A scan of a progressive file: its components (indexes in the frame), its band of
// coefficients in zigzag order, and the bit before it (0 the first time) and after it.
struct JpegScan {
    std::vector<int> components;
    int first = 0, last = 0, high = 0, low = 0;
};

struct JpegOptions {
    JpegKind kind = JpegKind::Baseline;
    int quality = 95;
    Chroma chroma = Chroma::Quarter;
    std::vector<JpegScan> script; // progressive files only; empty: libjpeg's own progression
    int restartInterval = 0;      // a restart marker after every so many MCUs; 0: none
};

// Throws std::runtime_error with libjpeg's message when it cannot encode.
std::string encodeJpeg(const QImage &picture, const JpegOptions &options);
std::string encodeJpeg(const QImage &picture, JpegKind kind, int quality = 95);

// The whole file decoded by libjpeg at eighths/8 of its size, every scan of it, into
// RGB32: the plain decode that the preview's own decoder must match pixel for pixel.
// Throws std::runtime_error with libjpeg's message when it cannot decode.
QImage decodeEveryScan(std::string_view jpeg, int eighths);

// Random pixels, so that every coefficient of every block carries something.
QImage noisyPicture(QSize size);

// Four flat quarters: red top left, green top right, blue bottom left, white bottom right.
QImage quarteredPicture(QSize size);
inline const QColor quarterColours[4] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255),
                                         QColor(255, 255, 255)};

// The bytes with the frame header's height and width replaced.
std::string withAnnouncedSize(std::string jpeg, int width, int height);

} // namespace testsupport
