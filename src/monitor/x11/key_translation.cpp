#include "monitor/x11/key_translation.h"

#include <X11/keysym.h>

#include <array>

#include "monitor/input_codes.h"

namespace orvo::x11 {

namespace {

struct KeyPair {
    std::uint32_t virtualKey;
    KeySym symbol;
};

// The logo key and the plus and minus keys (the zoom shortcuts' keys; the platform types each
// desktop's own shortcut for them, desktop_zoom.h).
constexpr std::array NamedKeys{
    KeyPair{input::VkLeftWindows, XK_Super_L},
    KeyPair{input::VkOemPlus, XK_equal},
    KeyPair{input::VkOemMinus, XK_minus},
    KeyPair{input::VkShift, XK_Shift_L},
    KeyPair{input::VkShift, XK_Shift_R},
    KeyPair{input::VkControl, XK_Control_L},
    KeyPair{input::VkControl, XK_Control_R},
    KeyPair{input::VkMenu, XK_Alt_L},
    KeyPair{input::VkMenu, XK_Alt_R},
};

constexpr int LetterCount = 26;
constexpr int DigitCount = 10;

} // namespace

std::uint32_t VirtualKeyOfKeySym(KeySym symbol)
{
    if (symbol >= XK_a && symbol < XK_a + LetterCount)
        return input::VkLetterA + static_cast<std::uint32_t>(symbol - XK_a);
    if (symbol >= XK_A && symbol < XK_A + LetterCount)
        return input::VkLetterA + static_cast<std::uint32_t>(symbol - XK_A);
    if (symbol >= XK_0 && symbol < XK_0 + DigitCount)
        return input::VkDigit0 + static_cast<std::uint32_t>(symbol - XK_0);
    for (const KeyPair& pair : NamedKeys)
        if (pair.symbol == symbol)
            return pair.virtualKey;
    return 0;
}

KeySym KeySymOfVirtualKey(std::uint32_t virtualKey)
{
    if (virtualKey >= input::VkLetterA && virtualKey < input::VkLetterA + LetterCount)
        return XK_a + (virtualKey - input::VkLetterA);
    if (virtualKey >= input::VkDigit0 && virtualKey < input::VkDigit0 + DigitCount)
        return XK_0 + (virtualKey - input::VkDigit0);
    for (const KeyPair& pair : NamedKeys)
        if (pair.virtualKey == virtualKey)
            return pair.symbol; // the first, left-hand key of a pair
    return NoSymbol;
}

} // namespace orvo::x11
