/*
 * Builds JPEG test data with libjpeg and Qt. It encodes a QImage with a chosen kind, quality,
 * chroma sampling, scan script and restart interval, and decodes bytes back into an RGB32 QImage
 * at a scale. It also makes repeatable source pictures and rewrites the size a frame header
 * announces. Both codecs send libjpeg errors through useJpegErrors, with a setjmp before the first
 * libjpeg call, so that an error becomes a std::runtime_error once libjpeg's memory is released.
 */
#include "jpegfixture.h"

#include "jpegerrors.h"

#include <QPainter>

#include <cstdlib>
#include <memory>
#include <random>
#include <stdexcept>

namespace testsupport {

std::string encodeJpeg(const QImage &picture, const JpegOptions &options)
{
    // Greyscale kinds encode one channel from a Grayscale8 copy, and every other kind encodes
    // three from RGB888, whose rows libjpeg reads as they are.
    const bool grey = options.kind == JpegKind::Greyscale || options.kind == JpegKind::ProgressiveGreyscale;
    const QImage pixels = picture.convertToFormat(grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    std::vector<jpeg_scan_info> script;
    for (const JpegScan &scan : options.script) {
        jpeg_scan_info info{};
        info.comps_in_scan = static_cast<int>(scan.components.size());
        for (size_t i = 0; i < scan.components.size() && i < MAX_COMPS_IN_SCAN; ++i)
            info.component_index[i] = scan.components[i];
        info.Ss = scan.first;
        info.Se = scan.last;
        info.Ah = scan.high;
        info.Al = scan.low;
        script.push_back(info);
    }
    jpeg_compress_struct info{};
    JpegErrors errors{};
    useJpegErrors(*reinterpret_cast<jpeg_common_struct *>(&info), errors);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    // Reached a second time only by an error's jump: it releases libjpeg's state and the output
    // buffer, then throws libjpeg's message.
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        throw std::runtime_error(errors.message);
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(pixels.width());
    info.image_height = static_cast<JDIMENSION>(pixels.height());
    info.input_components = grey ? 1 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // This comes after the input colour space is set, because jpeg_set_defaults chooses the file's
    // components from it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, options.quality, TRUE);
    info.restart_interval = static_cast<unsigned>(options.restartInterval);
    // The chroma components keep the defaults' 1 x 1, so luma's factors alone set the ratio: Full
    // is 1 x 1, Half is 2 x 1 and Quarter is 2 x 2.
    if (!grey) { // luma's sampling against chroma's one
        info.comp_info[0].h_samp_factor = options.chroma == Chroma::Full ? 1 : 2;
        info.comp_info[0].v_samp_factor = options.chroma == Chroma::Quarter ? 2 : 1;
    }
    // A given script implies progression, and its own scans then replace the ones
    // jpeg_simple_progression wrote.
    if (options.kind == JpegKind::Progressive || options.kind == JpegKind::ProgressiveGreyscale
        || !options.script.empty())
        jpeg_simple_progression(&info);
    // script lives until the function returns, which is after jpeg_finish_compress has read it.
    if (!script.empty()) {
        info.scan_info = script.data();
        info.num_scans = static_cast<int>(script.size());
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels.constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    std::string bytes(reinterpret_cast<const char *>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return bytes;
}

std::string encodeJpeg(const QImage &picture, JpegKind kind, int quality)
{
    // Chroma Quarter, no scan script and no restart markers, as in the JpegOptions defaults.
    return encodeJpeg(picture, JpegOptions{kind, quality, Chroma::Quarter, {}, 0});
}

namespace {

// On the heap, the image too: all of it still valid after the jump back from an error.
struct Decoder {
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    QImage image;
    ~Decoder() { jpeg_destroy_decompress(&info); }
};

} // namespace

QImage decodeEveryScan(std::string_view jpeg, int eighths)
{
    const auto decoder = std::make_unique<Decoder>();
    jpeg_decompress_struct &info = decoder->info;
    QImage &image = decoder->image;
    useJpegErrors(*reinterpret_cast<jpeg_common_struct *>(&info), decoder->errors);
    // A throw from here leaves through the unique_ptr, whose Decoder destructor releases libjpeg's
    // memory.
    if (setjmp(decoder->errors.jump))
        throw std::runtime_error(decoder->errors.message);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(jpeg.data()), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    // RGB output gives greyscale files three channels too, matching the RGB888 rows below.
    info.out_color_space = JCS_RGB;
    // The output is eighths/8 of the file's size: eighths 2 on an 800-pixel-wide file gives 200.
    info.scale_num = static_cast<unsigned>(eighths);
    info.scale_denom = 8;
    jpeg_start_decompress(&info);
    // The image is sized only after jpeg_start_decompress, which fixes output_width and
    // output_height.
    image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height), QImage::Format_RGB888);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage noisyPicture(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    // A fixed seed gives every run the same pixels.
    std::mt19937 random(7);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb(int(random() % 256), int(random() % 256), int(random() % 256));
    }
    return picture;
}

QImage quarteredPicture(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    // Odd sizes give the extra column and row to the right and bottom quarters: width 5 splits
    // into 2 and 3.
    const int halfWidth = size.width() / 2, halfHeight = size.height() / 2;
    QPainter painter(&picture);
    painter.fillRect(0, 0, halfWidth, halfHeight, quarterColours[0]);
    painter.fillRect(halfWidth, 0, size.width() - halfWidth, halfHeight, quarterColours[1]);
    painter.fillRect(0, halfHeight, halfWidth, size.height() - halfHeight, quarterColours[2]);
    painter.fillRect(halfWidth, halfHeight, size.width() - halfWidth, size.height() - halfHeight, quarterColours[3]);
    return picture;
}

std::string withAnnouncedSize(std::string jpeg, int width, int height)
{
    // The frame header: FF C0 (baseline) or FF C2 (progressive), length, precision,
    // then height and width, big-endian.
    for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
        // The search starts at offset 2, past the file's two-byte start marker, and the first FF
        // C0 or FF C2 found wins.
        const auto marker = static_cast<unsigned char>(jpeg[i + 1]);
        if (static_cast<unsigned char>(jpeg[i]) == 0xFF && (marker == 0xC0 || marker == 0xC2)) {
            // Each value keeps its low 16 bits, high byte first: width 300 is written as 01 2C.
            jpeg[i + 5] = static_cast<char>(height >> 8);
            jpeg[i + 6] = static_cast<char>(height & 0xFF);
            jpeg[i + 7] = static_cast<char>(width >> 8);
            jpeg[i + 8] = static_cast<char>(width & 0xFF);
            return jpeg;
        }
    }
    // A frame of any other kind, or no frame header at all, ends up here.
    throw std::runtime_error("no frame header");
}

} // namespace testsupport
