#pragma once
// Where a call by retail address comes from, for the resolver's error texts:
// a fixed origin or the service whose call it resolves.

#include <string>
#include <string_view>

namespace plankrun::kitdll {

class CallWhat {
 public:
  static constexpr std::string_view kProgram = "call from the program";
  static constexpr std::string_view kSeam = "call from a seam";

  // A fixed origin text (kProgram, kSeam).
  static CallWhat origin(std::string_view text) { return CallWhat(text, {}); }
  // The call of a named service; the name must outlive the CallWhat.
  static CallWhat service(std::string_view name) { return CallWhat({}, name); }

  // The origin text, or "service '<name>'" for a service.
  std::string str() const;

 private:
  CallWhat(std::string_view origin, std::string_view service) : origin_(origin), service_(service) {}

  std::string_view origin_;
  std::string_view service_;  // empty: a fixed origin
};

}  // namespace plankrun::kitdll
