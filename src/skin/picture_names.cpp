/*
 * Compares, lowers and checks picture names char by char, folding only A to Z, so the locale has
 * no influence.
 */
#include "skin/picture_names.h"

#include <algorithm>

namespace orvo {

namespace {
char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}
} // namespace

bool SameName(std::string_view a, std::string_view b)
{
    // The sizes must match first, since std::equal reads as many characters of b as a has.
    return a.size() == b.size()
           && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

std::string LowerName(std::string_view name)
{
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), lowerAscii);
    return lower;
}

bool IsPlainName(std::string_view name)
{
    // The explicit length 3 keeps the NUL in the searched set.
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

} // namespace orvo
