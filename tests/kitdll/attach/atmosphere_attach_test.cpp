// The attach connects the atmosphere state: the game options' reading of
// PN_ATMOSPHERE fills it, and the hotkeys' links read and change it.

#include <gtest/gtest.h>

#include <string>

#include "kitdll/seams/host_links.h"
#include "runtime/atmosphere/atmosphere_state.h"
#include "tests/kitdll/attached_library.h"

namespace plankrun::kitdll {
namespace {

namespace atmosphere = runtime::atmosphere;

TEST(AtmosphereAttach, TheOptionStringAndTheHotkeysReachTheState) {
  testing::attach_library();
  atmosphere::state() = {};
  const HostLinks& links = host_links();
  ASSERT_NE(links.atmosphere_parse, nullptr);
  ASSERT_NE(links.atmosphere_read, nullptr);
  float hour = 0;
  std::int32_t weather = -1;
  EXPECT_FALSE(links.atmosphere_read(hour, weather));  // off until an option string is understood
  EXPECT_FALSE(links.atmosphere_parse("weather=fog", hour));
  EXPECT_FALSE(atmosphere::state().enabled);

  ASSERT_TRUE(links.atmosphere_parse("hour=19.75,weather=rain", hour));
  EXPECT_EQ(hour, 19.75F);
  links.atmosphere_step_hour(0.5F);
  links.atmosphere_set_weather(atmosphere::kSnow);
  ASSERT_TRUE(links.atmosphere_read(hour, weather));
  EXPECT_EQ(hour, 20.25F);
  EXPECT_EQ(weather, atmosphere::kSnow);
  EXPECT_EQ(std::string(links.atmosphere_weather_name(weather)), "snow");
  EXPECT_EQ(atmosphere::state().revision, 2);
  atmosphere::state() = {};
}

}  // namespace
}  // namespace plankrun::kitdll
