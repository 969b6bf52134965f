#pragma once
// The two entry routines every front-end screen of the main loop has: the
// callback record its InitCallbacks fills (+0 the exit callback, +12 the
// screen call) and the screen call, which runs the screen and stores its
// answer in the caller's result word.

#include <cstdint>

#include "runtime/bridge/retail_memory.h"
#include "runtime/bridge/scalar_views.h"

namespace plankrun::runtime::frontend {

inline void fill_screen_callbacks(flat_memory::RetailMemory& memory, std::uint32_t record, std::uint32_t exit_callback,
                                  std::uint32_t screen_call) {
  core::views::set_word_at(memory, record + 0, exit_callback);
  core::views::set_word_at(memory, record + 12, screen_call);
}

inline std::uint32_t answer_screen_call(flat_memory::RetailMemory& memory, std::uint32_t result,
                                        std::uint32_t answer) {
  core::views::set_word_at(memory, result, answer);
  return answer;
}

}  // namespace plankrun::runtime::frontend
