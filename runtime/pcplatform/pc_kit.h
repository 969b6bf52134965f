#pragma once
// The bridge pair {memory, services} that every kit embeds, and the ways a kit
// method leaves itself: calls by retail address, guest virtual calls, retail
// log lines, host text written into guest memory, the retail settings and the
// C-runtime file calls. The service names issued here are the protocol the
// hosts answer.

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/bridge/call_words.h"
#include "runtime/bridge/guest_scalar.h"
#include "runtime/bridge/retail_memory.h"
#include "runtime/bridge/retail_services.h"

namespace plankrun::runtime::pcplatform {

// Where kits lay a host-built path for the file services to find it.
inline constexpr std::uint32_t kHostPathAddress = 0x7FF00700;

// Retail settings routines reached by address.
inline constexpr std::uint32_t kLoadSettingAddress = 0x4F6CA0;  // WINMAIN_LoadSetting
inline constexpr std::uint32_t kSaveSettingAddress = 0x4F6CD0;  // WINMAIN_SaveSetting

// The longest setting text read from guest memory, NUL included.
inline constexpr std::uint64_t kSettingTextLimit = 256;

// "engine_%08x" of a retail address, e.g. "engine_004e4190".
std::string engine_service_name(std::uint32_t address);
// "vcall_%08x" of a retail address.
std::string vcall_service_name(std::uint32_t address);

class PcKit {
 public:
  PcKit(flat_memory::RetailMemory& memory, RetailServices& services) : memory(memory), services(services) {}

  // The words of these calls are the caller's, seen in place for the call:
  // a braced list, a vector or a span. The calls that take a value are inline:
  // with the standalone host they reach the native with nothing built.

  // Calls the retail function at `address` ("engine_%08x"); the result is not taken.
  void engine(std::uint32_t address, CallWords words = {}, const std::string& text = kNoServiceText);
  // `engine`, then the call's 32-bit result (default 0).
  std::uint32_t engine_value(std::uint32_t address, CallWords words = {}, const std::string& text = kNoServiceText) {
    return services.call_address(address, words, text, false, 0);
  }
  // `engine`, then the call's 32-bit result; `fallback` when a run without a
  // service host has no value queued for it.
  std::uint32_t engine_value_or(std::uint32_t address, CallWords words, std::uint32_t fallback,
                                const std::string& text = kNoServiceText) {
    return services.call_address(address, words, text, false, static_cast<int>(fallback));
  }
  // Replay mode only: `engine` with an empty text, then the value with `fallback`.
  // Live mode throws ServiceFault: there is no live form yet.
  std::uint32_t engine_answer(std::uint32_t address, CallWords words, int fallback);

  // A retail method call: `engine` (empty text) with the object word put in
  // front of the argument words. A trailing source-line word that the callee
  // expects is the caller's last argument word.
  void thiscall(std::uint32_t address, std::uint32_t object, CallWords words = {});
  // `thiscall`, then the callee's 32-bit result (default 0).
  std::uint32_t thiscall_value(std::uint32_t address, std::uint32_t object, CallWords words = {}) {
    const ObjectFirstWords all(object, words);
    return engine_value(address, all.words());
  }

  // Calls slot `slot` of the guest object's virtual table with the object as
  // the first word; its 32-bit result.
  std::uint32_t virtual_call(std::uint32_t object, std::uint32_t slot, CallWords words = {},
                             const std::string& text = kNoServiceText) {
    const auto table = guest::read_scalar<std::uint32_t>(memory, object);
    const auto target = guest::read_scalar<std::uint32_t>(memory, table + 4 * slot);
    const ObjectFirstWords all(object, words);
    // Replay logs the call by its target's address; a live host runs it as a
    // virtual call.
    return services.call_address(target, all.words(), text, true, 0);
  }

  // Reprints the retail log text at the guest address ("printf_log"); never stops the game.
  void log_line(std::uint32_t text_address);

  // Writes the text and one NUL byte at the guest address, as one write.
  void set_string(std::uint32_t address, const std::string& text);

  // Retail WINMAIN_LoadSetting: the answer text lands at `out` (guest addresses
  // but `out_size`).
  void load_setting(std::uint32_t section, std::uint32_t key, std::uint32_t fallback, std::uint32_t out,
                    std::uint32_t out_size);
  // Retail WINMAIN_SaveSetting with the guest texts of section, key and value.
  void save_setting(std::uint32_t section, std::uint32_t key, std::uint32_t value);

  // C-runtime file calls. A path address of kHostPathAddress means a host-built
  // path, which is first written there when a live host is attached.
  std::uint32_t crt_fopen(const std::string& path, std::uint32_t path_address, std::uint32_t mode_address);
  void crt_fclose(std::uint32_t stream);
  void crt_remove(const std::string& path, std::uint32_t path_address);
  std::uint32_t crt_fwrite(std::uint32_t buffer, std::uint32_t element_size, std::uint32_t count,
                           std::uint32_t stream);
  // Renames the file `from` to `to`, replacing `to` (the service "crt_rename",
  // words {from address, to address}; with a live host both paths are first
  // written at their addresses); 0 on success.
  std::uint32_t crt_rename(const std::string& from, std::uint32_t from_address, const std::string& to,
                           std::uint32_t to_address);

  flat_memory::RetailMemory& memory;
  RetailServices& services;

 private:
  void place_host_path(const std::string& path, std::uint32_t path_address);
};

namespace crt {

// A small formatter for host-side texts built from retail format strings:
// "%d" and "%i" take the next int, "%s" the next string, "%" before any other
// character gives that character, and a trailing "%" stays. Running past
// either list throws std::out_of_range.
std::string format(const std::string& format, const std::vector<std::string>& strings,
                   const std::vector<int>& ints);

}  // namespace crt

}  // namespace plankrun::runtime::pcplatform
