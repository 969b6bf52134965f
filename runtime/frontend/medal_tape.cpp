// The medal objects of the competition screens, placed in front of the camera,
// and the level's collectibles (tapes, letters and medal models) with their
// model chosen by type and their goal state taken from the career.

#include <string>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/career/career.h"
#include "runtime/frontend/goal_screens.h"
#include "runtime/mathkit/gte_register_file_view.h"
#include "runtime/pcplatform/lenient_call.h"

namespace plankrun::runtime::frontend {

namespace {

using guest::read_scalar;
using guest::write_scalar;
using Gte = guest::RuntimeGteRegisterFileView;

// The camera record.
constexpr std::uint32_t kCameraWord = 0x5620E0;
constexpr std::uint32_t kCameraPosition = 4;   // three i32
constexpr std::uint32_t kCameraRotation = 0x34; // 3 x 3 i16, row by row

// Medals.
constexpr std::int32_t kGold = 10, kBronze = 12;
// Kinds 10 to 12 become types 1636 to 1638, the same numbers that kMedalModels lists, so the two
// must change together.
constexpr std::uint32_t kMedalTypeBase = 1626;  // powerup type = kind + this
constexpr std::uint32_t kMedalStorage = 256;
constexpr std::uint32_t kPowerupLink = 0x56AF28;
constexpr std::uint32_t kBadMedalKind = 0x5348BC;
constexpr std::uint32_t kMedalMadeLog = 0x534908;

// Tapes.
constexpr std::uint32_t kTapeVtable = 0x51979C;
constexpr std::uint32_t kObjectList = 0x56B830;
constexpr std::uint32_t kMedalsRegion = 0x56DCAD, kItemsRegion = 0x56DCAC;
constexpr std::uint32_t kGameMode = 0x533F38, kCareerMode = 1;
constexpr std::uint32_t kBadTapeType = 0x5373D8;
constexpr std::uint32_t kLetterModel = 0xCC4E141F;
// Ties a medal type to the checksum its model is looked up by. tape_construct searches the table,
// and a type found there skips the letter and goal handling.
struct MedalModel {
  std::uint32_t type, checksum;
};
constexpr MedalModel kMedalModels[] = {{1636, 0x54636518}, {1637, 0xBA6D0434}, {1638, 0x2364558E}};
constexpr std::uint32_t kFirstGoalType = 4, kLastGoalType = 16;
// Goal types the tapes stand for: a tape counts as got once goal 1 is got
// in a career (goal 6 for type 16), and always outside a career.
constexpr std::uint32_t kTapeGoalTypes[] = {4, 5, 6, 10, 15};
constexpr std::uint32_t kLetterGoalType = 16;
constexpr std::uint32_t kTapeGoal = 1, kLetterGoal = 6;

namespace calls {
constexpr std::uint32_t kMvmva = 0x4E2EF0;             // gte_mvmva
constexpr std::uint32_t kAllocStorage = 0x47FD30;      // TRG_AllocObjectStorage
constexpr std::uint32_t kPowerupConstruct = 0x4A7C50;  // Powerup_Construct
constexpr std::uint32_t kObjectConstruct = 0x480060;   // Object_Construct
constexpr std::uint32_t kSelectRegion = 0x47FE30;      // Object_SelectNamedPsxRegion
constexpr std::uint32_t kPushHead = 0x4801D0;          // ObjectList_PushHead
constexpr std::uint32_t kFindModel = 0x4B1DE0;         // PSX_FindModelIndexByChecksum
constexpr std::uint32_t kDefaultModel = 0x4B93A0;      // a tape's model when its type chose none
}  // namespace calls

// Tape fields.
namespace tape {
// Byte offsets from the start of the object. Vectors such as kHome take three words, so 0xF0 runs
// up to 0xFB and kSecond follows at 0xFC; kBob is two halfwords, directly before kSpin.
constexpr std::uint32_t kPosition = 0x08, kModel = 0x1A, kScale = 0x28, kType = 0x3C, kVelocity = 0x4C;
constexpr std::uint32_t kFlags = 0x5C, kShades = 0x6C, kRadius = 0x72, kRange = 0xAE, kClear = 0xD4;
constexpr std::uint32_t kWideScale = 0xE4, kSixth = 0xEC, kHome = 0xF0, kSecond = 0xFC, kChosen = 0x109;
constexpr std::uint32_t kThird = 0x114, kBob = 0x122, kSpin = 0x126, kGoalState = 0x128, kLast = 0x12C;
}  // namespace tape

std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

}  // namespace

// Turns an offset given in the camera's axes into a world position, builds a powerup there and
// adjusts its fields. Returns the medal's address, or 0 for a kind outside 10 to 12 or when
// storage or construction gives nothing.
std::uint32_t GoalScreens::medal_create(std::int32_t kind, std::int32_t x, std::int32_t y, std::int32_t z,
                                        std::int32_t scale, std::int32_t rate) {
  auto& memory = screen.memory;
  const std::uint32_t camera = read_scalar<std::uint32_t>(memory, kCameraWord);
  const Gte gte(memory);
  // The nine rotation halfwords are copied unchanged into the GTE registers, where the multiply
  // below expects its matrix.
  for (std::uint32_t i = 0; i < 9; ++i) {
    gte.set16(Gte::kRotation + 2 * i, read_scalar<std::int16_t>(memory, camera + kCameraRotation + 2 * i));
  }
  const std::int32_t offset[3] = {x, y, z};
  // The GTE vector holds 16-bit parts, so an offset outside -32768 to 32767 loses its upper bits
  // here.
  for (std::uint32_t i = 0; i < 3; ++i) gte.set16(Gte::kVec0 + 2 * i, static_cast<std::int16_t>(offset[i]));
  // The offset turned into world axes, without translation or shift.
  screen.engine(calls::kMvmva, {0, 0, 0});
  // With no host attached, the three products are taken from the services and put in the MAC
  // registers, so the code below reads them from one place either way.
  if (screen.services.host == nullptr) {
    for (std::uint32_t i = 0; i < 3; ++i) {
      gte.set32(Gte::kMac + 4 * i, static_cast<std::int32_t>(screen.services.value(engine_name(calls::kMvmva), 0)));
    }
  }
  std::int32_t position[3];
  for (std::uint32_t i = 0; i < 3; ++i) {
    // The unshifted product has 12 fraction bits, so the camera position is scaled to match before
    // adding. With an identity rotation, offset 100 gives 409600; a camera at 50 gives 204800, and
    // the sum 614400 is 150 in the same scale. Unsigned arithmetic lets the sum wrap without
    // signed overflow.
    const auto base = static_cast<std::uint32_t>(read_scalar<std::int32_t>(memory, camera + kCameraPosition + 4 * i));
    position[i] = static_cast<std::int32_t>((base << 12) + static_cast<std::uint32_t>(gte.mac(i)));
  }

  // Tested before any storage is requested, so a wrong kind leaves nothing to release.
  if (kind < kGold || kind > kBronze) {
    screen.services.assert_failed(kBadMedalKind);
    return 0;
  }
  const std::uint32_t storage = screen.engine_value(calls::kAllocStorage, {kMedalStorage});
  std::uint32_t medal = 0;
  if (storage != 0) {
    screen.scratch_line("");
    // The constructor takes the position by address, so the three words are laid out in the
    // guest's scratch line. They stay valid only until that line is used again.
    for (std::uint32_t i = 0; i < 3; ++i) write_scalar(memory, kScratchLine + 4 * i, position[i]);
    const auto bytes = memory.bytes(kScratchLine, 12);
    medal = screen.engine_value(calls::kPowerupConstruct,
                                {storage, word(kind) + kMedalTypeBase, kScratchLine, kPowerupLink, 0, 0xFFFF,
                                 0xFFFFFFFF},
                                std::string(bytes.begin(), bytes.end()));
  }
  screen.services.note("printf_log", {kMedalMadeLog}, {});
  if (medal == 0) return 0;

  // Sets one flag bit and keeps the others as the constructor left them.
  write_scalar(memory, medal + 5, static_cast<std::uint8_t>(read_scalar<std::uint8_t>(memory, medal + 5) | 0x02));
  for (std::uint32_t i = 0; i < 3; ++i) write_scalar(memory, medal + 0x28 + 2 * i, static_cast<std::uint16_t>(scale));
  write_scalar<std::uint16_t>(memory, medal + 0x72, 30);
  write_scalar(memory, medal + 0xEA, static_cast<std::uint16_t>(rate));
  write_scalar(memory, medal + 0xEC, static_cast<std::uint16_t>(rate));
  write_scalar<std::uint16_t>(memory, medal + 0xEE, 80);
  // Keeps the offset in camera axes, unrotated, next to the world position already given to the
  // constructor.
  for (std::uint32_t i = 0; i < 3; ++i) write_scalar(memory, medal + 0xF2 + 2 * i, static_cast<std::int16_t>(offset[i]));
  return medal;
}

// Fills an object the caller has already allocated and returns the same address. position, second
// and third are addresses of three words each. The fields are set first, then the model and goal
// state, and the object joins the list near the end.
std::uint32_t GoalScreens::tape_construct(std::uint32_t object, std::uint32_t type, std::uint32_t position,
                                          std::uint32_t second, std::uint32_t scale, std::uint32_t sixth,
                                          std::uint32_t third, std::uint32_t /*ignored*/, std::uint32_t goal_state) {
  using namespace tape;
  auto& memory = screen.memory;
  // The base constructor runs first; the vtable and fields written after it replace whatever it
  // left in them.
  screen.engine(calls::kObjectConstruct, {object});
  for (std::uint32_t at : {kHome, kSecond, kThird}) {
    for (std::uint32_t i = 0; i < 3; ++i) write_scalar<std::uint32_t>(memory, object + at + 4 * i, 0);
  }
  write_scalar(memory, object + kSixth, sixth);
  write_scalar(memory, object, kTapeVtable);
  // The scale is stored whole in two words and, in the loop below, cut to 16 bits for each axis:
  // 0x1000 fits both, while 0x11000 would become 0x1000 in the halfwords.
  write_scalar(memory, object + kWideScale, scale);
  write_scalar(memory, object + kWideScale + 4, scale);
  for (std::uint32_t i = 0; i < 3; ++i) {
    write_scalar(memory, object + kHome + 4 * i, read_scalar<std::uint32_t>(memory, position + 4 * i));
    write_scalar(memory, object + kSecond + 4 * i, read_scalar<std::uint32_t>(memory, second + 4 * i));
    write_scalar(memory, object + kScale + 2 * i, static_cast<std::uint16_t>(scale));
  }
  // Only the low 16 bits are stored, while the tests further down compare the full argument.
  write_scalar(memory, object + kType, static_cast<std::uint16_t>(type));
  write_scalar<std::uint32_t>(memory, object + kLast, 0);
  write_scalar(memory, object + kGoalState, static_cast<std::uint16_t>(goal_state));
  write_scalar<std::uint32_t>(memory, object + kClear + 4, 0);
  write_scalar<std::uint32_t>(memory, object + kClear, 0);
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::uint32_t p = read_scalar<std::uint32_t>(memory, position + 4 * i);
    // The position argument ends up in three places, kHome, kThird and kPosition, while the
    // argument named third goes to kVelocity.
    write_scalar(memory, object + kThird + 4 * i, p);
    write_scalar(memory, object + kPosition + 4 * i, p);
    write_scalar(memory, object + kVelocity + 4 * i, read_scalar<std::uint32_t>(memory, third + 4 * i));
  }
  for (std::uint32_t i = 0; i < 3; ++i) write_scalar<std::uint8_t>(memory, object + kShades + i, 5);
  write_scalar<std::uint16_t>(memory, object + kRadius, 100);
  write_scalar<std::uint32_t>(memory, object + kFlags, 0x8000);
  write_scalar(memory, object + kSpin, static_cast<std::uint16_t>(90 + rnd(20)));
  write_scalar<std::uint16_t>(memory, object + kBob, 50);
  write_scalar<std::uint16_t>(memory, object + kBob + 2, 50);
  write_scalar<std::uint16_t>(memory, object + kRange, 300);

  // Selects the region for the ordinary case; a medal type selects its own region again below. The
  // selection comes before choose_model, which reads the region byte at the moment of the call.
  screen.engine_named(calls::kSelectRegion, {object}, "items", 0);
  auto choose_model = [&](std::uint32_t checksum, std::uint32_t region) {
    // Marks the model as settled, which keeps the default model call at the end from replacing it.
    write_scalar<std::uint8_t>(memory, object + kChosen, 1);
    write_scalar(memory, object + kModel,
                 static_cast<std::uint16_t>(
                     screen.engine_value(calls::kFindModel, {checksum, read_scalar<std::uint8_t>(memory, region)})));
  };
  bool medal_model = false;
  for (const MedalModel& m : kMedalModels) {
    // Type 1637, for example, skips the first row, matches the second and looks up 0xBA6D0434. The
    // types are distinct, so at most one row matches.
    if (type != m.type) continue;
    medal_model = true;
    screen.engine_named(calls::kSelectRegion, {object}, "skmedals", 0);
    choose_model(m.checksum, kMedalsRegion);
  }
  if (!medal_model) {
    if (type == 16 || type == 18) {
      // Replaces the radius of 100 set for every object above, so types 16 and 18 get the wider
      // one.
      write_scalar<std::uint16_t>(memory, object + kRadius, 150);
      choose_model(kLetterModel, kItemsRegion);
    } else {
      screen.services.assert_failed(kBadTapeType);
    }
    // Type 18 lies outside this range and keeps the caller's goal state although it shares the
    // letter model. A type inside it that is neither a tape type nor 16, such as 7, also keeps it.
    if (type >= kFirstGoalType && type <= kLastGoalType) {
      bool tape = false;
      for (std::uint32_t t : kTapeGoalTypes) tape = tape || t == type;
      const bool career_mode = read_scalar<std::uint32_t>(memory, kGameMode) == kCareerMode;
      bool got = false;
      // Outside a career the career record is not asked. In a career, type 10 asks for goal 1 and
      // type 16 for goal 6.
      if (!career_mode) {
        got = tape || type == kLetterGoalType;
      } else if (tape) {
        got = career->got_goal_type(kTapeGoal);
      } else if (type == kLetterGoalType) {
        got = career->got_goal_type(kLetterGoal);
      }
      // Only ever raises the state to 1; when the goal is not got, the goal_state passed in
      // stands.
      if (got) write_scalar<std::uint16_t>(memory, object + kGoalState, 1);
    }
  }

  // The object is put on the list only after its fields and goal state are written.
  screen.engine(calls::kPushHead, {object, kObjectList});
  if (read_scalar<std::uint8_t>(memory, object + kChosen) == 0) {
    // No native chooses the default model yet: a refused call leaves the
    // base object's model.
    pcplatform::PcKit bridge(memory, screen.services);
    pcplatform::engine_or_leave(bridge, calls::kDefaultModel, {object}, {}, "tape_construct");
  }
  return object;
}

}  // namespace plankrun::runtime::frontend
