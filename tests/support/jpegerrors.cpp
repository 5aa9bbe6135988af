/*
 * Gives libjpeg an error exit that formats its message into JpegErrors and jumps back instead of
 * ending the process.
 */
#include "jpegerrors.h"

namespace testsupport {
namespace {

[[noreturn]] void leaveOnError(j_common_ptr info)
{
    auto *errors = reinterpret_cast<JpegErrors *>(info->err);
    info->err->format_message(info, errors->message);
    // Returns 1 to the caller's setjmp, never to libjpeg.
    std::longjmp(errors->jump, 1);
}

} // namespace

void useJpegErrors(jpeg_common_struct &info, JpegErrors &errors)
{
    info.err = jpeg_std_error(&errors.fields);
    errors.fields.error_exit = leaveOnError;
    errors.message[0] = '\0';
}

} // namespace testsupport
