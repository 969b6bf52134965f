/*
 * Turns a stack-word count known only at run time into a call of the matching call_n
 * instantiation, through a table indexed by that count.
 */
#include "kitdll/resolver/call_n.h"

#include <string>

#include "runtime/bridge/faults.h"

namespace plankrun::kitdll {

namespace {

template <std::size_t... N>
constexpr std::array<CallN, sizeof...(N)> make_callers(std::index_sequence<N...>) {
  return {&call_n<N>...};
}

}  // namespace

const std::array<CallN, kMaxCallWords + 1> call_any = make_callers(std::make_index_sequence<kMaxCallWords + 1>());

std::uint32_t call_target(const CallTarget& target, std::uint32_t object, const std::uint32_t* words) {
  // The table's last index is kMaxCallWords: 16 words still pass, 17 would read past its end.
  if (target.stack_words > kMaxCallWords) {
    throw runtime::ServiceFault("a call of " + std::to_string(target.stack_words) + " stack words; at most " +
                                std::to_string(kMaxCallWords) + " are passed");
  }
  return call_any[target.stack_words](target, object, words);
}

}  // namespace plankrun::kitdll
