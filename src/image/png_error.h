#pragma once
// libpng's errors as a longjmp back into our codec, with libpng's message kept in the codec's
// state (any struct with a `char message[N]`) for the exception thrown once back on a plain C++
// stack. Warnings are dropped: what matters is refused as an error.
#include <png.h>

#include <cstring>

namespace orvo::png {

template <typename State>
void onError(png_structp png, png_const_charp text)
{
    auto* state = static_cast<State*>(png_get_error_ptr(png));
    std::strncpy(state->message, text ? text : "unknown error", sizeof state->message - 1);
    png_longjmp(png, 1);
}

inline void onWarning(png_structp, png_const_charp) {}

} // namespace orvo::png
