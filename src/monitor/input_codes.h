#pragma once
// The input vocabulary the monitor speaks: the mouse-event flags and virtual-key numbers of the
// platform the design was made on. Every backend translates between these and its own system.
#include <cstdint>

namespace orvo::input {

// Event code of a mouse sample; also the flags of an injected mouse event.
constexpr std::uint32_t MouseMove = 0x0001;
constexpr std::uint32_t MouseLeftDown = 0x0002;
constexpr std::uint32_t MouseLeftUp = 0x0004;
constexpr std::uint32_t MouseRightDown = 0x0008;
constexpr std::uint32_t MouseRightUp = 0x0010;
constexpr std::uint32_t MouseMiddleDown = 0x0020;
constexpr std::uint32_t MouseMiddleUp = 0x0040;
constexpr std::uint32_t MouseNoCoalesce = 0x2000;
// Injected moves with this flag go to a position; without it they move by an offset.
constexpr std::uint32_t MouseAbsolute = 0x8000;

// One notch of the wheel, in the high 16 bits of a wheel sample's mouse data.
constexpr int WheelDelta = 120;

// Flags of an injected key event.
constexpr std::uint32_t KeyEventKeyUp = 0x0002;

// Flags of an observed key event.
constexpr std::uint32_t KeyHookAltDown = 0x0020;
constexpr std::uint32_t KeyHookUp = 0x0080;

// Virtual keys.
constexpr std::uint32_t VkShift = 0x10;
constexpr std::uint32_t VkControl = 0x11;
constexpr std::uint32_t VkMenu = 0x12; // Alt
constexpr std::uint32_t VkDigit0 = 0x30;
constexpr std::uint32_t VkLetterA = 0x41;
constexpr std::uint32_t VkZ = 0x5A;
constexpr std::uint32_t VkLeftWindows = 0x5B;
constexpr std::uint32_t VkOemPlus = 0xBB;
constexpr std::uint32_t VkOemMinus = 0xBD;

} // namespace orvo::input
