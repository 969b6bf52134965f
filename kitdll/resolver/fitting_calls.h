#pragma once
// The calls by retail address that go straight to their natives' entry
// thunks: for each native that takes its words without adaptation, the word
// count that fits it, its entry thunk and the caller that maps each word on
// its way. Found in one probe or two of an open-addressing hash, built once
// from the natives table; an index not yet built finds nothing, so such a
// call takes the full path, which answers the same. The standalone host
// publishes it to the kits, which then make such calls themselves.

#include <array>
#include <cstddef>
#include <cstdint>

#include "kitdll/natives/native_tables.h"
#include "kitdll/resolver/call_n.h"
#include "runtime/bridge/direct_calls.h"

namespace plankrun::kitdll {

// A call that fits its native, as kits that find it make it themselves.
using FittingCall = runtime::DirectCall;

class FittingCalls : public runtime::DirectCalls {
 public:
  constexpr FittingCalls() = default;

  // Indexes each row whose convention is 0, 1 or 2, whose stack words are at
  // most kMaxCallWords and whose address is neither 0 nor `excluded`; the
  // mapped callers come from `calls`. Built once, before any lookup.
  void build(const Native* rows, std::size_t count, bool (*excluded)(std::uint32_t address),
             const std::array<std::array<CallMapped, kMaxCallWords + 1>, 2>& calls);
};

}  // namespace plankrun::kitdll
