#pragma once
// The retail rules for reading setting texts back: names compared with the
// ASCII letters folded, and decimal numbers parsed the retail way.

#include <cstdint>
#include <string_view>

namespace plankrun::runtime::pcplatform {

// True when both texts have the same length and are equal with A-Z and a-z
// taken as the same letters (no other folding).
bool same_name(std::string_view a, std::string_view b);

// The retail decimal reading: skip spaces and the characters 0x09..0x0D, take
// one optional '+' or '-', then the decimal digits up to the first other
// character. No digit gives 0; the value wraps in 32 bits without a check.
std::int32_t decimal_value(std::string_view text);

}  // namespace plankrun::runtime::pcplatform
