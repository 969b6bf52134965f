#pragma once
// A CoreKit over a whole maths test arena, computing its square roots in
// place, with switches for the caller's precision and for replay mode (no
// service host: calls are logged and answered from scripts).

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/core/core_kit.h"
#include "tests/support/math_arena.h"

namespace plankrun::testing {

inline constexpr int kSingle = 0;
inline constexpr int kDouble = 1;

class CoreArena : public MathArena {
 public:
  // Replay mode: the services run without a host.
  void replay() { services.host = nullptr; }
  void script(const std::string& name, std::vector<std::int32_t> values) {
    for (std::int32_t v : values) services.scripted[name].push_back(v);
  }
  CoreArena& at(int precision) {
    core.math.precision = precision;
    return *this;
  }

  runtime::core::CoreKit core{memory, services, true};
};

constexpr std::uint32_t word(int value) { return static_cast<std::uint32_t>(value); }

}  // namespace plankrun::testing
