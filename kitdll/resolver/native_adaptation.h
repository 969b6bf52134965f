#pragma once
// How the resolver fits a call's argument words to a native's calling
// convention and stack-argument count, before it checks the count.
//
//   code 0: surplus words are dropped from the end; then a virtual call
//           (object first) loses its first word.
//   code 1: a virtual call loses its first word; then exactly one word more
//           than the stack count (an object the native ignores) loses the first.
//   code 2: the words stay; the first is the object word.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plankrun::kitdll {

// Adapts the words in place.
void adapt_native_words(std::vector<std::uint32_t>& words, std::uint8_t code, std::uint8_t stack_words,
                        bool virtual_call);

// The word count a native takes after adaptation: its stack words, plus the
// object word for code 2.
inline std::size_t native_word_count(std::uint8_t code, std::uint8_t stack_words) {
  return std::size_t{stack_words} + (code == 2 ? 1 : 0);
}

}  // namespace plankrun::kitdll
