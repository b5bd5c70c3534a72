#pragma once
// Between X key symbols and the virtual keys the monitor speaks (see input_codes.h). Only the
// keys the monitor looks at or sends have a virtual key; every other key maps to 0.
#include <X11/X.h>

#include <cstdint>

namespace orvo::x11 {

std::uint32_t VirtualKeyOfKeySym(KeySym symbol);
// NoSymbol for a virtual key this side does not know.
KeySym KeySymOfVirtualKey(std::uint32_t virtualKey);

} // namespace orvo::x11
