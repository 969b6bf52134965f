// The 27 static initializers transcribed as native routines: each makes the
// guest writes of the retail initializer it replaces. G16 / G32 name retail
// words of the image; W is the retail screen width word G32[0x527D54].

#include <cstdint>
#include <initializer_list>

#include "kitdll/boot/boot_memory.h"
#include "kitdll/boot/static_initializers.h"

namespace plankrun::kitdll::boot {

namespace {

// Not the word 0x29DA394 that the start-up steps call by the same name. The view records are made
// before those steps run, so a size stored there does not reach them.
constexpr std::uint32_t kScreenWidth = 0x527D54;

void zero16(std::initializer_list<std::uint32_t> addresses) {
  for (std::uint32_t address : addresses) w16(address, 0);
}

void zero32(std::initializer_list<std::uint32_t> addresses) {
  for (std::uint32_t address : addresses) w32(address, 0);
}

// Signed, so that an expression such as w / 2 - 2 may go below zero before half cuts it to 16
// bits: a width of 2 gives -1, stored as 0xFFFF.
std::int32_t screen_width() { return static_cast<std::int32_t>(g32(kScreenWidth)); }
std::uint16_t half(std::int32_t value) { return static_cast<std::uint16_t>(value); }

// A view record (stride 0x18; +0 is not written): three 16-bit fields, then
// 10 and 30000 (16-bit), then the words +0xC and +0x10 cleared.
void view_record(std::uint32_t record, std::uint16_t a, std::uint16_t b, std::uint16_t c) {
  w16(record + 0x2, a);
  w16(record + 0x4, b);
  w16(record + 0x6, c);
  w16(record + 0x8, 10);
  w16(record + 0xA, 30000);
  // The two cleared words end at +0x14, so the last four bytes of the 0x18 stride keep their
  // content, as the start of the record does.
  w32(record + 0xC, 0);
  w32(record + 0x10, 0);
}

// One entry of an entry list: {value, 0, size, 0, kind, 0}.
struct Entry {
  std::uint32_t value;
  std::uint32_t size;
  std::uint32_t kind;
};

// A run of entries closed by two zero words.
void entry_list(std::uint32_t list, std::initializer_list<Entry> entries) {
  // Each entry takes 24 bytes and the end mark 8, so a list of n entries needs 24n + 8 bytes. The
  // three entries at 0x535910 put the end mark at 0x535958 and finish at 0x535960, before the next
  // list at 0x535970.
  std::uint32_t at = list;
  for (const Entry& entry : entries) {
    const std::uint32_t words[6] = {entry.value, 0, entry.size, 0, entry.kind, 0};
    for (std::uint32_t word : words) {
      w32(at, word);
      at += 4;
    }
  }
  w32(at, 0);
  w32(at + 4, 0);
}

void init_00406020() { zero16({0x55F6C4, 0x55F6C6, 0x55F6C8}); }
void init_00406050() { zero16({0x55F718, 0x55F71A, 0x55F71C}); }
void init_0040b480() { zero32({0x55F948, 0x55F94C, 0x55F950}); }

// Fills the three-word block at 0x560090, whose address init_0041c050 stores in each of its
// records.
void init_0041c010() {
  w32(0x560090, g32(0x52EAFC));
  w32(0x560094, g32(0x52EB00));
  w32(0x560098, 0);
}

// Fifteen 5-word records at 0x5600A4 + 20k; record 14 has no word 4.
void init_0041c050() {
  // The pair in row k becomes words 2 and 3 of record k. These are addresses or 0, stored as they
  // stand and not read through.
  constexpr std::uint32_t kWords[15][2] = {
      {0, 0},
      {0x54AD98, 0x54AE04},
      {0x54AD94, 0x54AE08},
      {0x54ADA0, 0x54AE0C},
      {0x54AD9C, 0x6A6984},
      {0x54ADB4, 0x54AE10},
      {0x54ADBC, 0x54AE14},
      {0x54ADB8, 0x54AE18},
      {0x54ADC0, 0x54AE1C},
      {0x54ADC4, 0x54AE20},
      {0x54ADC8, 0x54AE24},
      {0x54ADA4, 0},
      {0x54ADA8, 0},
      {0x54ADAC, 0},
      {0x54ADB0, 0},
  };
  for (std::uint32_t k = 0; k < 15; ++k) {
    const std::uint32_t record = 0x5600A4 + 20 * k;
    // Word 0 is copied from a retail table with one word per record: k = 0 reads 0x52EA48 and k =
    // 14 reads 0x52EA80.
    w32(record, g32(0x52EA48 + 4 * k));
    w32(record + 4, 0x560090);
    w32(record + 8, kWords[k][0]);
    w32(record + 12, kWords[k][1]);
    // Record 14 starts at 0x5601BC, so its word 4 would be 0x5601CC; that word is left untouched.
    if (k != 14) w32(record + 16, 0);
  }
}

void init_00462460() { fill_words(0x564390, 6, 0); }

// g16 takes the low half of the width word, the same bits that half(screen_width()) gives.
void init_004679a0() { view_record(0x533FA8, g16(kScreenWidth), 0, 0); }
void init_004679f0() { view_record(0x533FC0, g16(kScreenWidth), 0, 0); }
void init_00467a40() { view_record(0x533FD8, g16(kScreenWidth), 0x102, 0); }
// With a width of 640 the first field is 640 / 2 - 2 = 318.
void init_00467a90() { view_record(0x533FF0, half(screen_width() / 2 - 2), 0, 0); }

// With a width of 640 the fields are 640, 0 and 322. The last is 4 more than the 318 that
// init_00467a90 stores, as one subtracts 2 from the half and the other adds 2.
void init_00467ae0() {
  const std::int32_t w = screen_width();
  view_record(0x534008, half(w), 0, half(w / 2 + 2));
}

void init_00467b40() { view_record(0x534020, half(screen_width() / 2), 0, 0); }

// With a width of 640 the fields are 640, 256 and 320.
void init_00467b90() {
  const std::int32_t w = screen_width();
  view_record(0x534038, half(w), 0x100, half(w / 2));
}

// The one view record with a different tail: 16-bit +0xC = 0xD55, 32-bit
// +0xE = 0, 16-bit +0x12 = 0.
void init_00467be0() {
  // A width of 640 puts 640 / 2 + 32 = 352 in the first field.
  constexpr std::uint32_t record = 0x534050;
  w16(record + 0x2, half(screen_width() / 2 + 32));
  w16(record + 0x4, 0);
  w16(record + 0x6, 0);
  w16(record + 0x8, 10);
  w16(record + 0xA, 30000);
  w16(record + 0xC, 0xD55);
  // This 32-bit write starts at 0x53405E, which is not a multiple of 4. With the 16-bit writes on
  // either side it covers the same eight bytes, +0xC to +0x13, that view_record clears.
  w32(record + 0xE, 0);
  w16(record + 0x12, 0);
}

void init_00467c40() {
  const std::int32_t w = screen_width();
  // w - w / 2 rounds the half up where w / 2 rounds it down: a width of 640 gives 288 in the third
  // field, and 641 gives 289.
  view_record(0x534068, half(w), 0xD0, half(w - w / 2 - 32));
}

// The g32 values are read from the image when the routine runs, while 0x55FE10 is itself the
// stored value. Ten entries and the end mark take 248 bytes, up to 0x56AE30.
void init_0047c6f0() {
  entry_list(0x56AD38, {{g32(0x52EA8C), 0, 2},
                        {g32(0x52EA84), 0, 2},
                        {g32(0x52EA88), 0, 1},
                        {0x55FE10, 0, 0},
                        {g32(0x52EA90), 0, 2},
                        {g32(0x52EA84), 0, 2},
                        {g32(0x52EA88), 0, 1},
                        {0x55FE10, 0, 0},
                        {g32(0x52EA94), 0, 2},
                        {g32(0x52EA98), 0, 6}});
}

// Nine entries and the end mark take 224 bytes and finish at 0x56AF20, just below the words that
// init_0047fce0 clears from 0x56AF28.
void init_0047c890() {
  entry_list(0x56AE40, {{g32(0x52EA84), 0x50, 5},
                        {g32(0x52EA9C), 0x50, 5},
                        {0x5252F0, 0, 1},
                        {0x55FE10, 0, 1},
                        {0x55FE10, 0, 0},
                        {g32(0x52EAA4), 0, 2},
                        {g32(0x52E758), 0, 2},
                        {g32(0x52E74C), 0, 2},
                        {g32(0x52E750), 0, 6}});
}

void init_0047ca20() { entry_list(0x535910, {{g32(0x52EAA8), 0, 2}, {g32(0x52EAAC), 0, 2}, {g32(0x52EAB0), 0, 6}}); }
void init_0047cac0() { entry_list(0x535970, {{g32(0x52EAB4), 0x50, 5}, {g32(0x52EAA0), 0, 2}, {g32(0x52EAB8), 0, 6}}); }

// Six plain words with no end mark, so entry_list does not fit here. The second is a fixed
// address; the other five are copied from image words.
void init_0047cb60() {
  w32(0x5359D4, g32(0x52E74C));
  w32(0x5359D8, 0x53414C);
  w32(0x5359DC, g32(0x52E754));
  w32(0x5359E0, g32(0x52E750));
  w32(0x5359E4, g32(0x52E758));
  w32(0x5359E8, g32(0x52E764));
}

void init_0047fce0() { zero32({0x56AF28, 0x56AF2C, 0x56AF30}); }
void init_0047fd10() { zero16({0x56AF38, 0x56AF3A, 0x56AF3C}); }
void init_0048ea60() { zero32({0x56B7C0, 0x56B7C4, 0x56B7C8}); }

// The three words are neighbours from 0x56B770, and the middle one gets 0x8000.
void init_0048eb20() {
  w32(0x56B774, 0x8000);
  w32(0x56B770, 0);
  w32(0x56B778, 0);
}

void init_0048eb50() { zero32({0x56B7D0, 0x56B7D4, 0x56B7D8}); }
void init_004adcc0() { zero16({0x56C510, 0x56C512, 0x56C514}); }
void init_004adcf0() { zero32({0x56C520, 0x56C524, 0x56C528}); }

}  // namespace

// Rows are matched by their first column. A slot left out, such as 0x5240B4 between two listed
// ones, goes on to the stub table or to a call by address. The second column is not compared with
// what the slot holds, and each routine's name carries an address 0x10 above it.
const std::array<TranscribedInitializer, kTranscribedInitializerCount> kTranscribedInitializers{{
    {0x524004, 0x406010, init_00406020}, {0x524008, 0x406040, init_00406050}, {0x524054, 0x40B470, init_0040b480},
    {0x524068, 0x41C000, init_0041c010}, {0x52406C, 0x41C040, init_0041c050}, {0x52408C, 0x462450, init_00462460},
    {0x524090, 0x467990, init_004679a0}, {0x524094, 0x4679E0, init_004679f0}, {0x524098, 0x467A30, init_00467a40},
    {0x52409C, 0x467A80, init_00467a90}, {0x5240A0, 0x467AD0, init_00467ae0}, {0x5240A4, 0x467B30, init_00467b40},
    {0x5240A8, 0x467B80, init_00467b90}, {0x5240AC, 0x467BD0, init_00467be0}, {0x5240B0, 0x467C30, init_00467c40},
    {0x5240B8, 0x47C6E0, init_0047c6f0}, {0x5240BC, 0x47C880, init_0047c890}, {0x5240C0, 0x47CA10, init_0047ca20},
    {0x5240C4, 0x47CAB0, init_0047cac0}, {0x5240C8, 0x47CB50, init_0047cb60}, {0x5240CC, 0x47FCD0, init_0047fce0},
    {0x5240D0, 0x47FD00, init_0047fd10}, {0x5240D4, 0x48EA50, init_0048ea60}, {0x5240D8, 0x48EB10, init_0048eb20},
    {0x5240DC, 0x48EB40, init_0048eb50}, {0x5240E0, 0x4ADCB0, init_004adcc0}, {0x5240E4, 0x4ADCE0, init_004adcf0},
}};

}  // namespace plankrun::kitdll::boot
