#pragma once
// printf-style formatting into a std::string, for the host's own fixed texts
// (log lines, report lines). Guest format strings go through the guest printf.

#include <cstdarg>
#include <cstdint>
#include <string>

namespace plankrun::text {

// The formatted text; empty when the format cannot be formatted.
std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Appends the formatted text to `out`.
void append_format(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Appends the text formatted from `arguments` (which it does not end) to `out`.
void append_vformat(std::string& out, const char* format, std::va_list arguments);

}  // namespace plankrun::text

namespace plankrun::text {

// "0x" and the value's lower-case hexadecimal digits, without leading zeros
// ("0x0" for 0): sizes and addresses that may pass 32 bits, in error texts.
std::string hex(std::uint64_t value);

}  // namespace plankrun::text
