#pragma once
// The guest layouts the create-a-skater boxes and pages share: the text and
// confirmation boxes, the pads' trigger bytes, the front-end sounds, the
// career, character and custom-skater records, the texture-set table word and
// the retail vtables of the pages' objects.

#include <cstdint>

namespace plankrun::runtime::frontend::createpage {

// ---- Pads: 364-byte records, 16-byte button records, trigger at +1.
inline constexpr std::uint32_t kPad1 = 0x56AFF8, kPadSize = 364;
inline constexpr std::uint32_t kButtonBack = 0, kButtonConfirm = 3, kButtonUp = 10, kButtonDown = 11;
constexpr std::uint32_t trigger_of(std::uint32_t pad, std::uint32_t button) {
  return kPad1 + kPadSize * pad + 16 * button + 1;
}
inline constexpr std::uint32_t kFrontPlayer = 0x56A888;  // the pad that drives the menus
inline constexpr std::uint32_t kPadRepeat = 6;            // frames between repeats of a held direction
inline constexpr std::uint32_t kNoDirection = 0xFFFFFFFF;
inline constexpr std::uint32_t kDirectionDown = 3;        // moves a list's highlight to the next row

// ---- Front-end sounds.
inline constexpr std::uint32_t kSoundMove = 144, kSoundConfirm = 145, kSoundBack = 147;

// ---- Page step answers.
inline constexpr std::uint32_t kStay = 0, kForward = 1, kBackOut = 2;

// ---- Retail vtables.
inline constexpr std::uint32_t kBaseVtable = 0x5184B4;  // the common front-end base
inline constexpr std::uint32_t kTextBoxVtable = 0x51877C;
inline constexpr std::uint32_t kConfirmBoxVtable = 0x518784;
inline constexpr std::uint32_t kStatPageVtable = 0x51973C;
inline constexpr std::uint32_t kStatPointsVtable = 0x51975C;
inline constexpr std::uint32_t kAppearanceVtable = 0x5187E8;

// ---- The text box (1048 bytes) and the confirmation box (1064 bytes).
namespace box {
inline constexpr std::uint32_t kBacking = 4, kCentreX = 8, kCentreY = 12, kFont = 16;
inline constexpr std::uint32_t kLines = 20, kLineSize = 128, kLineCount = 1044;
inline constexpr std::uint32_t kList = 1048, kFirstItem = 1052, kSecondItem = 1056, kProperties = 1060;
inline constexpr std::uint32_t kTextBoxSize = 1048, kConfirmSize = 1064;
}  // namespace box

// ---- Window fields every page uses.
inline constexpr std::uint32_t kHidden = 20, kCurrentX = 32, kCurrentY = 36;

// ---- Records.
inline constexpr std::uint32_t kCareerRecords = 0x568A6C, kCareerSize = 260;
inline constexpr std::uint32_t kCareerPoints = 8, kCareerStats = 56;
constexpr std::uint32_t career_of(std::int32_t character) {
  return kCareerRecords + kCareerSize * static_cast<std::uint32_t>(character);
}
inline constexpr std::uint32_t kCharacterFlags = 0x53A514, kCharacterStatSet = 0x53A506, kCharacterSize = 368;
inline constexpr std::uint32_t kCustomBit = 2;
inline constexpr std::uint32_t kCustomRecords = 0x56A488, kCustomSize = 128;
constexpr std::uint32_t custom_of(std::int32_t slot) {
  return kCustomRecords + kCustomSize * static_cast<std::uint32_t>(slot);
}
namespace custom {
inline constexpr std::uint32_t kName = 0, kSecondName = 16, kNumber = 32, kFreePoints = 33, kNewSkater = 34;
inline constexpr std::uint32_t kBody = 35, kStatSet = 36, kToggle = 37, kColours = 39, kPlacedPoints = 44;
inline constexpr std::uint32_t kWeightHalf = 84, kWord88 = 88, kTextures = 100;
}  // namespace custom
inline constexpr std::uint32_t kStatSetTable = 0x539E10;  // one address of ten signed offsets per set
inline constexpr std::uint32_t kStats = 10;

// ---- The create-a-skater texture-set table.
inline constexpr std::uint32_t kTextureSetTable = 0x56A87C;

// Retail texts are read as C strings of at most this many bytes.
inline constexpr std::uint64_t kTextLimit = 256;
// The closing items show their text behind nine blanks.
inline constexpr const char* kClosingIndent = "         ";

}  // namespace plankrun::runtime::frontend::createpage
