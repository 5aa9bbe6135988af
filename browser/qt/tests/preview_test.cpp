// Thumbnails decoded with libjpeg and drawn into the preview picture, or the notice.
#include "tests/support/jpegfixture.h"

#include "browser/core/jpegscans.h"
#include "browser/qt/preview.h"
#include "browser/qt/thumbnail.h"
#include "platform/files.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <optional>
#include <string>

using namespace browser;
using namespace browser::qt;
using namespace testsupport;

namespace {

// The area most tests give the preview. 654 x 850 is exactly twice it and 2616 x 3400 eight times
// it, so those pictures land on the 4/8 and 1/8 scales with no rounding.
const QSize previewArea(327, 425);

// The window's font: Arial at 12 pixels. showLikeTheWindow passes it through noticeFont, so the
// notice is sized the way the window would size it.
QFont windowFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    return font;
}

// What the window shows for a thumbnail file (nothing: no file to read): the picture, or
// the notice its presenter asks for when the picture cannot be shown. True: the picture.
bool showLikeTheWindow(QImage &preview, const std::optional<std::string> &nativePath, QSize area)
{
    // The && means drawThumbnail is tried only when there is a path. No path, or a failed draw,
    // both fall through to the notice.
    if (nativePath && drawThumbnail(preview, *nativePath, area))
        return true;
    // The notice is drawn into the same image the picture would have gone to. Whatever the image
    // held before is expected to be replaced, which noticeWhenThereIsNoPictureToShow checks.
    drawNotice(preview, area, noticeFont(windowFont()));
    return false;
}

// The grey the fixture's greyscale picture holds for a colour.
int greyOf(const QColor &colour)
{
    // Qt's own RGB32 to Grayscale8 conversion of a single pixel gives the expected grey. That grey
    // is then compared with what a greyscale JPEG decodes to.
    QImage pixel(1, 1, QImage::Format_RGB32);
    pixel.fill(colour);
    return pixel.convertToFormat(QImage::Format_Grayscale8).pixelColor(0, 0).red();
}

// In colour, each channel may be off by up to 48, which covers JPEG loss at quality 95 plus chroma
// subsampling. In grey, the pixel must be neutral and within 12 of the converted grey.
bool near(const QColor &seen, const QColor &expected, bool grey)
{
    const int tolerance = 48;
    // Requiring red == green == blue also proves that a greyscale decode converted to RGB32
    // carries no colour cast.
    if (grey) // the four greys lie closer together
        return std::abs(seen.red() - greyOf(expected)) <= 12 && seen.red() == seen.green()
            && seen.green() == seen.blue();
    return std::abs(seen.red() - expected.red()) <= tolerance && std::abs(seen.green() - expected.green()) <= tolerance
        && std::abs(seen.blue() - expected.blue()) <= tolerance;
}

QString describe(const QColor &colour)
{
    return QStringLiteral("(%1, %2, %3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

// Progression scripts beside libjpeg's own (which refines DC in the middle).
enum class Script { LibjpegOwn, DcRefinedLast, BandsInTwoBits, BandsRefinedWhole, CoefficientAScan, AcNeverRefined };

// Each JpegScan is written as component list, first and last coefficient, then the
// successive-approximation high and low bits, so {all, 0, 0, 0, 1} is DC without its last bit.
// LibjpegOwn adds no scans, leaving the script to encodeJpeg.
std::vector<JpegScan> scriptFor(Script script, int components)
{
    // The component indices 0 to components - 1. Only the DC scans use all of them at once; every
    // AC scan below names a single component, as progressive JPEG requires.
    std::vector<int> all;
    for (int c = 0; c < components; ++c)
        all.push_back(c);
    std::vector<JpegScan> scans;
    switch (script) {
    case Script::LibjpegOwn:
        break;
    case Script::DcRefinedLast: // DC's first bits, every AC whole, DC's last bit
        // DC first bits (Al = 1), then each component's whole AC range 1-63, then DC's last bit
        // (Ah = 1, Al = 0). For greyscale that makes 3 scans, the inFile count of the "DC refined
        // last" row.
        scans.push_back({all, 0, 0, 0, 1});
        for (int c : all)
            scans.push_back({{c}, 1, 63, 0, 0});
        scans.push_back({all, 0, 0, 1, 0});
        break;
    case Script::BandsInTwoBits:      // DC whole; bands of AC, each first without its last bit,
    case Script::BandsRefinedWhole: { // then that bit band by band, or for all AC at once
        // The nine bands cover 1 to 63 with no gap or overlap. Greyscale therefore gets 1 + 9 + 9
        // = 19 scans with BandsInTwoBits and 1 + 9 + 1 = 11 with BandsRefinedWhole, the counts
        // keepsOnlyTheScansTheScaleReads expects.
        const int bands[][2] = {{1, 2}, {3, 5}, {6, 9}, {10, 14}, {15, 20}, {21, 27}, {28, 35}, {36, 44}, {45, 63}};
        scans.push_back({all, 0, 0, 0, 0});
        for (int c : all)
            for (const auto &band : bands)
                scans.push_back({{c}, band[0], band[1], 0, 1});
        // Refinements run from the last component back to the first, so a component's refinement
        // does not follow directly after its first bits.
        for (int c = components - 1; c >= 0; --c) {
            if (script == Script::BandsRefinedWhole)
                scans.push_back({{c}, 1, 63, 1, 0});
            else
                for (const auto &band : bands)
                    scans.push_back({{c}, band[0], band[1], 1, 0});
        }
        break;
    }
    case Script::CoefficientAScan: // each AC coefficient in a scan of its own
        // One DC scan, then for k = 1 to 63 one scan per component: 64 scans for greyscale and 190
        // for three components.
        scans.push_back({all, 0, 0, 0, 0});
        for (int k = 1; k < 64; ++k)
            for (int c : all)
                scans.push_back({{c}, k, k, 0, 0});
        break;
    // Every AC scan stops at Al = 1 and no Ah = 1 scan follows. Greyscale gets 2 scans.
    case Script::AcNeverRefined: // AC's last bit never comes: libjpeg smooths the blocks
        scans.push_back({all, 0, 0, 0, 0});
        for (int c : all)
            scans.push_back({{c}, 1, 63, 0, 1});
        break;
    }
    return scans;
}

// The component count must match the kind, because scriptFor names components by index: 1 for
// either greyscale kind, 3 otherwise. The 95 and restartInterval pass straight into JpegOptions.
std::string jpegOf(const QImage &picture, JpegKind kind, Chroma chroma, Script script, int restartInterval = 0)
{
    const int components = kind == JpegKind::Greyscale || kind == JpegKind::ProgressiveGreyscale ? 1 : 3;
    return encodeJpeg(picture, JpegOptions{kind, 95, chroma, scriptFor(script, components), restartInterval});
}

// Walks row by row over expected's size and reports the first pixel that differs as text for the
// failure message. It returns an empty string when every pixel matches.
QString firstDifference(const QImage &seen, const QImage &expected)
{
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (seen.pixel(x, y) != expected.pixel(x, y))
                return QStringLiteral("at %1, %2: %3, expected %4")
                    .arg(x)
                    .arg(y)
                    .arg(describe(seen.pixelColor(x, y)), describe(expected.pixelColor(x, y)));
    return {};
}

} // namespace

// The picture of jpegfixture's four quarters fills image wholly: each corner and the
// middle of each quarter has its quarter's colour, and the quarters meet in the middle.
void verifyQuartersFill(const QImage &image, bool grey)
{
    // With w = 327 and h = 425, the probes sit 1 pixel in from each corner, at the quarter centres
    // (81, 106) to (245, 318), and 8 pixels either side of the middle at 155 or 171 and 204 or
    // 220. A picture that does not fill the area fails at the corners.
    const int w = image.width(), h = image.height();
    struct Probe {
        int x, y, quarter;
    };
    const Probe probes[] = {
        {1, 1, 0},
        {w - 2, 1, 1},
        {1, h - 2, 2},
        {w - 2, h - 2, 3},
        {w / 4, h / 4, 0},
        {3 * w / 4, h / 4, 1},
        {w / 4, 3 * h / 4, 2},
        {3 * w / 4, 3 * h / 4, 3},
        {w / 2 - 8, h / 2 - 8, 0},
        {w / 2 + 8, h / 2 - 8, 1},
        {w / 2 - 8, h / 2 + 8, 2},
        {w / 2 + 8, h / 2 + 8, 3},
    };
    // Each probe names which of quarterColours it expects. Grey switches near to its neutral-grey
    // rule.
    for (const Probe &probe : probes) {
        const QColor seen = image.pixelColor(probe.x, probe.y);
        QVERIFY2(near(seen, quarterColours[probe.quarter], grey),
                 qPrintable(QStringLiteral("at %1, %2: %3, expected %4")
                                .arg(probe.x)
                                .arg(probe.y)
                                .arg(describe(seen), describe(quarterColours[probe.quarter]))));
    }
}

// White, with red text centred: every other pixel is red blended into white.
void verifyNotice(const QImage &image, QSize area)
{
    // The notice must occupy exactly the requested area, so an image left at an older size fails
    // here.
    QCOMPARE(image.size(), area);
    // The bounding box starts inverted (left at the width, right at -1) so that the first
    // non-white pixel sets it. If no pixel is non-white, the fullRed check below fails first.
    int left = area.width(), right = -1, top = area.height(), bottom = -1, fullRed = 0;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c == QColor(Qt::white))
                continue;
            // Antialiased red text over white keeps red near 255 while green and blue fall
            // together. Anything else, such as a leftover quarter colour, fails here.
            QVERIFY2(c.red() >= 250 && c.green() == c.blue(), qPrintable(describe(c)));
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            // A green below 60 counts as a pixel near full red. More than 100 of them show that
            // text was drawn rather than a faint smudge.
            if (c.green() < 60)
                ++fullRed;
        }
    QVERIFY2(fullRed > 100, "no red text");
    // For the 327-wide area, the text must span 101 to 286 pixels across and 11 to 39 down. Its
    // centre must lie within 4 pixels of the middle across and 8 down.
    QVERIFY2(right - left > 100 && right - left < area.width() - 40, qPrintable(QString::number(right - left)));
    QVERIFY2(bottom - top > 10 && bottom - top < 40, qPrintable(QString::number(bottom - top)));
    QVERIFY2(std::abs((left + right) / 2 - area.width() / 2) <= 4, qPrintable(QString::number((left + right) / 2)));
    QVERIFY2(std::abs((top + bottom) / 2 - area.height() / 2) <= 8, qPrintable(QString::number((top + bottom) / 2)));
}

class PreviewTest : public QObject {
    Q_OBJECT

private:
    // Holds every file the tests write. QTemporaryDir removes the folder when the test object is
    // destroyed.
    QTemporaryDir m_folder;

    // Writes bytes under name in the temporary folder with platform::writeFileAtomically and
    // returns the path as a std::string, ready for showLikeTheWindow.
    std::string file(const char *name, const std::string &bytes)
    {
        std::string path = (m_folder.path() + QLatin1Char('/') + QLatin1String(name)).toStdString();
        platform::writeFileAtomically(path, bytes);
        return path;
    }

private Q_SLOTS:
    // Rows give picture, area and the expected decoded size. 2400 x 3200 at 1/8 would be 300 x
    // 400, short of 327 x 425, so 2/8 (600 x 800) is the smallest that covers the area. 1308 x 850
    // at 3/8 falls short in height, so 4/8 gives 654 x 425.
    void decodesAtTheSmallestScaleCoveringTheArea_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("area");
        QTest::addColumn<QSize>("decoded");
        QTest::newRow("no area: full size") << QSize(654, 850) << QSize() << QSize(654, 850);
        QTest::newRow("twice the area: 4/8") << QSize(654, 850) << previewArea << QSize(327, 425);
        QTest::newRow("eight times: 1/8") << QSize(2616, 3400) << previewArea << QSize(327, 425);
        QTest::newRow("1/8 falls short: 2/8") << QSize(2400, 3200) << previewArea << QSize(600, 800);
        QTest::newRow("3000 x 4000: 1/8, rounded up") << QSize(3000, 4000) << previewArea << QSize(375, 500);
        QTest::newRow("wide: the height decides") << QSize(1308, 850) << previewArea << QSize(654, 425);
        QTest::newRow("smaller than the area: full size") << QSize(200, 300) << previewArea << QSize(200, 300);
        QTest::newRow("shorter than the area: full size") << QSize(1600, 300) << previewArea << QSize(1600, 300);
    }

    // An empty area means no scaling. Otherwise the decoder picks the scale itself, and the result
    // must still show all four quarters at their places.
    void decodesAtTheSmallestScaleCoveringTheArea()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, area);
        QFETCH(QSize, decoded);
        const JpegPicture result = decodeJpeg(encodeJpeg(quarteredPicture(picture), JpegKind::Baseline), area);
        QVERIFY2(result.failure.empty(), result.failure.c_str());
        QCOMPARE(result.image.size(), decoded);
        verifyQuartersFill(result.image, false);
    }

    void decodesEveryKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("baseline") << int(JpegKind::Baseline);
        QTest::newRow("progressive") << int(JpegKind::Progressive);
        QTest::newRow("greyscale") << int(JpegKind::Greyscale);
        QTest::newRow("progressive greyscale") << int(JpegKind::ProgressiveGreyscale);
    }

    void decodesEveryKind()
    {
        QFETCH(int, kind);
        const auto jpegKind = static_cast<JpegKind>(kind);
        // Each kind is decoded at full size and at 40 x 30, a quarter of 160 x 120 and therefore
        // the 2/8 scale.
        for (const QSize area : {QSize(), QSize(40, 30)}) {
            const JpegPicture result = decodeJpeg(encodeJpeg(quarteredPicture({160, 120}), jpegKind), area);
            QVERIFY2(result.failure.empty(), result.failure.c_str());
            QCOMPARE(result.image.size(), area.isEmpty() ? QSize(160, 120) : QSize(40, 30));
            // The image is converted to RGB32 first so pixelColor reads greyscale and colour
            // results alike.
            verifyQuartersFill(result.image.convertToFormat(QImage::Format_RGB32),
                               jpegKind == JpegKind::Greyscale || jpegKind == JpegKind::ProgressiveGreyscale);
        }
    }

    // At every scale the preview can choose, the preview's decoder gives exactly the
    // pixels of the plain decode of every scan, however the file's scans are cut.
    void decodesAsEveryScanWould_data()
    {
        // Enums travel as ints because QTest columns need registered types. The test casts them
        // back.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("chroma");
        QTest::addColumn<int>("script");
        QTest::addColumn<int>("restartInterval");
        // restartInterval defaults to 0, so only the row that sets 5 writes restart markers.
        const auto row = [](const char *name, JpegKind kind, Chroma chroma, Script script, int restartInterval = 0) {
            QTest::newRow(name) << int(kind) << int(chroma) << int(script) << restartInterval;
        };
        row("baseline, 4:2:0", JpegKind::Baseline, Chroma::Quarter, Script::LibjpegOwn);
        row("baseline, greyscale", JpegKind::Greyscale, Chroma::Quarter, Script::LibjpegOwn);
        row("libjpeg's progression, 4:2:0", JpegKind::Progressive, Chroma::Quarter, Script::LibjpegOwn);
        row("libjpeg's progression, 4:2:2", JpegKind::Progressive, Chroma::Half, Script::LibjpegOwn);
        row("libjpeg's progression, 4:4:4", JpegKind::Progressive, Chroma::Full, Script::LibjpegOwn);
        row("libjpeg's progression, greyscale", JpegKind::ProgressiveGreyscale, Chroma::Quarter, Script::LibjpegOwn);
        row("libjpeg's progression, restart markers", JpegKind::Progressive, Chroma::Quarter, Script::LibjpegOwn, 5);
        row("DC refined last, 4:2:0", JpegKind::Progressive, Chroma::Quarter, Script::DcRefinedLast);
        row("DC refined last, greyscale", JpegKind::ProgressiveGreyscale, Chroma::Quarter, Script::DcRefinedLast);
        row("bands in two bits, 4:2:0", JpegKind::Progressive, Chroma::Quarter, Script::BandsInTwoBits);
        row("bands in two bits, 4:4:4", JpegKind::Progressive, Chroma::Full, Script::BandsInTwoBits);
        row("bands refined whole, 4:2:0", JpegKind::Progressive, Chroma::Quarter, Script::BandsRefinedWhole);
        row("a coefficient a scan, 4:2:0", JpegKind::Progressive, Chroma::Quarter, Script::CoefficientAScan);
        row("a coefficient a scan, 4:4:4", JpegKind::Progressive, Chroma::Full, Script::CoefficientAScan);
        row("a coefficient a scan, greyscale", JpegKind::ProgressiveGreyscale, Chroma::Quarter,
            Script::CoefficientAScan);
        row("AC never refined, 4:2:0", JpegKind::Progressive, Chroma::Quarter, Script::AcNeverRefined);
    }

    void decodesAsEveryScanWould()
    {
        QFETCH(int, kind);
        QFETCH(int, chroma);
        QFETCH(int, script);
        QFETCH(int, restartInterval);
        // 203 and 157 are multiples of neither 8 nor 16, so partial blocks at the right and bottom
        // edges are covered for every chroma layout.
        const QSize size(203, 157); // no whole number of blocks either way
        const std::string jpeg = jpegOf(noisyPicture(size), static_cast<JpegKind>(kind), static_cast<Chroma>(chroma),
                                        static_cast<Script>(script), restartInterval);
        for (int eighths = 1; eighths <= 8; ++eighths) {
            // decodeEveryScan is the reference: the file decoded at this scale with all of its
            // scans.
            const QImage expected = decodeEveryScan(jpeg, eighths);
            // The smallest area that makes the decoder choose this scale.
            const QSize area((size.width() * eighths + 7) / 8, (size.height() * eighths + 7) / 8);
            // The area is the picture times eighths/8, rounded up. For 3/8 that gives (609 + 7) /
            // 8 = 77 by (471 + 7) / 8 = 59, and the decoder must land on exactly 3/8.
            const JpegPicture seen = decodeJpeg(jpeg, area);
            QVERIFY2(seen.failure.empty(), seen.failure.c_str());
            QCOMPARE(seen.image.size(), expected.size());
            const QImage pixels = seen.image.convertToFormat(QImage::Format_RGB32);
            // The comparison is exact, pixel for pixel. Dropping a scan the scale reads would
            // change pixels and fail here.
            QVERIFY2(pixels == expected,
                     qPrintable(QStringLiteral("%1/8: %2").arg(eighths).arg(firstDifference(pixels, expected))));
        }
    }

    // Which scans a scale needs: those of the coefficients its inverse DCT reads, and
    // nothing at all (the whole file is decoded) for a file that is not sound.
    void keepsOnlyTheScansTheScaleReads_data()
    {
        // Rows carry the JPEG bytes, the block size each component is decoded at, the scans
        // expected to be kept (-1 when selectScans returns nothing), and the scan count in the
        // file.
        QTest::addColumn<QByteArray>("jpeg");
        QTest::addColumn<QList<int>>("blockSizes"); // per component
        QTest::addColumn<int>("kept");              // -1: nothing chosen
        QTest::addColumn<int>("inFile");
        const QImage picture = noisyPicture({64, 48});
        auto bytes = [](const std::string &text) { return QByteArray(text.data(), qsizetype(text.size())); };
        const auto jpeg = [&](JpegKind kind, Chroma chroma, Script script) {
            return bytes(jpegOf(picture, kind, chroma, script));
        };
        const QByteArray grey = jpeg(JpegKind::ProgressiveGreyscale, Chroma::Quarter, Script::LibjpegOwn);
        const QByteArray eachCoefficient =
            jpeg(JpegKind::ProgressiveGreyscale, Chroma::Quarter, Script::CoefficientAScan);
        // libjpeg's own: DC's first bits, 4 luma AC scans, 2 of each chroma, DC's last bit.
        QTest::newRow("4:2:0 at 1/8: DC, and all of chroma (2 x 2)")
            << jpeg(JpegKind::Progressive, Chroma::Quarter, Script::LibjpegOwn) << QList<int>{1, 2, 2} << 6 << 10;
        QTest::newRow("4:4:4 at 1/8: the two DC scans")
            << jpeg(JpegKind::Progressive, Chroma::Full, Script::LibjpegOwn) << QList<int>{1, 1, 1} << 2 << 10;
        QTest::newRow("greyscale at 1/8: the two DC scans") << grey << QList<int>{1} << 2 << 6;
        QTest::newRow("restart markers inside the scans")
            << bytes(jpegOf(picture, JpegKind::ProgressiveGreyscale, Chroma::Quarter, Script::LibjpegOwn, 3))
            << QList<int>{1} << 2 << 6;
        QTest::newRow("DC refined last, at 1/8")
            << jpeg(JpegKind::ProgressiveGreyscale, Chroma::Quarter, Script::DcRefinedLast) << QList<int>{1} << 2 << 3;
        // A 2 x 2 decode reads 25 coefficients, 5 x 5 of the 8 x 8. That is DC plus 24
        // one-coefficient AC scans, out of 64 scans in the file.
        QTest::newRow("2 x 2: DC and 24 of 63") << eachCoefficient << QList<int>{2} << 25 << 64;
        QTest::newRow("3 x 3: DC and 8") << eachCoefficient << QList<int>{3} << 9 << 64;
        // 4 x 4 and 7 x 7 both read 7 x 7 = 49 coefficients, all but one row and column.
        QTest::newRow("4 x 4: all but row and column 4") << eachCoefficient << QList<int>{4} << 49 << 64;
        QTest::newRow("7 x 7: all but row and column 7") << eachCoefficient << QList<int>{7} << 49 << 64;
        // 3 x 3 reads zigzag positions 0-5, 7, 8 and 12. Position 12 alone brings in band 10-14,
        // after bands 1-2, 3-5 and 6-9, so DC, 4 bands and 4 refinements make 9 of 19.
        QTest::newRow("a band with one used coefficient is kept whole, with its refinement")
            << jpeg(JpegKind::ProgressiveGreyscale, Chroma::Quarter, Script::BandsInTwoBits) << QList<int>{3} << 9
            << 19;
        const QByteArray refinedWhole =
            jpeg(JpegKind::ProgressiveGreyscale, Chroma::Quarter, Script::BandsRefinedWhole);
        // At 1/8 only DC is read, so the 10 AC scans drop out. At 3/8 the single refinement spans
        // 1-63, so every band is needed and nothing is selected.
        QTest::newRow("the last bit of all AC at once, at 1/8: DC") << refinedWhole << QList<int>{1} << 1 << 11;
        QTest::newRow("the last bit of all AC at once, at 3/8: every band") << refinedWhole << QList<int>{3} << -1 << 0;
        QTest::newRow("full scale: every scan") << eachCoefficient << QList<int>{8} << -1 << 0;
        QTest::newRow("baseline") << jpeg(JpegKind::Greyscale, Chroma::Quarter, Script::LibjpegOwn) << QList<int>{1}
                                  << -1 << 0;
        QTest::newRow("AC never refined: smoothed when decoded whole")
            << jpeg(JpegKind::ProgressiveGreyscale, Chroma::Quarter, Script::AcNeverRefined) << QList<int>{1} << -1
            << 0;
        // The last 2 bytes are the end marker.
        QTest::newRow("no end marker") << grey.left(grey.size() - 2) << QList<int>{1} << -1 << 0;
        // 40 bytes off the end leaves the last scan cut short.
        QTest::newRow("cut in its last scan") << grey.left(grey.size() - 40) << QList<int>{1} << -1 << 0;
        // After the 2-byte start marker, the first segment's marker sits at offsets 2-3 and its
        // big-endian length, which counts itself, at 4-5. So 4 + length is where the next marker
        // begins. A length of 16 puts the junk at offset 20.
        QByteArray between = grey; // after the JFIF segment, which libjpeg forgives
        between.insert(4 + ((uchar(grey[4]) << 8) | uchar(grey[5])), "junk");
        QTest::newRow("bytes between segments") << between << QList<int>{1} << -1 << 0;
        // The second scan (AC 1-5, first bits down to bit 2) made a refinement of bit 1.
        QByteArray bogus = grey;
        // The second start-of-scan marker, searched for from 2 past the first.
        const qsizetype second = bogus.indexOf("\xFF\xDA", bogus.indexOf("\xFF\xDA") + 2);
        // In a one-component scan header, offset 9 from the marker is the byte holding Ah and Al.
        // 0x21 makes Ah = 2 and Al = 1.
        bogus[second + 9] = char(0x21);
        QTest::newRow("a refinement before the first bits") << bogus << QList<int>{1} << -1 << 0;
        // grey has one component, while three block sizes are offered.
        QTest::newRow("the wrong number of components") << grey << QList<int>{1, 1, 1} << -1 << 0;
    }

    // Each component's block size becomes one std::uint64_t from coefficientsReadAt, and
    // selectScans takes one per component.
    void keepsOnlyTheScansTheScaleReads()
    {
        QFETCH(QByteArray, jpeg);
        QFETCH(QList<int>, blockSizes);
        QFETCH(int, kept);
        QFETCH(int, inFile);
        std::vector<std::uint64_t> used;
        for (int size : blockSizes)
            used.push_back(coefficientsReadAt(size));
        const auto selection = selectScans(std::string_view(jpeg.constData(), size_t(jpeg.size())), used);
        // A missing selection is compared as -1, so the "nothing chosen" rows and the kept rows
        // share one check.
        QCOMPARE(selection ? selection->scansKept : -1, kept);
        if (!selection)
            return;
        QCOMPARE(selection->scansInFile, inFile);
        // A kept selection is a smaller JPEG that still ends in the end-of-image marker, so it can
        // go to a decoder as a file of its own.
        QVERIFY(selection->jpeg.size() < size_t(jpeg.size()));
        QVERIFY(selection->jpeg.ends_with("\xFF\xD9"));
    }

    // For a decoder that stops early (Windows'): how many scans from the first a scale
    // needs, with chroma decoded at twice the scale where it is subsampled both ways.
    void firstScansTheScaleNeeds_data()
    {
        // Rows give the scale in eighths, the number of leading scans needed (-1 when
        // scansDecidingScale returns nothing) and the scans in the file.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("chroma");
        QTest::addColumn<int>("eighths");
        QTest::addColumn<int>("scans");
        QTest::addColumn<int>("inFile");
        const auto row = [](const char *name, JpegKind kind, Chroma chroma, int eighths, int scans, int inFile) {
            QTest::newRow(name) << int(kind) << int(chroma) << eighths << scans << inFile;
        };
        // libjpeg's own: 1 DC, 2 luma AC 1-5, 3-4 chroma AC, 5-6 luma AC, 7 DC refined,
        // 8-9 chroma refined, 10 luma refined.
        row("4:2:0 at 1/8: chroma's last bits (2 x 2)", JpegKind::Progressive, Chroma::Quarter, 1, 9, 10);
        // 4:2:2 and 4:4:4 chroma is decoded at the same 1/8, so only DC is needed, up to its
        // refinement at scan 7. In greyscale the DC refinement is scan 5 of 6.
        row("4:2:2 at 1/8: DC's last bit", JpegKind::Progressive, Chroma::Half, 1, 7, 10);
        row("4:4:4 at 1/8: DC's last bit", JpegKind::Progressive, Chroma::Full, 1, 7, 10);
        row("greyscale at 1/8: DC's last bit", JpegKind::ProgressiveGreyscale, Chroma::Quarter, 1, 5, 6);
        // 4:2:0 at 2/8 decodes chroma at 4/8, which reads luma's last refinement as well, so all
        // 10 scans are needed.
        row("4:2:0 at 2/8: every scan", JpegKind::Progressive, Chroma::Quarter, 2, 10, 10);
        row("baseline: nothing", JpegKind::Baseline, Chroma::Quarter, 1, -1, 0);
    }

    void firstScansTheScaleNeeds()
    {
        QFETCH(int, kind);
        QFETCH(int, chroma);
        QFETCH(int, eighths);
        QFETCH(int, scans);
        QFETCH(int, inFile);
        const std::string jpeg = jpegOf(noisyPicture({64, 48}), static_cast<JpegKind>(kind),
                                        static_cast<Chroma>(chroma), Script::LibjpegOwn);
        // The prefix reports how many scans from the first are needed and how many the file holds.
        const auto prefix = scansDecidingScale(jpeg, eighths);
        QCOMPARE(prefix ? prefix->scans : -1, scans);
        if (prefix)
            QCOMPARE(prefix->scansInFile, inFile);
    }

    // The proof that the scans a scale does not need are not decoded at all: a last scan
    // cut short (its end marker comes early) ends the whole decode, while the 1/8
    // preview, made from the DC scans, shows the picture as the sound file gives it.
    void readsOnlyTheScansItShows()
    {
        // The two bytes 30 past the last start-of-scan marker become an end-of-image marker, so
        // only the final scan is damaged.
        const std::string sound = encodeJpeg(noisyPicture({160, 120}), JpegKind::ProgressiveGreyscale);
        std::string cut = sound;
        cut.replace(cut.rfind("\xFF\xDA") + 30, 2, "\xFF\xD9");
        // Decoded whole, the damaged last scan ends the decode with libjpeg's premature-end
        // message and no image.
        const JpegPicture whole = decodeJpeg(cut);
        QVERIFY(whole.image.isNull());
        QVERIFY2(QString::fromStdString(whole.failure).contains(QStringLiteral("premature end of data segment")),
                 whole.failure.c_str());
        // 20 x 15 is 1/8 of 160 x 120. The result must equal the sound file's full 1/8 decode,
        // which can only hold if the damaged scan was never read.
        const JpegPicture preview = decodeJpeg(cut, QSize(20, 15));
        QVERIFY2(preview.failure.empty(), preview.failure.c_str());
        QCOMPARE(preview.image.convertToFormat(QImage::Format_RGB32), decodeEveryScan(sound, 1));
    }

    void refusesDamagedAndAbsurdFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("failure");
        // markerInside puts an end marker 60% of the way into the file, in the middle of the
        // compressed data.
        const std::string good = encodeJpeg(quarteredPicture({320, 240}), JpegKind::Baseline);
        const std::string progressive = encodeJpeg(quarteredPicture({320, 240}), JpegKind::Progressive);
        auto bytes = [](const std::string &text) { return QByteArray(text.data(), qsizetype(text.size())); };
        std::string markerInside = good;
        markerInside.replace(good.size() * 6 / 10, 2, "\xFF\xD9");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("Empty input file");
        QTest::newRow("no JPEG data") << QByteArray("%PDF-1.4 not a picture") << QStringLiteral("Not a JPEG file");
        QTest::newRow("truncated") << bytes(good.substr(0, good.size() * 6 / 10)) << QStringLiteral("Premature end");
        QTest::newRow("truncated progressive")
            << bytes(progressive.substr(0, progressive.size() * 6 / 10)) << QStringLiteral("Premature end");
        // Cut where the 1/8 preview needs nothing more: the cut is found all the same.
        const std::string detailed = encodeJpeg(noisyPicture({320, 240}), JpegKind::Progressive);
        QTest::newRow("progressive, cut in its last scan")
            << bytes(detailed.substr(0, detailed.size() - 40)) << QStringLiteral("Premature end");
        QTest::newRow("progressive, no end marker")
            << bytes(detailed.substr(0, detailed.size() - 2)) << QStringLiteral("Premature end");
        QTest::newRow("end marker inside the data") << bytes(markerInside) << QStringLiteral("Corrupt JPEG data");
        // withAnnouncedSize changes only the size the header announces, leaving the data as it
        // was.
        QTest::newRow("60000 x 60000 announced")
            << bytes(withAnnouncedSize(good, 60000, 60000)) << QStringLiteral("too large");
        QTest::newRow("progressive, 60000 x 60000")
            << bytes(withAnnouncedSize(progressive, 60000, 60000)) << QStringLiteral("too large");
        // 10000 x 5001 is refused while 10000 x 5000 passes, so the limit falls between the two.
        QTest::newRow("just over the bound")
            << bytes(withAnnouncedSize(good, 10000, 5001)) << QStringLiteral("too large");
        // Within the bound the header is believed; the missing data ends the decode.
        QTest::newRow("at the bound, data missing")
            << bytes(withAnnouncedSize(good, 10000, 5000)) << QStringLiteral("Corrupt JPEG data");
    }

    // Each row must fail the same way at full size, at the preview area and at 40 x 30 (the 1/8
    // scale of 320 x 240). Choosing scans at 1/8 must not hide damage that a full decode reports.
    void refusesDamagedAndAbsurdFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, failure);
        // Full size, full size in the preview, and 1/8 (40 x 30).
        for (const QSize area : {QSize(), previewArea, QSize(40, 30)}) {
            const JpegPicture result = decodeJpeg(std::string_view(bytes.constData(), size_t(bytes.size())), area);
            QVERIFY(result.image.isNull());
            QVERIFY2(QString::fromStdString(result.failure).contains(failure), result.failure.c_str());
        }
    }

    // 400 x 300 and 600 x 200 have shapes other than the area's. The picture is stretched to fill
    // the area rather than letterboxed, which the corner probes check.
    void previewFillsTheAreaWithThePicture_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<int>("kind");
        QTest::newRow("small, enlarged") << QSize(200, 300) << int(JpegKind::Baseline);
        QTest::newRow("twice the area, halved") << QSize(654, 850) << int(JpegKind::Progressive);
        QTest::newRow("large, reduced") << QSize(3000, 4000) << int(JpegKind::Baseline);
        QTest::newRow("another shape, distorted") << QSize(400, 300) << int(JpegKind::Baseline);
        QTest::newRow("greyscale, distorted") << QSize(600, 200) << int(JpegKind::Greyscale);
    }

    // Only JpegKind::Greyscale turns on the grey comparison, because no row here uses progressive
    // greyscale.
    void previewFillsTheAreaWithThePicture()
    {
        QFETCH(QSize, picture);
        QFETCH(int, kind);
        const auto jpegKind = static_cast<JpegKind>(kind);
        const std::string path = file("picture.jpg", encodeJpeg(quarteredPicture(picture), jpegKind));
        // What was shown before (here the notice) is replaced wholesale.
        QImage preview;
        // The notice is drawn first, so the next call must replace it completely, down to the
        // size.
        QVERIFY(!showLikeTheWindow(preview, std::nullopt, previewArea));
        QVERIFY(showLikeTheWindow(preview, path, previewArea));
        QCOMPARE(preview.size(), previewArea);
        verifyQuartersFill(preview, jpegKind == JpegKind::Greyscale);
    }

    void noticeWhenThereIsNoPictureToShow_data()
    {
        // An empty value stands for no file at all. The path then names a file never written.
        QTest::addColumn<QByteArray>("bytes"); // empty: no file at all
        const std::string good = encodeJpeg(quarteredPicture({320, 240}), JpegKind::Baseline);
        QTest::newRow("missing file") << QByteArray();
        QTest::newRow("no JPEG data") << QByteArray("not a picture");
        QTest::newRow("truncated") << QByteArray(good.data(), qsizetype(good.size() / 2));
        const std::string absurd = withAnnouncedSize(good, 60000, 60000);
        QTest::newRow("absurd size") << QByteArray(absurd.data(), qsizetype(absurd.size()));
    }

    // The preview starts filled with the quartered picture. verifyNotice allows only white and
    // red, so any leftover pixel fails.
    void noticeWhenThereIsNoPictureToShow()
    {
        QFETCH(QByteArray, bytes);
        std::string path = (m_folder.path() + QStringLiteral("/missing.jpg")).toStdString();
        if (!bytes.isEmpty())
            path = file("bad.jpg", bytes.toStdString());
        QImage preview = quarteredPicture(previewArea);
        QVERIFY(!showLikeTheWindow(preview, path, previewArea));
        verifyNotice(preview, previewArea);
    }

    // The same image is reused at a second size. The notice must resize it to 500 x 200 and centre
    // the text again, as verifyNotice checks.
    void noticeWithoutAFileToRead()
    {
        QImage preview;
        QVERIFY(!showLikeTheWindow(preview, std::nullopt, previewArea));
        verifyNotice(preview, previewArea);
        // Another area size centres the text in it.
        QVERIFY(!showLikeTheWindow(preview, std::nullopt, QSize(500, 200)));
        verifyNotice(preview, QSize(500, 200));
    }
};

// QTEST_MAIN supplies main() and runs every private slot. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(PreviewTest)
#include "preview_test.moc"
