// The card's texts: the type labels, the copies of names, and the save-name
// scheme that names a file after a source name, a random token and a
// two-character code in 0-9A-V that no listed file has yet.

#include "runtime/mmu/mmu_kit.h"
#include "runtime/mmu/mmu_layout.h"

namespace plankrun::runtime::mmu {

namespace {

// Pointer words to the label texts of careers, replays and parks.
constexpr std::uint32_t kLabelWords[] = {0x52E35C, 0x52E360, 0x52E358};
// The same text that save_file.cpp formats its title with; both calls fill it with two strings.
constexpr std::uint32_t kNameFormat = 0x5351E8;
constexpr std::uint32_t kNameFirstText = 0x5351F0;
constexpr std::uint32_t kSaveSuffix = 0x5351E0;

// Retail assertion texts.
constexpr std::uint32_t kBadType = 0x5358A0;
constexpr std::uint32_t kNoParkDestination = 0x535884;
constexpr std::uint32_t kNoTokenAddress = 0x55FE10;
constexpr std::uint32_t kNoCodeDestination = 0x5351A8;
constexpr std::uint32_t kNoNameDestination = 0x5269A0;
constexpr std::uint32_t kNoName = 0x5351CC;

constexpr std::uint32_t kTypeLetterAt = 10;
// The code takes characters 11 and 12, after the type letter at 10; the NUL, and later the suffix,
// follows at 13.
constexpr std::uint32_t kCodeAt = 11;
constexpr std::uint32_t kCodeMask = 0x3FF;
constexpr std::uint32_t kNoFile = 0xFFFFFFFF;

// The value must be 0 to 31: 9 gives '9', 10 gives 'A' and 31 gives 'V'.
char code_character(std::uint32_t x) {
  return static_cast<char>(x < 10 ? '0' + x : 'A' + (x - 10));
}

// The code value a name's character stands for, as the retail scheme reads it.
std::uint32_t code_of(std::uint8_t c) {
  const std::uint32_t letter = c >= 'A' && c <= 'V' ? c - 55u : 10u;
  const std::uint32_t digit = c >= '0' && c <= '9' ? c - 48u : 0u;
  // Multiplying by 33 puts the same five bits in both halves: 'B' is 11, so the value is 363,
  // which would encode as BB. It serves only as a starting point for the search, so it need not be
  // the file's exact code.
  return 33 * (letter + digit);
}

}  // namespace

void MmuKit::copy_string(std::uint32_t source, std::uint32_t destination) {
  bridge.set_string(destination, guest_text(source, kCopyLimit));
}

void MmuKit::copy_park_name(std::uint32_t destination) {
  if (destination == 0) bridge.services.assert_failed(kNoParkDestination);
  copy_string(kParkDisplayName, destination);
}

// The table holds pointer words, so the text address is read from guest memory before the copy. A
// type out of range leaves the destination untouched.
void MmuKit::type_label(std::uint32_t destination, std::uint32_t type) {
  if (type < kCareer || type > kPark) {
    bridge.services.assert_failed(kBadType);
    return;
  }
  copy_string(views::global_word(bridge.memory, kLabelWords[type - 1]), destination);
}

// Builds four characters: the name's first, two random capitals and the name's last. Bob with
// draws of 0 and 25 gives BAZb. The destination needs five bytes.
void MmuKit::make_file_token(std::uint32_t source, std::uint32_t destination) {
  if (source == 0) bridge.services.assert_failed(kNoTokenAddress);
  if (destination == 0) bridge.services.assert_failed(kNoTokenAddress);
  const std::string name = guest_text(source);
  std::string token(4, '\0');
  // An empty name gives its one NUL as both its first and last character.
  token[0] = name.empty() ? '\0' : name.front();
  for (int i = 1; i <= 2; ++i) {
    bridge.services.note("rand", {26}, {});
    token[static_cast<std::size_t>(i)] = static_cast<char>('A' + bridge.services.value("rand", 0));
  }
  token[3] = name.empty() ? '\0' : name.back();
  // Written as raw bytes because an empty name puts NULs among the four.
  bridge.memory.write(destination, token.data(), 4);
  views::set_global_byte(bridge.memory, destination + 4, 0);
}

// The high five bits come first, so 364 gives 11 and 12, or BC. No NUL is added; the caller must
// end the text.
void MmuKit::encode_code(std::uint32_t destination, std::uint32_t value) {
  if (destination == 0) bridge.services.assert_failed(kNoCodeDestination);
  const char code[2] = {code_character((value >> 5) & 31), code_character(value & 31)};
  bridge.memory.write(destination, code, 2);
}

// Only the first code character counts; a name of 11 characters or fewer has none and is passed on
// as 0.
std::uint32_t MmuKit::file_code(std::uint32_t manager, std::uint32_t index) {
  const std::string name =
      guest_text(manager + manager::kRecords + manager::kRecordBytes * index, record::kNameBytes + 1);
  return code_of(name.size() > kCodeAt ? static_cast<std::uint8_t>(name[kCodeAt]) : 0);
}

void MmuKit::build_save_filename(std::uint32_t manager, std::uint32_t destination, std::uint32_t type,
                                 std::uint32_t source) {
  auto& memory = bridge.memory;
  if (destination == 0) bridge.services.assert_failed(kNoNameDestination);
  make_file_token(source, kFileToken);
  bridge.set_string(destination, pcplatform::crt::format(guest_text(kNameFormat),
                                                         {guest_text(kNameFirstText), guest_text(kFileToken)}, {}));
  constexpr char kTypeLetters[] = {'G', 'V', 'P'};
  if (type >= kCareer && type <= kPark) views::set_global_byte(memory, destination + kTypeLetterAt, kTypeLetters[type - 1]);
  views::set_global_byte(memory, destination + kCodeAt, 0);

  const std::uint32_t newest = newest_file(manager);
  std::uint32_t seed = newest == kNoFile ? 0 : file_code(manager, newest);
  const auto count = static_cast<std::int32_t>(views::global_word(memory, manager + manager::kFileCount));
  bool taken = true;
  while (taken) {
    // The mask wraps 1023 round to 0, so the search goes on through the low codes. With no listed
    // file the first code tried is 1, written 01.
    seed = (seed + 1) & kCodeMask;
    encode_code(destination + kCodeAt, seed);
    // Ends the name on each round, because encode_code writes two characters and no NUL.
    views::set_global_byte(memory, destination + kCodeAt + 2, 0);
    if (destination == 0) bridge.services.assert_failed(kNoName);
    taken = false;
    for (std::int32_t i = 0; i < count && i < static_cast<std::int32_t>(kMaxFiles) && !taken; ++i) {
      taken = compare_strings(manager + manager::kRecords + manager::kRecordBytes * static_cast<std::uint32_t>(i),
                              destination) == 0;
    }
  }
  bridge.set_string(destination, guest_text(destination) + guest_text(kSaveSuffix));
}

}  // namespace plankrun::runtime::mmu
