#pragma once
// The service host of the game process: turns each service name of the kits
// into a retail address and hands the call to the resolver, or passes it to
// the host layer's movie and surface services. It places the text of the
// font text services into guest memory so that retail code can read it,
// and in lenient mode (PN_RESOLVER_LENIENT) answers unresolvable calls with
// 0 and one "unresolved: " line per distinct fault text.

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "runtime/bridge/service_host.h"

namespace plankrun::kitdll {

// Where the text services put their text: inside the scratch area.
inline constexpr std::uint32_t kTextScratch = 0x7FF0F800;
// The longest text placed there, before its NUL.
inline constexpr std::size_t kTextScratchLimit = 255;

class StandaloneHost final : public runtime::ServiceHost {
 public:
  std::uint32_t call(const std::string& name, const std::vector<std::uint32_t>& args,
                     const std::string& text) override;
  // The call by address as `call` answers its "engine_" or "vcall_" name,
  // with the address as a number and the words in place; traced or lenient,
  // it takes `call` under the name, whose lines print it.
  std::uint32_t call_address(std::uint32_t address, bool virtual_call, runtime::CallWords words,
                             const std::string& text) override;

 private:
  // The name resolution, after the trace: ServiceFault for a name no step takes.
  std::uint32_t resolve(const std::string& name, std::vector<std::uint32_t> words, const std::string& text);
  std::uint32_t call_virtual(const std::string& name, std::uint32_t slot, std::vector<std::uint32_t> words,
                             const std::string& text);
  void trace_once(const std::string& key, const std::string& line);
  void report_unresolved(const std::string& name, const std::vector<std::uint32_t>& args,
                         const std::string& fault);

  // How calls by address go: found on the first one (as the trace and lenient
  // switches are read once), kept here so that every later call tests one byte.
  enum class AddressCalls : unsigned char { unknown, by_number, by_name };
  // The first call by address, and every one that takes the named path.
  [[gnu::noinline, gnu::cold]] std::uint32_t call_address_first_or_named(std::uint32_t address, bool virtual_call,
                                                                        runtime::CallWords words,
                                                                        const std::string& text);

  AddressCalls address_calls_ = AddressCalls::unknown;
  std::unordered_set<std::string> reported_;  // fault texts already logged in lenient mode
  std::unordered_set<std::string> traced_;    // names (and virtual targets) already traced
};

}  // namespace plankrun::kitdll
