#pragma once
// A CoreKit over a whole maths test arena, computing its square roots in
// place, with switches for the caller's precision and for replay mode (no
// service host: calls are logged and answered from scripts).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "runtime/core/core_kit.h"
#include "tests/support/math_arena.h"

namespace plankrun::testing {

// Service calls as (name, words), in issue order.
using LoggedCalls = std::vector<std::pair<std::string, std::vector<std::uint32_t>>>;

inline constexpr int kSingle = 0;
inline constexpr int kDouble = 1;

class CoreArena : public MathArena {
 public:
  // Replay mode: the services run without a host.
  void replay() { services.host = nullptr; }
  void script(const std::string& name, std::vector<std::int32_t> values) {
    for (std::int32_t v : values) services.scripted[name].push_back(v);
  }
  // Live mode: each call of the named allocation services answers a new
  // block, one after the other from `first` (16-byte steps, so that even
  // blocks of 0 bytes differ).
  void bump_heap(std::uint32_t first, std::vector<std::string> names) {
    next_block_ = first;
    host.during = [this, names = std::move(names)](const SeenCall& call) {
      for (const std::string& name : names) {
        if (call.name != name) continue;
        host.answers[name] = next_block_;
        next_block_ += (call.args.empty() ? 0 : call.args[0] + 15) & ~15u;
        if (call.args.empty() || call.args[0] == 0) next_block_ += 16;
      }
    };
  }
  // The calls logged in replay mode.
  LoggedCalls logged() const {
    LoggedCalls out;
    for (const auto& call : services.calls) out.emplace_back(call.name, call.args);
    return out;
  }
  // The calls the live host saw with the given name.
  std::vector<SeenCall> seen(const std::string& name) const {
    std::vector<SeenCall> out;
    for (const SeenCall& call : host.seen) {
      if (call.name == name) out.push_back(call);
    }
    return out;
  }
  CoreArena& at(int precision) {
    core.math.precision = precision;
    return *this;
  }

  runtime::core::CoreKit core{memory, services, true};

 private:
  std::uint32_t next_block_ = 0;
};

constexpr std::uint32_t word(int value) { return static_cast<std::uint32_t>(value); }

}  // namespace plankrun::testing
