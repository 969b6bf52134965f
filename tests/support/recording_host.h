#pragma once
// A live service host for tests: records every call, answers from a table by
// name (0 when absent) and can run a hook inside the call (for nested calls).

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "runtime/bridge/retail_services.h"

namespace plankrun::testing {

struct SeenCall {
  std::string name;
  std::vector<std::uint32_t> args;
  std::string text;
  bool operator==(const SeenCall&) const = default;
};

class RecordingHost final : public runtime::ServiceHost {
 public:
  std::uint32_t call(const std::string& name, const std::vector<std::uint32_t>& args,
                     const std::string& text) override {
    seen.push_back({name, args, text});
    // A copy: a hook that makes calls of its own grows `seen`.
    if (during) during(SeenCall(seen.back()));
    const auto found = answers.find(name);
    return found == answers.end() ? 0 : found->second;
  }

  std::vector<SeenCall> seen;
  std::map<std::string, std::uint32_t> answers;
  std::function<void(const SeenCall&)> during;
};

}  // namespace plankrun::testing
