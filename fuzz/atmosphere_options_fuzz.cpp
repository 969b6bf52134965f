// The atmosphere option string: an understood string leaves every field in
// its range with the feature on; a refused one leaves the state as it was.

#include <cstring>
#include <string>

#include "fuzz/fuzz_check.h"
#include "runtime/atmosphere/option_string.h"

using namespace plankrun::runtime::atmosphere;

namespace {

bool unit(float value) { return value >= 0 && value <= 1; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(plankrun::fuzz::text_of(data, size));
  State before;
  before.hour = 5;
  before.revision = 7;
  State s = before;
  if (!parse(text.c_str(), s)) {
    FUZZ_REQUIRE(std::memcmp(&s, &before, sizeof s) == 0);
    return 0;
  }
  FUZZ_REQUIRE(s.enabled);
  FUZZ_REQUIRE(s.revision == 0);
  FUZZ_REQUIRE(s.hour == kNoHour || (s.hour >= 0 && s.hour < 24));
  FUZZ_REQUIRE(s.weather >= kClear && s.weather < kWeatherKinds);
  FUZZ_REQUIRE(unit(s.intensity) && unit(s.wet) && unit(s.cover) && unit(s.sound));
  FUZZ_REQUIRE(s.wind >= -1 && s.wind <= 1);
  return 0;
}
