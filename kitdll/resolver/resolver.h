#pragma once
// The resolver: every call by retail address ends here, from a kit (through
// the service host), from a seam, or from the host program. It runs the call
// hooks other parts hang on particular addresses, then sends the address to
// its native (through the entry thunk, with the words fitted to the native's
// convention), to a seam of the host layer, or to the target of a retail
// jump thunk. Faults pass to the caller unchanged.

#include <cstdint>
#include <string>
#include <vector>

#include "kitdll/resolver/call_what.h"
#include "runtime/bridge/call_words.h"
#include "runtime/bridge/direct_calls.h"

namespace plankrun::kitdll {

// Retail addresses with hooks of their own.
inline constexpr std::uint32_t kGameLevelLoop = 0x46A3A0;
inline constexpr std::uint32_t kCareerApplyLoadedSave = 0x4165D0;
inline constexpr std::uint32_t kOptionsInit = 0x413F70;

// The call with its hooks: the level loop's music scope, then the scenario
// hooks while a scenario is active, else the option reset after the two
// option routines, else the watched-call hooks of the options. A call that
// nothing watches and whose words fit its native exactly (a virtual call
// only a method's) goes straight to the native's entry thunk, with the same
// answer.
std::uint32_t resolve_and_call(std::uint32_t address, std::vector<std::uint32_t> words, const std::string& text,
                               const CallWhat& what, bool virtual_call);

// resolve_and_call of a kit's call by retail address, the service
// "engine_%08x" ("vcall_%08x" when virtual), over the caller's words in
// place: a call that no hook watches and whose words fit its native exactly
// (a virtual call only a method's) goes straight to the native's entry thunk
// without copying the words or building the name; any other call takes
// resolve_and_call with a copy and the same answer.
std::uint32_t resolve_address_call(std::uint32_t address, runtime::CallWords words, const std::string& text,
                                   bool virtual_call);

// The calls resolve_address_call makes straight to their natives, for a host
// to publish to the kits (ServiceHost::direct_calls): a call found there
// through find_open is the one resolve_address_call would make.
const runtime::DirectCalls& direct_calls();

// The call without hooks: watch log, session overrides, native, seam, jump
// thunk, else ServiceFault "<origin>: 0x<address> is neither a native nor a
// seam with an implementation".
std::uint32_t resolve_and_call_raw(std::uint32_t address, std::vector<std::uint32_t> words, const std::string& text,
                                   const CallWhat& what, bool virtual_call);

// A call by retail address over the caller's words.
using WordsCall = std::uint32_t (*)(std::uint32_t address, const std::uint32_t* words, std::uint32_t count);

// A call that nothing watches (no_call_watchers), to an address with no hooks
// of its own, whose words fit its native exactly: the native's answer,
// straight from its entry thunk over the caller's words (which may be null
// when `count` is 0). Any other call: the answer of `otherwise` over the same
// arguments, which it is handed without anything run before.
std::uint32_t call_unwatched_or(std::uint32_t address, const std::uint32_t* words, std::uint32_t count,
                                WordsCall otherwise);

// resolve_and_call over the caller's words, with no text, not virtual. A call
// that no hook watches and whose words fit its native exactly goes straight
// to the native's entry thunk, without copying the words to the heap; any
// other call takes resolve_and_call with the same answer.
std::uint32_t resolve_and_call_words(std::uint32_t address, const std::uint32_t* words, std::uint32_t count,
                                     const CallWhat& what);

// resolve_and_call with no text, as a call from a seam, not virtual. The
// seams' call-back into retail code.
std::uint32_t call_native_or_seam(std::uint32_t address, const std::vector<std::uint32_t>& words);

// True when PN_RESOLVER_LENIENT is set (any value); read once.
bool lenient();

// The address as eight lower-case hexadecimal digits.
std::string hex_address(std::uint32_t address);

}  // namespace plankrun::kitdll
