// The natives table and the Kit hooks, made at build time from every native
// declaration list, sorted and checked while compiling: a list that breaks a
// rule of the tables fails the build.

#include "kitdll/natives/native_tables.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <iterator>
#include <string_view>
#include <type_traits>

#include "kitdll/natives/builtin_behaviours.h"
#include "kitdll/natives/list_macros.h"
#include "kitdll/natives/no_op_natives.h"

// The lists' own headers, at file scope.
#define PN_LIST_MODE pn_skip
#include "native_lists.inc"
#undef PN_LIST_MODE

namespace plankrun::kitdll::thunks {
#define PN_LIST_MODE pn_declare
#include "native_lists.inc"
#undef PN_LIST_MODE
}  // namespace plankrun::kitdll::thunks

namespace plankrun::kitdll {

namespace {

// The retail code's range: every native's entry lies inside it.
constexpr std::uint32_t kFirstCodeAddress = 0x401000;
constexpr std::uint32_t kLastCodeAddress = 0x4F86F0;

constexpr auto kRows = std::to_array<Native>({
#define PN_LIST_MODE pn_row
#include "native_lists.inc"
#undef PN_LIST_MODE
});
constexpr std::size_t kRowCount = kRows.size();

// Row indexes in the order `less` gives.
template <typename Less>
constexpr std::array<std::size_t, kRowCount> row_order(Less less) {
  std::array<std::size_t, kRowCount> order{};
  for (std::size_t i = 0; i < kRowCount; ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return less(kRows[a], kRows[b]); });
  return order;
}

constexpr std::array<Native, kRowCount> kByAddress = [] {
  const auto order = row_order([](const Native& a, const Native& b) { return a.address < b.address; });
  std::array<Native, kRowCount> sorted{};
  for (std::size_t i = 0; i < kRowCount; ++i) sorted[i] = kRows[order[i]];
  return sorted;
}();

// Indexes into kByAddress, ordered by name.
constexpr std::array<std::size_t, kRowCount> kByName = [] {
  std::array<std::size_t, kRowCount> order{};
  for (std::size_t i = 0; i < kRowCount; ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [](std::size_t a, std::size_t b) {
    return std::string_view(kByAddress[a].name) < std::string_view(kByAddress[b].name);
  });
  return order;
}();

constexpr bool addresses_strictly_increase() {
  for (std::size_t i = 1; i < kRowCount; ++i) {
    if (kByAddress[i - 1].address >= kByAddress[i].address) return false;
  }
  return true;
}

constexpr bool names_unique() {
  for (std::size_t i = 1; i < kRowCount; ++i) {
    if (std::string_view(kByAddress[kByName[i - 1]].name) == std::string_view(kByAddress[kByName[i]].name)) {
      return false;
    }
  }
  return true;
}

constexpr bool rows_in_range() {
  for (const Native& row : kRows) {
    if (row.convention > kRegisterThis || row.stack_words > kMaxStackWords) return false;
    if (row.address < kFirstCodeAddress || row.address > kLastCodeAddress) return false;
  }
  return true;
}

// The index in kByAddress of the native with that name, or kRowCount.
constexpr std::size_t find_by_name(std::string_view name) {
  const auto* found = std::lower_bound(kByName.begin(), kByName.end(), name, [](std::size_t row, std::string_view key) {
    return std::string_view(kByAddress[row].name) < key;
  });
  if (found == kByName.end() || std::string_view(kByAddress[*found].name) != name) return kRowCount;
  return *found;
}

constexpr bool jump_thunks_free() {
  for (std::size_t i = 0; i < kThunks.size(); ++i) {
    if (i > 0 && kThunks[i - 1].from >= kThunks[i].from) return false;
    for (const Native& row : kRows) {
      if (row.address == kThunks[i].from) return false;
    }
  }
  return true;
}

static_assert(rows_in_range(),
              "a native declaration has a convention other than 0, 1 or 2, more than 13 stack words, "
              "or an address outside the retail code");
static_assert(addresses_strictly_increase(), "two native declarations share a retail address");
static_assert(names_unique(), "two native declarations share a retail name");
static_assert(jump_thunks_free(), "a native is declared at the address of a retail jump thunk");

// The natives reached by name only (address 0 in their rows), from every
// list, then an empty row that keeps the array whole when there are none.
constexpr Native kNameOnlyRows[] = {
#define PN_LIST_MODE pn_name_only_row
#include "native_lists.inc"
#undef PN_LIST_MODE
    Native{}};
constexpr std::size_t kNameOnlyRowCount = std::size(kNameOnlyRows) - 1;

// The same rows from the one list where they belong.
constexpr Native kNameOnlyListRows[] = {
#define PN_LIST_MODE pn_name_only_row
#include "kitdll/natives/name_only_natives.inc"
#undef PN_LIST_MODE
    Native{}};

// The kit natives reached by name only, from every list and from the one list.
constexpr Native kNameOnlyKitRows[] = {
#define PN_LIST_MODE pn_name_only_kit_row
#include "native_lists.inc"
#undef PN_LIST_MODE
    Native{}};
constexpr std::size_t kNameOnlyKitRowCount = std::size(kNameOnlyKitRows) - 1;
constexpr Native kNameOnlyKitListRows[] = {
#define PN_LIST_MODE pn_name_only_kit_row
#include "kitdll/natives/name_only_natives.inc"
#undef PN_LIST_MODE
    Native{}};

// The row of the native reached by name only with that name, or null.
constexpr const Native* find_name_only(std::string_view name) {
  for (std::size_t i = 0; i < kNameOnlyRowCount; ++i) {
    if (std::string_view(kNameOnlyRows[i].name) == name) return &kNameOnlyRows[i];
  }
  for (std::size_t i = 0; i < kNameOnlyKitRowCount; ++i) {
    if (std::string_view(kNameOnlyKitRows[i].name) == name) return &kNameOnlyKitRows[i];
  }
  return nullptr;
}

template <std::size_t N>
constexpr bool name_only_rows_apart(const Native (&rows)[N]) {
  for (std::size_t i = 0; i + 1 < N; ++i) {
    const std::string_view name = rows[i].name;
    if (find_by_name(name) != kRowCount || find_name_only(name) != &rows[i]) return false;
  }
  return true;
}
constexpr bool name_only_rows_apart() { return name_only_rows_apart(kNameOnlyRows) && name_only_rows_apart(kNameOnlyKitRows); }

static_assert(std::size(kNameOnlyListRows) == std::size(kNameOnlyRows) &&
                  std::size(kNameOnlyKitListRows) == std::size(kNameOnlyKitRows),
              "a native without a retail address is declared outside kitdll/natives/name_only_natives.inc");
static_assert(name_only_rows_apart(),
              "a native reached by name only is declared twice, or also has a row in the natives table "
              "(once its address is known, its row leaves name_only_natives.inc)");

// The addresses of the built-in no-operations, in list order.
#define PN_NATIVE_pn_no_op_address(address, Name, convention, stack_words, object, method)
#define PN_STATIC_NATIVE_pn_no_op_address(address, Name, convention, stack_words, function)
#define PN_BUILTIN_pn_no_op_address(address, Name, convention, stack_words, behaviour)                 \
  (::std::is_same_v<::plankrun::kitdll::builtin::behaviour, ::plankrun::kitdll::builtin::Nothing> ? (address) \
                                                                                                   : 0u),
#define PN_BUILTIN_BY_NAME_pn_no_op_address(Name, convention, stack_words, behaviour)
#define PN_NATIVE_BY_NAME_pn_no_op_address(Name, convention, stack_words, object, method)
constexpr std::uint32_t kNoOpAddresses[] = {
#define PN_LIST_MODE pn_no_op_address
#include "native_lists.inc"
#undef PN_LIST_MODE
    0u};

// The Kit hook names, in the published order.
constexpr auto kHookNames = std::to_array<std::string_view>({
#define PN_KIT_HOOK(Name) #Name,
#include "kitdll/natives/kit_hook_names.inc"
#undef PN_KIT_HOOK
});

constexpr bool hook_names_unique() {
  auto names = kHookNames;
  std::sort(names.begin(), names.end());
  return std::adjacent_find(names.begin(), names.end()) == names.end();
}
static_assert(hook_names_unique(), "a Kit hook name is listed twice");

// The native of a Kit hook: its natives row, else its row among the natives
// reached by name only, else null (not built yet).
constexpr const Native* hook_native(std::string_view name) {
  const std::size_t row = find_by_name(name);
  return row != kRowCount ? &kByAddress[row] : find_name_only(name);
}

constexpr std::size_t kEntryRows = [] {
  std::size_t count = 0;
  for (std::string_view name : kHookNames) count += hook_native(name) != nullptr ? 1 : 0;
  return count;
}();

// The hooks whose natives exist, in the published order, with their natives'
// own names and thunks.
constexpr std::array<KitEntry, kEntryRows> kEntryArray = [] {
  std::array<KitEntry, kEntryRows> entries{};
  std::size_t next = 0;
  for (std::string_view name : kHookNames) {
    if (const Native* native = hook_native(name)) entries[next++] = KitEntry{native->name, native->thunk};
  }
  return entries;
}();

// The natives by retail address in constant time: an open-addressing hash of
// the rows' indexes, made while compiling, at most half full so that a probe
// ends after a step or two.
constexpr std::uint16_t kNoRow = 0xFFFF;
static_assert(kByAddress.size() < kNoRow, "row indexes fit the address index");
constexpr std::size_t kAddressSlots = std::bit_ceil(std::max<std::size_t>(kByAddress.size() * 2, 2));
constexpr int kAddressSlotBits = std::countr_zero(kAddressSlots);

constexpr std::size_t address_slot(std::uint32_t address) {
  return static_cast<std::uint32_t>(address * 0x9E3779B1u) >> (32 - kAddressSlotBits);
}

constexpr std::array<std::uint16_t, kAddressSlots> kAddressIndex = [] {
  std::array<std::uint16_t, kAddressSlots> slots{};
  slots.fill(kNoRow);
  for (std::size_t row = 0; row < kByAddress.size(); ++row) {
    std::size_t slot = address_slot(kByAddress[row].address);
    while (slots[slot] != kNoRow) slot = (slot + 1) & (kAddressSlots - 1);
    slots[slot] = static_cast<std::uint16_t>(row);
  }
  return slots;
}();

}  // namespace

const Native* const kNatives = kByAddress.data();
const std::size_t kNativeCount = kByAddress.size();
const Native* const kNameOnlyNatives = kNameOnlyRows;
const std::size_t kNameOnlyCount = kNameOnlyRowCount;
const Native* const kNameOnlyKitNatives = kNameOnlyKitRows;
const std::size_t kNameOnlyKitCount = kNameOnlyKitRowCount;
const KitEntry* const kEntries = kEntryArray.data();
const std::size_t kEntryCount = kEntryArray.size();

const Native* find_native(std::uint32_t address) {
  for (std::size_t slot = address_slot(address);; slot = (slot + 1) & (kAddressSlots - 1)) {
    const std::uint16_t row = kAddressIndex[slot];
    if (row == kNoRow) return nullptr;
    if (kByAddress[row].address == address) return &kByAddress[row];
  }
}

bool native_is_no_op(std::uint32_t address) {
  if (address == 0) return false;
  return std::find(std::begin(kNoOpAddresses), std::end(kNoOpAddresses), address) != std::end(kNoOpAddresses);
}

}  // namespace plankrun::kitdll
