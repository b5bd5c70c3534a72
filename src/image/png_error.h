#pragma once
// libpng's errors as a longjmp back into our codec, with libpng's message kept in the codec's
// state (any struct with a `char message[N]`) for the exception thrown once back on a plain C++
// stack.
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

// Writing: nothing libpng warns about concerns the picture.
inline void onWarning(png_structp, png_const_charp) {}

// libpng names the chunk a warning is about ("bKGD: out of place"); an ancillary chunk's name
// starts with a small letter.
inline bool isAboutAnAncillaryChunk(png_const_charp text)
{
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    return text && letter(text[0]) && letter(text[1]) && letter(text[2]) && letter(text[3]) && text[4] == ':'
           && text[0] >= 'a' && text[0] <= 'z';
}

// Reading: a problem in an ancillary chunk (a chunk out of place, a duplicate, a bad profile) only
// costs that chunk, as libpng ships it; any other warning, about a critical chunk or the image
// data, is an error, so that no picture comes out with parts silently missing.
template <typename State>
void onReadWarning(png_structp png, png_const_charp text)
{
    if (!isAboutAnAncillaryChunk(text))
        onError<State>(png, text);
}

} // namespace orvo::png
