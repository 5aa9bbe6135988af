// The thumbnail decoder: JPEG bytes in, a picture or a failure out, never both, never a
// crash, and never more than the decoder's pixel bound, decoded the way the preview does
// (scaled down for its area), at the smallest scale (where a progressive picture is made
// from its DC scans alone, the rest of the file only walked through) and, for small
// pictures, at full size. Reading fewer scans never fails where reading all succeeds.
// The walk of the scans for a decoder that stops early is run on the bytes as well.
// Run with a memory limit (scripts/fuzz gives -rss_limit_mb and -malloc_limit_mb) so
// that a header that makes the decoder allocate without bound is a finding.
#include "check.h"

#include "browser/core/jpegscans.h"
#include "browser/qt/preview.h"
#include "browser/qt/thumbnail.h"

#include <QImage>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void checkPicture(const browser::qt::JpegPicture &picture)
{
    FUZZ_CHECK(picture.image.isNull() != picture.failure.empty());
    if (picture.image.isNull())
        return;
    FUZZ_CHECK(picture.image.width() > 0 && picture.image.height() > 0);
    FUZZ_CHECK(static_cast<long long>(picture.image.width()) * picture.image.height() <= browser::MaxJpegPixels);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const QSize area(327, 425);

    // The scans a decoder that stops early (Windows') reads for the smallest scale.
    if (const auto prefix = browser::scansDecidingScale(bytes, 1))
        FUZZ_CHECK(prefix->scans >= 1 && prefix->scans <= prefix->scansInFile
                   && prefix->scansInFile <= browser::MaxJpegScans);

    const browser::qt::JpegPicture smallest = browser::qt::decodeJpeg(bytes, QSize(1, 1));
    checkPicture(smallest);
    const browser::qt::JpegPicture scaled = browser::qt::decodeJpeg(bytes, area);
    checkPicture(scaled);
    if (scaled.image.isNull())
        return 0;
    // The preview stretches whatever came out over its area.
    QImage preview;
    browser::qt::drawStretched(preview, scaled.image, area);
    FUZZ_CHECK(preview.size() == area);

    if (static_cast<long long>(scaled.image.width()) * scaled.image.height() <= 1'000'000) {
        const browser::qt::JpegPicture full = browser::qt::decodeJpeg(bytes);
        checkPicture(full);
        // A damaged scan that the scaled decode did not need fails the full one alone.
        if (full.image.isNull())
            return 0;
        FUZZ_CHECK(!smallest.image.isNull());
        FUZZ_CHECK(full.image.width() >= scaled.image.width() && full.image.height() >= scaled.image.height());
        FUZZ_CHECK(scaled.image.width() >= smallest.image.width() && scaled.image.height() >= smallest.image.height());
    }
    return 0;
}
