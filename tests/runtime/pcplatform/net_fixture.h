#pragma once
// The network game's natives over a whole guest arena: the session globals at
// their retail addresses, a session laid by hand (the host has no transport),
// skater objects with their player numbers, and the retail texts the
// routines copy.

#include <cstdint>
#include <string>

#include "runtime/pcplatform/net_session_globals.h"
#include "tests/runtime/pcplatform/mouse_fixture.h"

namespace plankrun::testing {

namespace ns = runtime::pcplatform::netsession;

class NetFixture : public MouseFixture {
 protected:
  // An active session on the hosting machine (host word set) or the guest.
  void session(bool host) {
    put_byte(ns::kSessionActive, 1);
    put_u32(ns::kHostWord, host ? 1 : 0);
  }
  // A skater object with its player number.
  std::uint32_t skater(std::uint32_t at, std::uint32_t player) {
    put_u32(at + ns::kSkaterPlayerNumber, player);
    return at;
  }
  void put_text(std::uint32_t address, const std::string& value) { a.put_text(address, value); }
  // The text at the address up to its NUL (at most `limit` bytes).
  std::string text(std::uint32_t address, std::size_t limit = 300) const {
    return std::string(a.bytes(address, limit).c_str());
  }
};

}  // namespace plankrun::testing
