#pragma once
// libjpeg's errors for test code: its default error exit ends the process; this one
// jumps back to the caller, who turns it into a failure with libjpeg's message.
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE and size_t declared before it

#include <jpeglib.h>

namespace testsupport {

struct JpegErrors {
    jpeg_error_mgr fields; // first: libjpeg's pointer to it is a pointer to us
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Makes errors the error manager of info (before jpeg_create_*). After a setjmp on
// errors.jump, a libjpeg error returns there with errors.message filled.
void useJpegErrors(jpeg_common_struct &info, JpegErrors &errors);

} // namespace testsupport
