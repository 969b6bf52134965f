/*
 * Shortens a call's words in place by convention code and adds none, so a list that is too short
 * stays short and call_native's count check refuses it.
 */
#include "kitdll/resolver/native_adaptation.h"

namespace plankrun::kitdll {

namespace {

void drop_first(std::vector<std::uint32_t>& words) { words.erase(words.begin()); }

}  // namespace

void adapt_native_words(std::vector<std::uint32_t>& words, std::uint8_t code, std::uint8_t stack_words,
                        bool virtual_call) {
  switch (code) {
    case 0:
      if (words.size() > stack_words) words.resize(stack_words);
      if (virtual_call && !words.empty()) drop_first(words);
      break;
    case 1:
      if (virtual_call && !words.empty()) drop_first(words);
      // With two stack words, a virtual call's four words lose the first above and the next one
      // here.
      if (words.size() == std::size_t{stack_words} + 1) drop_first(words);
      break;
    default:
      break;
  }
}

}  // namespace plankrun::kitdll
