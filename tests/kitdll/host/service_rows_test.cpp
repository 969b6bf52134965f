// The service tables against the natives table: a live-call row and the
// natives row at the same retail address describe one routine, so they agree
// on its convention and stack words; and a named service reaches an address
// that has a native or a seam.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>

#include "kitdll/host/service_tables.h"
#include "kitdll/natives/native_tables.h"
#include "kitdll/seams/seam_dispatch.h"

namespace plankrun::kitdll {
namespace {

std::string hex(std::uint32_t value) {
  std::ostringstream out;
  out << "0x" << std::hex << std::uppercase << value;
  return out.str();
}

TEST(ServiceRows, EveryLiveCallAgreesWithTheNativesRowAtItsAddress) {
  std::size_t compared = 0;
  for (const LiveCall& live : kLiveCalls) {
    const Native* native = find_native(live.address);
    if (native == nullptr) continue;  // a seam or retail code: no natives row to agree with
    ++compared;
    EXPECT_EQ(live.code, native->convention)
        << "service '" << live.name << "' at " << hex(live.address) << " against " << native->name;
    EXPECT_EQ(live.stack_words, native->stack_words)
        << "service '" << live.name << "' at " << hex(live.address) << " against " << native->name;
  }
  EXPECT_GT(compared, 300u);
}

TEST(ServiceRows, EveryNamedServiceReachesANativeOrASeam) {
  for (const LiveCall& live : kLiveCalls) {
    // An "engine_" row tells a live host how to call retail code, which may have no native.
    if (std::string_view(live.name).starts_with("engine_")) continue;
    EXPECT_TRUE(find_native(live.address) != nullptr || seam_implemented(live.address))
        << "service '" << live.name << "' at " << hex(live.address);
  }
  for (const ServiceAddress& service : kServices) {
    EXPECT_TRUE(find_native(service.address) != nullptr || seam_implemented(service.address))
        << "service '" << service.name << "' at " << hex(service.address);
  }
}

}  // namespace
}  // namespace plankrun::kitdll
