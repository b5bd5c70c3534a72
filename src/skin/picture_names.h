#pragma once
// How picture names are compared and checked.
#include <string>
#include <string_view>

namespace orvo {

// Equal when the letters A–Z and a–z are folded together; every other character must match.
bool SameName(std::string_view a, std::string_view b);

// A–Z lowered, every other character kept.
std::string LowerName(std::string_view name);

// A name that can be looked up as a file or resource name: not empty, no path separator, no NUL,
// not "." or "..". Anything else is found nowhere, so that no name can reach outside the picture
// folders.
bool IsPlainName(std::string_view name);

} // namespace orvo
