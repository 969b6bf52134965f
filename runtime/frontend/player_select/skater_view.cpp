// The skater preview's record: construction (the loading text and icons,
// the custom skater definitions, the viewport and camera, the sprites, the
// model view, the preview object with its animation and regions, the face
// pictures), the roster spool record's slots, and destruction.
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/elements/screen_element.h"
#include "runtime/frontend/player_select/player_select.h"
#include "runtime/frontend/player_select/player_select_layout.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_word;
using core::views::half_at;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_global_word;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace playerselect;

// Builds and tears down the skater preview as one window-like object in retail memory, with a
// spool record embedded at kViewSpool. Construction sets up the window and spool slots first, then
// child elements, camera values and the model view, and finally the animated object, which needs
// the custom definitions and light set earlier. The object uses two entries of the region table,
// one for its animation and one for its model, and the model entry borrows two words from the
// animation entry. Destruction gives back definitions, pictures, regions, object and spool slots
// before the window itself goes. A zero handle or an index outside the region table marks
// something that was not obtained.
constexpr std::uint32_t kArchive = 0x53720C;
constexpr std::uint32_t kFallbackFaceName = 0x535EF4, kCostumeFaceName = 0x5371F0, kCustomFaceName = 0x535F04;
constexpr std::uint32_t kLargeSpriteA = 0x52542C, kLargeSpriteB = 0x52543C;
constexpr std::uint32_t kSmallSpriteA = 0x527C10, kSmallSpriteB = 0x527C20;
constexpr std::uint32_t kFrameName = 0x537200;
constexpr std::uint32_t kModelViewName = 0x535C84;
constexpr std::uint32_t kAnimationModel = 0x525FFC;
constexpr std::uint32_t kRegionName = 0x537218;
constexpr std::uint32_t kLoadingTextWord = 0x52E61C;
// Rows of five words: image name, x, y, then the extra x and y for the large view. Row 2 starts at
// 0x533EA0 + 40 = 0x533EC8.
constexpr std::uint32_t kIconTable = 0x533EA0, kIconRowSize = 20;
constexpr std::uint32_t kAssertNoFont = 0x52576C, kAssertUnavailable = 0x537220;
// Used for both width and height of the three stand-by face pictures.
constexpr std::uint32_t kFaceSide = 64;
constexpr std::uint32_t kNameLimit = 256, kRegionNameLimit = 16;

// Does no range check: a negative index would wrap to an address outside the table. Callers test
// in_regions first.
std::uint32_t region_record(std::int32_t region) { return kRegions + kRegionSize * static_cast<std::uint32_t>(region); }
// Rejects -1, the value a region field holds before a region is taken, as well as indexes past the
// end.
bool in_regions(std::int32_t region) { return region >= 0 && region < kRegionCount; }

}  // namespace

std::uint32_t PlayerSelect::view_construct(std::uint32_t view, std::uint32_t large, std::uint32_t font, std::int32_t x,
                                           std::int32_t y, std::int32_t start_x, std::int32_t start_y) {
  auto& memory = screen.memory;
  WindowBase& windows = *screen.windows;
  windows.window_construct(view, x, y, start_x, start_y);
  // Must come before the listener is set further down, because view_init_slots clears that field.
  view_init_slots(view + kViewSpool);
  set_word_at(memory, view + element::kVtable, kViewVtable);
  if (font == 0) screen.services.assert_failed(kAssertNoFont);
  // Size and font are stored before view_build_sprites, which takes both from the view rather than
  // as arguments.
  set_word_at(memory, view + kViewLarge, large);
  set_word_at(memory, view + kViewFont, font);
  view_build_sprites(view);
  // Loads the archive that the kPreUnload call at the end gives back. The sprites, model view,
  // object and face pictures below are made while it is loaded, so a new step that takes data from
  // it belongs between the two calls.
  screen.engine(kPreLoad, {global_word(memory, kPreManager), kArchive, 1});

  std::uint32_t definition = screen.operator_new(kDefinitionSize);
  if (definition != 0) definition = screen.engine_value(kDefinitionConstruct, {definition});
  // Stored before view_create_object, which walks the custom entries of this definition.
  // view_destroy releases it.
  set_word_at(memory, view + kViewDefinition, definition);
  screen.engine(kLoadCustomSkaters, {definition, 0});

  set_word_at(memory, view + kViewSelection, static_cast<std::uint32_t>(skaters->current_character()));
  set_word_at(memory, view + kViewSpare, 0xFFFFFFFF);

  // A record of 16-bit fields inside the view. The model view constructor receives its address, so
  // the fields are filled before that call, and the record lives as long as the view does.
  const std::uint32_t record = view + kViewRecord;
  const std::uint32_t height = global_word(memory, kScreenHeight);
  set_half_at(memory, record + 0, global_word(memory, kScreenWidth));
  set_half_at(memory, record + 2, (240u * height) / 240u);
  set_half_at(memory, record + 4, 0);
  set_half_at(memory, record + 6, 0);
  set_half_at(memory, record + 8, 10);
  set_half_at(memory, record + 10, 30000);

  const bool is_large = large != 0;
  // The position is global, not part of the view, so constructing another preview overwrites it.
  // It is turned into kViewMatrix near the end of this method.
  set_global_word(memory, kViewPosition, 0);
  set_global_word(memory, kViewPosition + 4, static_cast<std::uint32_t>(is_large ? -74 : -64));
  set_global_word(memory, kViewPosition + 8, static_cast<std::uint32_t>(is_large ? -284 : -404));
  set_half_at(memory, record + 12, is_large ? 1706 : 873);
  // The light block sits inside the view and is used by both the model view and the animated
  // object, so it gets its defaults before either is made.
  screen.engine(kLightDefaults, {view + kViewLight});

  set_word_at(memory, view + kViewSpool + kSpoolListener, view);
  // No region yet. The value -1 fails in_regions until view_create_object stores a real index.
  set_word_at(memory, view + kViewAnimationRegion, 0xFFFFFFFF);
  set_word_at(memory, view + kViewPendingRelease, 1);

  // Pairs the view field that receives a sprite with its image name and x, so one loop can build
  // both and a second can add them in the same order.
  struct SpriteSpec {
    std::uint32_t field, name;
    std::int32_t x;
  };
  // The first sprite sits at x -68 in either size; the second moves from 150 in the small view to
  // 80 in the large one.
  const SpriteSpec sprites[2] = {{kViewSpriteA, is_large ? kLargeSpriteA : kSmallSpriteA, -68},
                                 {kViewSpriteB, is_large ? kLargeSpriteB : kSmallSpriteB, is_large ? 80 : 150}};
  for (const SpriteSpec& spec : sprites) {
    const std::uint32_t sprite = screen.operator_new(element::kSpriteSize);
    if (sprite != 0) windows.sprite_construct(sprite, spec.name, spec.x, 40, -1, -1, 0, 0);
    set_word_at(memory, view + spec.field, sprite);
  }
  // Children are added in a fixed order, A then B, after the loading text and icons and before the
  // model view.
  for (const SpriteSpec& spec : sprites) windows.window_add(view, word_at(memory, view + spec.field));

  std::uint32_t model_view = screen.operator_new(kModelViewSize);
  if (model_view != 0) {
    model_view = screen.engine_value(kModelViewConstruct, {model_view, kModelViewName, kView3d, record, view + kViewLight,
                                                           0, static_cast<std::uint32_t>(-80), 60});
  }
  set_word_at(memory, view + kViewModelView, model_view);
  windows.window_add(view, model_view);

  // Stays 0 in the large view, which has no frame, so a reader of this field has to allow for
  // zero.
  set_word_at(memory, view + kViewFrame, 0);
  if (!is_large) {
    const std::uint32_t frame = screen.operator_new(element::kSpriteSize);
    if (frame != 0) windows.sprite_construct(frame, kFrameName, 0, 0, -1, -1, 0, 0);
    windows.window_add(view, frame);
    if (frame != 0) set_word_at(memory, frame + element::kDrawLayer, 1);
    set_word_at(memory, view + kViewFrame, frame);
  }

  // Pointer and counts start at zero before view_create_object loads the manifest. A zero pointer
  // later tells view_destroy that there is no block to release.
  set_word_at(memory, view + kViewManifest, 0);
  set_word_at(memory, view + kViewManifestCount, 0);
  for (std::uint32_t slot = 0; slot < static_cast<std::uint32_t>(kCharacters); ++slot) {
    set_word_at(memory, view + kViewPartRecords + kPartRecordSize * slot + kPartRecordCount, 0);
  }
  view_create_object(view);
  // The identity comes first because the translation is then applied to the same matrix; the other
  // order would wipe out the position.
  screen.engine(kSetIdentity, {kViewMatrix});
  screen.engine(kSetTranslation, {kViewMatrix, kViewPosition});
  screen.engine(kSetFogRange, {10, 6000, 2048});
  screen.engine(kInitAtStart);

  // The view owns these three pictures, and view_destroy hands each to delete_owned.
  for (const auto& [field, name] :
       {std::pair{kViewFallbackFace, kFallbackFaceName}, std::pair{kViewCostumeFace, kCostumeFaceName},
        std::pair{kViewCustomFace, kCustomFaceName}}) {
    set_word_at(memory, view + field, image(name, kFaceSide, kFaceSide, 0));
  }
  // Starts empty. Unlike the three pictures above, this field is not owned: view_destroy just
  // clears it and releases nothing through it.
  set_word_at(memory, view + kViewFace, 0);
  set_word_at(memory, view + kViewMode, 0);
  screen.engine(kPreUnload, {global_word(memory, kPreManager), kArchive});
  return view;
}

// Needs kViewLarge and kViewFont already stored in the view. The loading text becomes a child
// first, then the icons in table order.
void PlayerSelect::view_build_sprites(std::uint32_t view) {
  auto& memory = screen.memory;
  WindowBase& windows = *screen.windows;
  const bool is_large = word_at(memory, view + kViewLarge) != 0;
  const std::uint32_t text = screen.operator_new(element::kTextSize);
  if (text != 0) {
    windows.text_construct(text, global_word(memory, kLoadingTextWord), word_at(memory, view + kViewFont),
                           is_large ? -15 : 36, 56, -1, -1);
  }
  windows.window_add(view, text);
  set_word_at(memory, view + kViewLoadingText, text);

  for (std::uint32_t row = 0; row < kViewIconCount; ++row) {
    const std::uint32_t spec = kIconTable + kIconRowSize * row;
    std::int32_t x = int_at(memory, spec + 4), y = int_at(memory, spec + 8);
    // The large view shifts an icon by its row's own offsets: x 10 with an extra 30 gives 40. The
    // small view uses the base position alone.
    if (is_large) {
      x += int_at(memory, spec + 12);
      y += int_at(memory, spec + 16);
    }
    const std::uint32_t icon = screen.operator_new(element::kSpriteSize);
    if (icon != 0) windows.sprite_construct(icon, word_at(memory, spec), x, y, -1, -1, 0, 0);
    set_word_at(memory, view + kViewIcons + 4 * row, icon);
    windows.window_add(view, icon);
  }
}

void PlayerSelect::view_create_object(std::uint32_t view) {
  auto& memory = screen.memory;
  // The preview needs a usable character, so an unavailable one is reported and replaced by
  // character 0 before the object is made.
  if (!available(skaters->current_character())) {
    screen.services.assert_failed(kAssertUnavailable);
    skaters->select_current(0);
  }
  std::uint32_t object = screen.engine_value(kAllocObject, {kObjectSize});
  if (object != 0) object = screen.engine_value(kAnimatedConstruct, {object});
  // The constructor's return value is what gets stored, and it stays 0 if the allocation gave
  // nothing. Later steps that write into the object test for that.
  set_word_at(memory, view + kViewObject, object);

  const std::uint32_t animation =
      screen.engine_value(kLoadAnimation, {kAnimationModel, 0}, memory.cstring(kAnimationModel, kNameLimit));
  set_word_at(memory, view + kViewAnimationRegion, animation);
  const std::uint32_t definition = word_at(memory, view + kViewDefinition);
  // The definition holds four custom entries in the words at offsets 4, 8, 12 and 16. Each one
  // present has its region looked up and is given the animation just loaded, so this must follow
  // kLoadAnimation.
  if (definition != 0) {
    for (std::uint32_t i = 0; i < 4; ++i) {
      const std::uint32_t custom = word_at(memory, definition + 4 + 4 * i);
      if (custom == 0) continue;
      const std::uint32_t region = screen.engine_value(kCheckedRegion, {custom});
      screen.engine(kShareAnimation, {region, animation, 1});
    }
  }

  const std::uint64_t manifest =
      screen.load_part_manifest(kAnimationModel, view + kViewManifestNames, view + kViewManifestCount);
  // Only the upper 32 bits of the result are kept as the manifest pointer; view_destroy passes
  // that pointer back for release. The names and the count are written through the two addresses
  // given to the call.
  set_word_at(memory, view + kViewManifest, static_cast<std::uint32_t>(manifest >> 32));

  const std::uint32_t model_region = screen.engine_value(kInitFreeSlot);
  set_word_at(memory, view + kViewModelRegion, model_region);
  const auto model = static_cast<std::int32_t>(model_region);
  const auto shared = static_cast<std::int32_t>(animation);
  // Writes to the table happen only for an index inside it, so a failed slot request leaves the
  // records untouched.
  if (in_regions(model)) {
    std::string name = memory.cstring(kRegionName, kRegionNameLimit);
    name.push_back('\0');
    // The terminator is appended because cstring returns the text without it, and the name must
    // end inside the record.
    memory.write(region_record(model), name.data(), name.size());
    if (in_regions(shared)) {
      // Copies the words at 32 and 28 from the animation's record, so the model region refers to
      // the same data as the animation region instead of its own copy.
      set_word_at(memory, region_record(model) + 32, word_at(memory, region_record(shared) + 32));
      set_word_at(memory, region_record(model) + 28, word_at(memory, region_record(shared) + 28));
    }
  }

  if (object != 0) {
    // The object points into the view's light block, so it must not outlive the view. view_destroy
    // deletes it before the window goes.
    set_word_at(memory, object + kObjectLight, view + kViewLight);
    for (std::uint32_t i = 0; i < 3; ++i) set_word_at(memory, object + kObjectPosition + 4 * i, 0);
    set_half_at(memory, object + kObjectAngle, half_at(memory, kTurnAngle));
    // The model index is stored as one byte, which is enough for any index inside the region
    // table.
    set_byte_at(memory, object + kObjectModel, model_region & 0xFF);
  }
  set_global_word(memory, kPreviewScaleWord, 256);
  if (object != 0) set_word_at(memory, object + kObjectScale, 0x10000);
  screen.engine(kAnimationCycle, {object, 0, 1});
  screen.engine(kLeakCheck);
}

// Overwrites buffer and face pointers without releasing them, so it suits a fresh record or one
// already emptied by view_free_slots. Custom characters are marked with 1, and each slot takes
// over the costume remembered for its character.
void PlayerSelect::view_init_slots(std::uint32_t spool) {
  auto& memory = screen.memory;
  for (std::int32_t s = 0; s < kCharacters; ++s) {
    const std::uint32_t at = 4 * static_cast<std::uint32_t>(s);
    set_word_at(memory, spool + kSpoolBuffers + at, 0);
    set_word_at(memory, spool + kSpoolFaces + at, 0);
    set_word_at(memory, spool + kSpoolCustom + at, 0);
    if (is_custom(s)) set_word_at(memory, spool + kSpoolCustom + at, 1);
    set_word_at(memory, spool + kSpoolCostumes + at, static_cast<std::uint32_t>(skaters->remembered_costume(s)));
  }
  set_word_at(memory, spool + kSpoolListener, 0);
  screen.engine(kSpoolBegin, {spool});
}

// Releases what the slots hold and zeroes each pointer afterwards, so a second call finds nothing
// to release twice. The custom marks, costumes and listener are left as they were.
void PlayerSelect::view_free_slots(std::uint32_t spool) {
  auto& memory = screen.memory;
  for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(kCharacters); ++s) {
    const std::uint32_t buffer = word_at(memory, spool + kSpoolBuffers + 4 * s);
    if (buffer != 0) {
      screen.services.note("mem_delete", {buffer}, {});
      set_word_at(memory, spool + kSpoolBuffers + 4 * s, 0);
    }
    const std::uint32_t face = word_at(memory, spool + kSpoolFaces + 4 * s);
    if (face != 0) {
      // A face goes through delete_owned, while a buffer above is a raw block given back with
      // mem_delete; the two must not be swapped.
      delete_owned(face);
      set_word_at(memory, spool + kSpoolFaces + 4 * s, 0);
    }
  }
  screen.engine(kSpoolBegin, {spool});
}

void PlayerSelect::view_destroy(std::uint32_t view) {
  auto& memory = screen.memory;
  set_word_at(memory, view + element::kVtable, kViewVtable);
  // Objects the view owns outright: the custom definitions and the three stand-by pictures made in
  // view_construct.
  for (const std::uint32_t field : {kViewDefinition, kViewFallbackFace, kViewCostumeFace, kViewCustomFace}) {
    delete_owned(word_at(memory, view + field));
  }
  if (word_at(memory, view + kViewFace) != 0) set_word_at(memory, view + kViewFace, 0);

  // A region index outside the 20 records (-1 before the region was taken)
  // names no record: nothing is cleared or written for it.
  const auto model = int_at(memory, view + kViewModelRegion);
  if (in_regions(model)) {
    // The region is cleared only if its loaded byte is set. The first byte of the record is zeroed
    // in either case, which empties the name written by view_create_object.
    if (core::views::byte_at(memory, region_record(model) + kRegionLoaded) != 0) {
      screen.engine(kClearRegion, {static_cast<std::uint32_t>(model), 1, 0});
    }
    set_byte_at(memory, region_record(model), 0);
  }
  // Without a manifest there is no block to give back.
  const std::uint32_t manifest = word_at(memory, view + kViewManifest);
  if (manifest != 0) screen.services.note("mem_delete", {manifest}, {});
  // The object goes after its model region and before the animation region that supplied its data.
  delete_owned(word_at(memory, view + kViewObject));
  const auto animation = int_at(memory, view + kViewAnimationRegion);
  screen.engine(kClearRegion, {static_cast<std::uint32_t>(animation), 1, 0});
  if (in_regions(animation)) set_byte_at(memory, region_record(animation), 0);
  // The spool record lies inside the view, so its slots are emptied while the view's memory is
  // still there; view_delete may release that memory right afterwards.
  view_free_slots(view + kViewSpool);
  screen.windows->window_destroy(view);
}

// Bit 0 of flags decides whether the view's storage is released after the teardown. Without it the
// caller keeps the memory, and the returned address is still its own to reuse.
std::uint32_t PlayerSelect::view_delete(std::uint32_t view, std::uint32_t flags) {
  view_destroy(view);
  if ((flags & 1) != 0) screen.operator_delete(view);
  return view;
}

}  // namespace plankrun::runtime::frontend
