// The 3-D skater preview of the front-end screens that show the active
// player's skater turning: the scene built once (the shared preview
// animation, the first view camera, the fog, an animated object given the
// custom skater's or the built-in character's model), and what the screen
// hosting it does with it: advancing and turning it each frame, rendering
// it, and releasing it.
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/create_skater/create_page_layout.h"
#include "runtime/frontend/create_skater/create_screens.h"
#include "runtime/frontend/create_skater/preview_scene_words.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_word;
using core::views::half_at;
using core::views::set_global_word;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace previewscene;

constexpr std::uint32_t kMergeParts = 0x480D90;           // Skater_MergeModelParts
constexpr std::uint32_t kLoadModel = 0x4B43E0;            // Skater_LoadModelFile
constexpr std::uint32_t kCustomCreate = 0x423800;         // CustomSkater_Create
constexpr std::uint32_t kBuildObject = 0x423BE0;          // CustomSkater_BuildObject
constexpr std::uint32_t kBusiestMaterial = 0x418360;      // CommonFe_BusiestMaterial
constexpr std::uint32_t kSharedManifest = 0x52C9F8;
// The two part lists and their counts lie 0x200 apart in one block; kPartLists has to cover all
// four, up to and beyond the last count at offset 0x600.
constexpr std::uint32_t kPartsA = 0x7FF0A000, kCountA = 0x7FF0A200, kPartsB = 0x7FF0A400, kCountB = 0x7FF0A600;
constexpr std::uint32_t kPartLists = 0x700;  // the two lists and their counts
constexpr std::uint32_t kBuiltInFlagByte = 0x53A507;
constexpr std::uint32_t kHideFlag = 2;       // the flags-word bit a built-in character's byte decides
constexpr std::uint32_t kFaceMaterial = 108; // a custom skater object's face material
constexpr std::uint64_t kNameLimit = 64;
constexpr std::size_t kRegionNameLength = 31;

std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

// The character's flags word is found by stride, so the character must be a valid index into that
// table.
bool is_custom(const flat_memory::RetailMemory& memory, std::int32_t character) {
  return (byte_at(memory, createpage::kCharacterFlags + createpage::kCharacterSize * word(character)) &
          createpage::kCustomBit) != 0;
}

}  // namespace

// Replaces the first character with the player's digit instead of putting it in front: "board" for
// player 1 becomes "1oard". The name is cut to 31 characters first, and an empty name becomes the
// digit alone. Players above 9 would give a character that is no digit.
std::string CreateScreens::preview_region_name(const std::string& model, std::uint32_t player) {
  std::string name = model.substr(0, kRegionNameLength);
  const char digit = static_cast<char>('0' + (player & 0xFF));
  if (name.empty()) return std::string(1, digit);
  name[0] = digit;
  return name;
}

// Builds the scene in dependency order: animation, camera, object, model, face, and last the
// object's own playback state. The three slots receive the handles that the release methods later
// read.
void CreateScreens::preview_scene(std::uint32_t animation_slot, std::uint32_t model_slot, std::uint32_t object_slot,
                                  std::uint32_t light) {
  auto& memory = screen.memory;
  const std::uint32_t animation =
      screen.engine_value(kLoadAnimation, {kAnimationName, 0}, memory.cstring(kAnimationName, kNameLimit));
  set_word_at(memory, animation_slot, animation);
  preview_camera(-65, -288);

  // Without storage there is no object to dress: every step that would
  // write through it, or hand it on, is left out.
  const std::uint32_t object = preview_object(light);
  set_word_at(memory, object_slot, object);
  // The depth is set here because preview_object fills in only the light, x and y.
  if (object != 0) set_word_at(memory, object + kObjectZ, 0);

  const std::int32_t character = skaters->current_character();
  const std::uint32_t player = global_word(memory, createpage::kFrontPlayer);
  const bool custom = is_custom(memory, character);
  std::uint32_t material = 0;
  if (custom) {
    const std::int32_t ordinal = skaters->custom_index(character);
    // The definition is loaded under the ordinal that the create call below uses, so it has to
    // come first.
    load_custom_definition(word(ordinal));
    const std::uint32_t skater = screen.engine_value(
        kCustomCreate, {word(ordinal), word(ordinal), 1, 0, global_word(memory, kFrontTextureSets)});
    // This global word, not the model slot, is what preview_advance and preview_release_model use
    // to find the custom skater.
    set_global_word(memory, kCustomSkaterTable, skater);
    const std::uint32_t region = screen.engine_value(kCheckedRegion, {skater});
    set_word_at(memory, model_slot, region);
    if (object != 0) screen.engine(kBuildObject, {skater, object});
    screen.engine(kShareAnimation, {region, animation, 1});
    // A missing skater yields material 0, which ends in the assertion below.
    material = skater != 0 ? word_at(memory, skater + kFaceMaterial) : 0;
  } else {
    const std::uint32_t name = skaters->select_model_name(character, skaters->current_costume());
    // A character without a model name gives an empty string, so the load call still gets a valid
    // text argument.
    const std::string model = name != 0 ? memory.cstring(name, kNameLimit) : std::string();
    const std::uint32_t region = screen.engine_value(kLoadModel, {name, player}, model);
    set_word_at(memory, model_slot, region);
    if (object != 0) {
      screen.engine_named(kSelectRegion, {object}, preview_region_name(model, player), 0);
      // Only with a host are the part lists written to guest memory, which must be mapped before
      // the manifests are loaded. Without one, the merge call is given the two counts alone.
      const bool live = screen.services.host != nullptr;
      if (live) memory.ensure_region(kPartsA, kPartLists, kPartLists);
      // The result packs two words: the low half is the part count and the high half the block
      // passed to mem_delete, which happens only after the merge.
      const std::uint64_t a = screen.load_part_manifest(kSharedManifest, kPartsA, kCountA);
      const std::uint64_t b = screen.load_part_manifest(name, kPartsB, kCountB);
      const auto count_a = static_cast<std::uint32_t>(a), count_b = static_cast<std::uint32_t>(b);
      if (live) {
        screen.engine(kMergeParts, {object, kPartsA, count_a, kPartsB, count_b});
      } else {
        screen.engine(kMergeParts, {object, count_a, count_b});
      }
      screen.services.note("mem_delete", {static_cast<std::uint32_t>(a >> 32)}, {});
      screen.services.note("mem_delete", {static_cast<std::uint32_t>(b >> 32)}, {});
      screen.engine(kShareAnimation, {region, animation, 0});
      // The search works on the object, so it follows the merge; without an object the material
      // stays 0.
      material = screen.engine_value(kBusiestMaterial, {word(character), object});
    } else {
      screen.engine(kShareAnimation, {region, animation, 0});
    }
  }

  if (material != 0) {
    screen.engine(kLoadFaceBitmap, {material, word(skaters->current_character()), player});
  } else {
    screen.services.assert_failed(kAssertNoFace);
  }

  // From here on every step writes to the object, while the model and animation have been set up
  // either way.
  if (object == 0) return;
  set_word_at(memory, object + kObjectSpeed, kSpeedOne);
  screen.engine(kAnimationCycle, {object, 0, 1});
  // The bit is cleared first and set again only for a built-in character whose byte is 0, so a
  // custom skater never carries it.
  std::uint32_t flags = word_at(memory, object + kObjectFlags) & ~kHideFlag;
  if (!custom && byte_at(memory, kBuiltInFlagByte + createpage::kCharacterSize * word(character)) == 0) {
    flags |= kHideFlag;
  }
  set_word_at(memory, object + kObjectFlags, flags);
}

// The matrix is reset to identity before the translation is applied, since a reset afterwards
// would discard the position. The position is stored as three consecutive words: 0, y and z.
void CreateScreens::preview_camera(std::int32_t y, std::int32_t z) {
  auto& memory = screen.memory;
  set_global_word(memory, kAnimationClock, kClockNormal);
  screen.engine(kSetIdentity, {kCameraMatrix});
  set_global_word(memory, kCameraPosition, 0);
  set_global_word(memory, kCameraPosition + 4, word(y));
  set_global_word(memory, kCameraPosition + 8, word(z));
  screen.engine(kSetTranslation, {kCameraMatrix, kCameraPosition});
  screen.engine(kSetFogRange, {kFogFirst, kFogStart, kFogRange});
  screen.engine(kInitAtStart);
}

// Returns 0 when either the allocation or the constructor gives nothing; the fields are written
// only on a real object.
std::uint32_t CreateScreens::preview_object(std::uint32_t light) {
  auto& memory = screen.memory;
  std::uint32_t object = screen.engine_value(kAllocStorage, {kObjectSize});
  if (object != 0) object = screen.engine_value(kAnimatedConstruct, {object});
  if (object != 0) {
    set_word_at(memory, object + kObjectLight, light);
    set_word_at(memory, object + kObjectX, 0);
    set_word_at(memory, object + kObjectY, 0);
  }
  return object;
}

// The definition is a temporary: it is constructed, handed to the loader along with the current
// custom slot, and deleted before returning.
void CreateScreens::load_custom_definition(std::uint32_t ordinal) {
  std::uint32_t definition = screen.operator_new(kDefinitionSize);
  if (definition != 0) definition = screen.engine_value(kDefinitionConstruct, {definition});
  screen.engine(kLoadDefinition, {definition, word(skaters->current_custom_slot()), 0, ordinal});
  if (definition != 0) screen.menus->vcall_item("virtual_delete", definition, 0, {1});
}

// Holding both buttons cancels out. The angle is kept to 16 bits, so turning below 0 wraps to the
// top of the range.
void CreateScreens::preview_turn(std::uint32_t object, std::uint32_t pad) {
  auto& memory = screen.memory;
  if (object == 0) return;
  const std::uint32_t record = createpage::kPad1 + createpage::kPadSize * pad;
  std::uint32_t angle = half_at(memory, object + kObjectTurn);
  if (byte_at(memory, record + 16 * kTurnLeftButton) != 0) angle += kTurnStep;
  if (byte_at(memory, record + 16 * kTurnRightButton) != 0) angle -= kTurnStep;
  set_half_at(memory, object + kObjectTurn, angle & 0xFFFF);
}

// Updates the animation first and then applies the turn from pad 0. The free call runs on each
// frame while a custom skater exists and receives the address of the table word, not its value.
void CreateScreens::preview_advance(std::uint32_t object) {
  if (object != 0) screen.engine(kUpdateHooks, {object});
  preview_turn(object, 0);
  if (global_word(screen.memory, kCustomSkaterTable) != 0) screen.engine_value(kFreeCustom, {1, kCustomSkaterTable});
}

// Fills the view's leading halfwords from the current screen size before the pass starts; for a
// width of 512 the halfword at offset 4 is 256.
void CreateScreens::preview_render(std::uint32_t object, std::uint32_t view) {
  auto& memory = screen.memory;
  // Without its object the preview has nothing to show: no pass at all.
  if (object == 0) return;
  const std::uint32_t width = global_word(memory, kScreenWidth);
  set_half_at(memory, view + 0, width & 0xFFFF);
  set_half_at(memory, view + 2, global_word(memory, kScreenHeight) & 0xFFFF);
  set_half_at(memory, view + 4, (width >> 1) & 0xFFFF);
  set_half_at(memory, view + 6, 0);
  set_half_at(memory, view + 12, kProjection);
  begin_preview_pass(object, view);
}

// The view must be opened before the object is transformed and rendered, and the cleanup closes
// the pass. The ordering table is taken from whichever display buffer is current at the call.
void CreateScreens::begin_preview_pass(std::uint32_t object, std::uint32_t view) {
  auto& memory = screen.memory;
  const std::uint32_t buffer = global_word(memory, kDisplayBuffer);
  screen.engine(kBeginView, {kCamera, view, word_at(memory, buffer + kOrderingTable)});
  screen.engine(kBuildTransform, {object});
  screen.engine(kRenderObjects, {object});
  screen.engine(kRenderCleanup);
}

// Clears the animation's region and then deletes the object, if there is one. Neither slot is
// reset, so call it once for each scene built.
void CreateScreens::preview_release_object(std::uint32_t animation_slot, std::uint32_t object_slot) {
  auto& memory = screen.memory;
  const std::uint32_t animation = word_at(memory, animation_slot);
  if (animation == 0xFFFFFFFF) screen.services.assert_failed(kAssertNoAnimation);
  screen.engine(kClearRegion, {animation, 1, 0});
  if (const std::uint32_t object = word_at(memory, object_slot); object != 0) {
    screen.menus->vcall_item("virtual_delete", object, 0, {1});
  }
}

// Picks the release path from the current character, so that character must be of the same kind as
// when the scene was built. A custom skater is deleted through the global word, which is then
// zeroed so that preview_advance leaves it alone; a built-in model's region is cleared instead.
void CreateScreens::preview_release_model(std::uint32_t model_slot) {
  auto& memory = screen.memory;
  if (is_custom(memory, skaters->current_character())) {
    const std::uint32_t skater = global_word(memory, kCustomSkaterTable);
    if (skater == 0) screen.services.assert_failed(kAssertNoCustomSkater);
    screen.engine(kSkaterDelete, {skater});
    set_global_word(memory, kCustomSkaterTable, 0);
  } else {
    screen.engine(kClearRegion, {word_at(memory, model_slot), 1, 0});
  }
}

}  // namespace plankrun::runtime::frontend
