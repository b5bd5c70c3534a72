#pragma once
// libjpeg's fatal errors as a longjmp back into our codec, with libjpeg's own message kept for
// the exception the codec throws once it is back on a plain C++ stack.
#include <cstdio>
#include <jpeglib.h>

#include <csetjmp>

namespace orvo::jpeg {

struct ErrorManager {
    jpeg_error_mgr base; // first member: libjpeg hands us a pointer to it
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

inline void failWithMessage(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    err->base.format_message(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

} // namespace orvo::jpeg
