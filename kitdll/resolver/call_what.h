#pragma once
// Where a call by retail address comes from, for the resolver's error texts:
// a fixed origin or the service whose call it resolves.

#include <cstdint>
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
  // The call of the service "<prefix><address as eight hex digits>", whose
  // name is built only when a text needs it; the prefix must outlive the CallWhat.
  static CallWhat address_service(std::string_view prefix, std::uint32_t address) {
    CallWhat what({}, prefix);
    what.address_ = address;
    what.by_address_ = true;
    return what;
  }

  // The origin text, or "service '<name>'" for a service.
  std::string str() const;

 private:
  CallWhat(std::string_view origin, std::string_view service) : origin_(origin), service_(service) {}

  std::string_view origin_;
  std::string_view service_;  // empty: a fixed origin; the prefix for an address service
  std::uint32_t address_ = 0;
  bool by_address_ = false;
};

}  // namespace plankrun::kitdll
