/*
 * Gives host code named access to one record that stays in guest memory; no field is cached, so a
 * getter sees what the guest last stored. Field getters and setters pass a constant offset to get
 * and set, and the row pair first turns its index into an offset through row_offset. card_manager,
 * font and busy_word differ: they only add to the record's address and read nothing. Setters are
 * const because they change the guest's record, not the view.
 */
#pragma once
// The typed view of the in-game memory-card screen record (3536 bytes): its
// text elements, file list, rows, card poll word, display state, file type,
// boxes, counter, name entry, mode, timer, result, prompts and button flags.
// Each accessor is one checked 4-byte read or write at the record's address
// plus the field's offset; a row index of 16 or more faults before any access.

#include <cstdint>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/bridge/view_index.h"

namespace plankrun::runtime::guest {

namespace mmu_screen {
// The last word, at 3532, ends exactly here.
inline constexpr std::uint32_t kSize = 3536;
// This offset and the next locate parts used by address, not words to be read through get.
inline constexpr std::uint32_t kFont = 172;
inline constexpr std::uint32_t kCardManager = 504;
inline constexpr std::uint32_t kBanner = 3396, kNeededLine = 3400, kFreeLine = 3404, kDeleteHint = 3408;
inline constexpr std::uint32_t kFileList = 3412, kRowsA = 3416, kRowsB = 3420, kRows = 3424;
// Sixteen words from 3424 end at 3488, which is kBusy, so a larger count would run into the poll
// word.
inline constexpr std::uint32_t kRowCount = 16;
inline constexpr std::uint32_t kBusy = 3488, kDisplayState = 3492, kFileType = 3496, kConfirmBox = 3500;
inline constexpr std::uint32_t kTextBox = 3504, kCounter = 3508, kNameEntry = 3512, kSaving = 3516;
inline constexpr std::uint32_t kTimer = 3520, kResult = 3524, kPrompts = 3528, kButtonFlags = 3532;
}  // namespace mmu_screen

// Holds a plain pointer to the memory object, which must outlive the view and its copies.
class RuntimeMmuScreenView {
 public:
  RuntimeMmuScreenView(flat_memory::RetailMemory& memory, std::uint32_t address) : memory(&memory), address(address) {}

  // Pure address arithmetic: the result is not checked here, only when something reads or writes
  // through it.
  std::uint32_t card_manager() const { return address + mmu_screen::kCardManager; }
  std::uint32_t font() const { return address + mmu_screen::kFont; }

  std::uint32_t banner() const { return get(mmu_screen::kBanner); }
  std::uint32_t needed_line() const { return get(mmu_screen::kNeededLine); }
  std::uint32_t free_line() const { return get(mmu_screen::kFreeLine); }
  std::uint32_t delete_hint() const { return get(mmu_screen::kDeleteHint); }
  std::uint32_t file_list() const { return get(mmu_screen::kFileList); }
  void set_file_list(std::uint32_t value) const { set(mmu_screen::kFileList, value); }
  std::uint32_t rows_a() const { return get(mmu_screen::kRowsA); }
  std::uint32_t rows_b() const { return get(mmu_screen::kRowsB); }
  // Row 3 is the word at 3424 + 12 = 3436. Index 16 would land on the poll word, hence the check.
  std::uint32_t row(std::uint32_t index) const { return get(row_offset(index)); }
  void set_row(std::uint32_t index, std::uint32_t value) const { set(row_offset(index), value); }
  // The guest address of the card poll word, which the card routine writes.
  std::uint32_t busy_word() const { return address + mmu_screen::kBusy; }
  // Reads the word again on each call, so a loop polling it sees a change stored through the
  // busy_word address.
  std::uint32_t busy() const { return get(mmu_screen::kBusy); }
  void set_busy(std::uint32_t value) const { set(mmu_screen::kBusy, value); }
  std::uint32_t display_state() const { return get(mmu_screen::kDisplayState); }
  void set_display_state(std::uint32_t value) const { set(mmu_screen::kDisplayState, value); }
  std::uint32_t file_type() const { return get(mmu_screen::kFileType); }
  std::uint32_t confirm_box() const { return get(mmu_screen::kConfirmBox); }
  std::uint32_t text_box() const { return get(mmu_screen::kTextBox); }
  // The word is stored unsigned and reinterpreted here, so 0xFFFFFFFF reads as -1; set_counter
  // stores the same bits back.
  std::int32_t counter() const { return static_cast<std::int32_t>(get(mmu_screen::kCounter)); }
  void set_counter(std::int32_t value) const { set(mmu_screen::kCounter, static_cast<std::uint32_t>(value)); }
  std::uint32_t name_entry() const { return get(mmu_screen::kNameEntry); }
  std::uint32_t saving() const { return get(mmu_screen::kSaving); }
  std::int32_t timer() const { return static_cast<std::int32_t>(get(mmu_screen::kTimer)); }
  void set_timer(std::int32_t value) const { set(mmu_screen::kTimer, static_cast<std::uint32_t>(value)); }
  std::uint32_t result() const { return get(mmu_screen::kResult); }
  void set_result(std::uint32_t value) const { set(mmu_screen::kResult, value); }
  std::uint32_t prompts() const { return get(mmu_screen::kPrompts); }
  std::uint32_t button_flags() const { return get(mmu_screen::kButtonFlags); }
  void set_button_flags(std::uint32_t value) const { set(mmu_screen::kButtonFlags, value); }

 private:
  // The index is checked before it is scaled, so a large one cannot wrap round to an offset inside
  // the record.
  static std::uint32_t row_offset(std::uint32_t index) {
    return mmu_screen::kRows + 4 * detail::checked_index("RuntimeMmuScreen.rows", index, mmu_screen::kRowCount);
  }
  // The word accessors meet here and in set, so the record's base address is added in one place.
  std::uint32_t get(std::uint32_t offset) const { return read_scalar<std::uint32_t>(*memory, address + offset); }
  void set(std::uint32_t offset, std::uint32_t value) const { write_scalar(*memory, address + offset, value); }

  flat_memory::RetailMemory* memory;
  std::uint32_t address;
};

}  // namespace plankrun::runtime::guest
