#pragma once

#include <cstddef>

namespace wayfrel {

// Room for any double written by WriteFixed6.
inline constexpr std::size_t kFixed6Room = 320;

// Writes `value` with exactly six decimals, as std::to_chars(first, first +
// kFixed6Room, value, std::chars_format::fixed, 6) does (the same characters,
// correctly rounded from the double, ties to even, "-" when the sign bit is
// set), and returns the end. Coordinates take an exact integer path that is
// several times quicker; other values go to std::to_chars itself.
char* WriteFixed6(char* first, double value);

// Room for any double written by WriteFixed3.
inline constexpr std::size_t kFixed3Room = 320;

// The same with exactly three decimals (millimetres): the characters of
// std::to_chars(first, first + kFixed3Room, value, std::chars_format::fixed, 3),
// by one 64-bit product for values below 2⁴⁰.
char* WriteFixed3(char* first, double value);

}  // namespace wayfrel
