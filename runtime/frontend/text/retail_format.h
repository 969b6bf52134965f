#pragma once
// The front end's formatter for retail format strings, in place of the retail
// sprintf: '%', an optional '0' fill, a width, any 'l' and 'h' (skipped), and
// 'd' (the next integer) or 's' (the next string). Integers and strings are
// taken from lists of their own, each with its own index. Any other character
// after the '%' is itself the piece ('%%' gives '%', '%x' gives 'x',
// '%-5d' gives '-5d'); a format ending inside a conversion drops it.

#include <string>
#include <vector>

namespace plankrun::runtime::frontend {

// Throws std::out_of_range when the format asks for more integers or strings
// than were given.
std::string retail_format(const std::string& format, const std::vector<std::string>& strings,
                          const std::vector<int>& integers);

}  // namespace plankrun::runtime::frontend
