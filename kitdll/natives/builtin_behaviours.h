#pragma once
// The behaviours of the natives that run no kit method: their whole answer
// is computed by the entry thunk from the words. Each behaviour says which
// word counts it accepts (a declaration outside them fails to compile) and
// answers from the method words (for convention 2 the register word first,
// then the stack words) and the caller's precision flag (1: double, 0: float).

#include <array>
#include <cstddef>
#include <cstdint>

namespace plankrun::kitdll::builtin {

// 0, whatever the words.
struct Nothing {
  static constexpr bool accepts(std::size_t) { return true; }
  template <std::size_t M>
  static std::uint32_t answer(const std::array<std::uint32_t, M>&, int) {
    return 0;
  }
};

// The first word (for convention 2 the register word).
struct FirstWord {
  static constexpr bool accepts(std::size_t words) { return words >= 1; }
  template <std::size_t M>
  static std::uint32_t answer(const std::array<std::uint32_t, M>& words, int) {
    return words[0];
  }
};

// The second word.
struct SecondWord {
  static constexpr bool accepts(std::size_t words) { return words >= 2; }
  template <std::size_t M>
  static std::uint32_t answer(const std::array<std::uint32_t, M>& words, int) {
    return words[1];
  }
};

// A fixed word (a constant or the guest address of retail data).
template <std::uint32_t Value>
struct Constant {
  static constexpr bool accepts(std::size_t) { return true; }
  template <std::size_t M>
  static std::uint32_t answer(const std::array<std::uint32_t, M>&, int) {
    return Value;
  }
};

// Writes `size` zero bytes at the guest address, in the library's guest memory.
void clear_guest(std::uint32_t address, std::uint32_t size);

// Clears retail globals of `Size` bytes each, in the order given; 0.
template <std::uint32_t Size, std::uint32_t... Addresses>
struct ClearGuest {
  static constexpr bool accepts(std::size_t) { return true; }
  template <std::size_t M>
  static std::uint32_t answer(const std::array<std::uint32_t, M>&, int) {
    (clear_guest(Addresses, Size), ...);
    return 0;
  }
};

// Writes a 32-bit word at the guest address, in the library's guest memory.
void store_guest_word(std::uint32_t address, std::uint32_t value);

// Stores the first word at the guest address `Address`; 0.
template <std::uint32_t Address>
struct StoreFirstWord {
  static constexpr bool accepts(std::size_t m) { return m >= 1; }
  template <std::size_t M>
  static std::uint32_t answer(const std::array<std::uint32_t, M>& words, int) {
    store_guest_word(Address, words[0]);
    return 0;
  }
};

// Stores the fixed word `Value` at the guest address `Address`; 0.
template <std::uint32_t Address, std::uint32_t Value>
struct StoreWord {
  static constexpr bool accepts(std::size_t) { return true; }
  template <std::size_t M>
  static std::uint32_t answer(const std::array<std::uint32_t, M>&, int) {
    store_guest_word(Address, Value);
    return 0;
  }
};

// Writes a byte at the guest address, in the library's guest memory.
void store_guest_byte(std::uint32_t address, std::uint8_t value);

// Stores the fixed byte `Value` at the guest address `Address`; 0.
template <std::uint32_t Address, std::uint8_t Value>
struct StoreByte {
  static constexpr bool accepts(std::size_t) { return true; }
  template <std::size_t M>
  static std::uint32_t answer(const std::array<std::uint32_t, M>&, int) {
    store_guest_byte(Address, Value);
    return 0;
  }
};

// Stores the fixed word `Value` at `Offset` into the record that the first
// word points to; 0.
template <std::uint32_t Offset, std::uint32_t Value>
struct StoreRecordWord {
  static constexpr bool accepts(std::size_t m) { return m >= 1; }
  template <std::size_t M>
  static std::uint32_t answer(const std::array<std::uint32_t, M>& words, int) {
    store_guest_word(words[0] + Offset, Value);
    return 0;
  }
};

// The innermost object record's destructor: its class-table word back to the
// PSX object record's (one row argument, as the list rows take no commas).
using DestroyObjectRecord = StoreRecordWord<0, 0x519388>;
// A font object back to the common base class word.
using FontBaseDestruct = StoreRecordWord<0, 0x5184B4>;
// The quit combination byte set and cleared.
using SetQuitCombo = StoreByte<0x561CBC, 1>;
using ResetQuitCombo = StoreByte<0x561CBC, 0>;

// The crowd voice word emptied (-1: no voice; one row argument, as the list
// rows take no commas).
using ClearCrowdVoice = StoreWord<0x560FA8, 0xFFFFFFFF>;

// The 32-bit word at the guest address, in the library's guest memory.
std::uint32_t guest_word(std::uint32_t address);

// 1 when the byte at the guest address is 0, else 0.
template <std::uint32_t Address>
struct ByteIsZero {
  static constexpr bool accepts(std::size_t) { return true; }
  template <std::size_t M>
  static std::uint32_t answer(const std::array<std::uint32_t, M>&, int) {
    return (guest_word(Address) & 0xFF) == 0 ? 1 : 0;
  }
};

// The first word of movie record n (the first word) of the movie table: the
// guest address of the movie's file name.
struct MovieName {
  static constexpr bool accepts(std::size_t m) { return m >= 1; }
  template <std::size_t M>
  static std::uint32_t answer(const std::array<std::uint32_t, M>& words, int) {
    return guest_word(guest_word(0x52D4A8) + 36 * words[0]);
  }
};

// 1 when the 32-bit word at the guest address is one of `Values`, else 0.
template <std::uint32_t Address, std::uint32_t... Values>
struct WordIsOneOf {
  static constexpr bool accepts(std::size_t) { return true; }
  template <std::size_t M>
  static std::uint32_t answer(const std::array<std::uint32_t, M>&, int) {
    const std::uint32_t word = guest_word(Address);
    return ((word == Values) || ...) ? 1 : 0;
  }
};
// Whether the shell's game mode is one of the network modes.
using ModeUsesNet = WordIsOneOf<0x561C74, 5, 8, 9>;

// Whether the music stream has ended: the stream-active byte is 0.
using StreamEnded = ByteIsZero<0x6A6CE0>;

// The 32-bit word `Offset` bytes into the record that the first word points to.
template <std::uint32_t Offset>
struct RecordWord {
  static constexpr bool accepts(std::size_t words) { return words >= 1; }
  template <std::size_t M>
  static std::uint32_t answer(const std::array<std::uint32_t, M>& words, int) {
    return guest_word(words[0] + Offset);
  }
};

// The sound flag byte; the two network player words (one row argument each,
// as the list rows take no commas).
using ClearSoundFlag = ClearGuest<1, 0x56C4E8>;
using ClearNetPlayers = ClearGuest<4, 0x6A3A88, 0x6A18A8>;

// The largest r with r * r <= n for the word as a signed n; 0 when n <= 0
// (the maths kit's floor_sqrt).
std::uint32_t sqrt_truncated(std::uint32_t word);

// Cosine and sine of a 12-bit angle (low 12 bits of the word, 4096 a turn),
// times 4096: the maths kit's angle_cosine and angle_sine.
std::uint32_t cos_q12(std::uint32_t angle, int precision);
std::uint32_t sin_q12(std::uint32_t angle, int precision);

struct SqrtTruncated {
  static constexpr bool accepts(std::size_t words) { return words == 1; }
  template <std::size_t M>
  static std::uint32_t answer(const std::array<std::uint32_t, M>& words, int) {
    return sqrt_truncated(words[0]);
  }
};

struct CosQ12 {
  static constexpr bool accepts(std::size_t words) { return words == 1; }
  template <std::size_t M>
  static std::uint32_t answer(const std::array<std::uint32_t, M>& words, int precision) {
    return cos_q12(words[0], precision);
  }
};

struct SinQ12 {
  static constexpr bool accepts(std::size_t words) { return words == 1; }
  template <std::size_t M>
  static std::uint32_t answer(const std::array<std::uint32_t, M>& words, int precision) {
    return sin_q12(words[0], precision);
  }
};

// 1 when the byte `Offset` bytes into the record that the first word points
// to is non-zero, else 0.
template <std::uint32_t Offset>
struct RecordByteIsSet {
  static constexpr bool accepts(std::size_t words) { return words >= 1; }
  template <std::size_t M>
  static std::uint32_t answer(const std::array<std::uint32_t, M>& words, int) {
    return (guest_word(words[0] + Offset) & 0xFF) != 0 ? 1 : 0;
  }
};
// Whether the player summary panel's ready byte is set.
using SummaryReady = RecordByteIsSet<172>;

}  // namespace plankrun::kitdll::builtin
