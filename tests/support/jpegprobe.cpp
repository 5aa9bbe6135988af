/*
 * Decodes a whole JPEG from memory with libjpeg and reports its header fields, whether every row
 * decoded, and libjpeg's count of warnings. A Session on the heap holds libjpeg's state, a one-row
 * buffer and the result, and its destructor releases libjpeg's memory on each return.
 */
#include "jpegprobe.h"

#include "jpegerrors.h"

#include <memory>
#include <vector>

namespace testsupport {
namespace {

struct Session {
    jpeg_decompress_struct info{};
    JpegErrors error{};
    std::vector<unsigned char> row;
    JpegProbe probe; // on the heap: still valid after the jump back from an error
    ~Session() { jpeg_destroy_decompress(&info); }
};

} // namespace

JpegProbe probeJpeg(std::string_view bytes)
{
    const auto session = std::make_unique<Session>();
    jpeg_decompress_struct &info = session->info;
    JpegProbe &probe = session->probe;
    useJpegErrors(*reinterpret_cast<jpeg_common_struct *>(&info), session->error);
    // On an error the probe comes back as filled so far: header fields read before the failure
    // stay, decoded stays false, and error holds the message.
    if (setjmp(session->error.jump)) {
        session->probe.error = session->error.message;
        return session->probe;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    probe.width = static_cast<int>(info.image_width);
    probe.height = static_cast<int>(info.image_height);
    probe.components = info.num_components;
    probe.progressive = info.progressive_mode;
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    // One row is reused for every scanline: the pixels are read only so that libjpeg walks all the
    // data, and are then dropped.
    session->row.resize(static_cast<size_t>(info.output_width) * static_cast<size_t>(info.output_components));
    JSAMPROW rows[1] = {session->row.data()};
    while (info.output_scanline < info.output_height)
        jpeg_read_scanlines(&info, rows, 1);
    jpeg_finish_decompress(&info);
    probe.warnings = session->error.fields.num_warnings;
    probe.decoded = true;
    return probe;
}

} // namespace testsupport
