/*
 * Turns a service name and its words into a direct call of the retail function. The name is first
 * resolved to a row holding address, convention and word counts, then the words are checked
 * against that row, translated to live addresses and passed to call_target. A name without a row
 * or a wrong word count raises a ServiceFault before anything is called.
 */
#include "kitdll/host/live_host.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "kitdll/attach/library_state.h"
#include "kitdll/host/service_names.h"
#include "kitdll/host/service_tables.h"
#include "kitdll/natives/native_tables.h"
#include "kitdll/resolver/call_n.h"
#include "kitdll/resolver/caller_control_word.h"
#include "kitdll/resolver/live_address.h"
#include "runtime/bridge/faults.h"

namespace plankrun::kitdll {

namespace {

using Words = std::vector<std::uint32_t>;
using runtime::ServiceFault;

constexpr std::size_t kFormatScanLimit = 512;

// The row of the name: a live call; for an "engine_" name of a native's
// address, that native's own form (its retail function takes what the native
// takes); or a method row made for a "vcall_" name.
std::optional<LiveCall> live_row(const std::string& name, std::size_t word_count) {
  // The table is asked first, so its row wins over one derived from the name.
  if (const LiveCall* row = find_live_call(name)) return *row;
  if (const auto address = address_after(name, kEnginePrefix)) {
    if (const Native* native = find_native(*address)) {
      return LiveCall{nullptr, *address, native->convention, native->stack_words, 0, 0, false};
    }
    return std::nullopt;
  }
  // A virtual call needs at least the object word, and the count below subtracts it from the rest.
  if (word_count == 0) return std::nullopt;
  const auto address = address_after(name, kVcallPrefix);
  if (!address) return std::nullopt;
  // A count beyond the field's range stays beyond the most the host passes.
  const auto stack_words = static_cast<std::uint8_t>(std::min<std::size_t>(word_count - 1, 0xFF));
  return LiveCall{nullptr, *address, 2, stack_words, 0, 0, false};
}

std::string count_fault(const std::string& name, std::size_t given, bool variadic, std::size_t expected) {
  return "service '" + name + "' reported with " + std::to_string(given) + " arguments, the retail function takes " +
         (variadic ? "at least " : "") + std::to_string(expected);
}

}  // namespace

// Counts the values a format text asks for: "%d %% %s" gives 2, because the pair "%%" is skipped
// as a whole. A '%' just before the NUL still counts as a conversion.
std::size_t count_format_conversions(std::uint32_t format) {
  std::size_t conversions = 0;
  for (std::size_t i = 0; i < kFormatScanLimit; ++i) {
    const auto c = static_cast<char>(*g_memory.resolve(format + static_cast<std::uint32_t>(i), 1, false));
    if (c == '\0') break;
    if (c != '%') continue;
    const bool escaped = i + 1 < kFormatScanLimit &&
                         static_cast<char>(*g_memory.resolve(format + static_cast<std::uint32_t>(i + 1), 1, false)) == '%';
    if (escaped) {
      ++i;
    } else {
      ++conversions;
    }
  }
  return conversions;
}

std::uint32_t LiveHost::call(const std::string& name, const Words& args, const std::string&) {
  const std::optional<LiveCall> row = live_row(name, args.size());
  if (!row) {
    throw ServiceFault("service '" + name +
                       "' has no live call (re/config/native_hooks.yml services.live_calls)");
  }
  if (row->stack_words > kMaxCallWords) {
    throw ServiceFault("service '" + name + "' has more stack arguments than the live host passes");
  }

  const bool object = row->code == 2;
  // The caller supplies the stack words plus the object word, less the words the row prepends.
  // With 3 stack words, code 2 and 1 prepended word, that is 3 + 1 - 1 = 3.
  const std::size_t expected = std::size_t{row->stack_words} + (object ? 1 : 0) - row->prepend_count;
  std::size_t stack_words = row->stack_words;
  if (!row->variadic) {
    if (args.size() != expected) throw ServiceFault(count_fault(name, args.size(), false, expected));
  } else {
    if (args.size() < expected || row->prepend_count + args.size() > kMaxCallWords) {
      throw ServiceFault(count_fault(name, args.size(), true, expected));
    }
    // With fewer values than conversions the retail function would read words nobody passed, so
    // the call is skipped and answers 0. For "%d %s" and one value, 1 < 2 holds. Spare values are
    // accepted.
    if (!args.empty() && args.size() - 1 < count_format_conversions(scenario_live_address(args[0]))) return 0;
    stack_words = args.size() + row->prepend_count;
  }

  // Prepended words take the first stack places and are passed as they are; only the caller's
  // words are translated. The object word is left out because it travels separately.
  Words stack(row->prepend_count, row->prepend_value);
  for (std::size_t i = object ? 1 : 0; i < args.size(); ++i) stack.push_back(scenario_live_address(args[i]));
  const std::uint32_t object_word = object ? scenario_live_address(args[0]) : 0;

  const CallTarget target{static_cast<CallEntry>(row->address), row->code, static_cast<std::uint8_t>(stack_words)};
  // Declared before the call so that it lives until the retail function has returned.
  CallerControlWord control;
  return call_target(target, object_word, stack.data());
}

}  // namespace plankrun::kitdll
