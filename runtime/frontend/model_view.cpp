// The model view, a screen element that shows one model of a resource file
// turning about its vertical axis under its own camera, view and lights, and
// the initials window of three one-letter texts.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/bridge/scalar_views.h"
#include "runtime/bridge/wrapping_arithmetic.h"
#include "runtime/frontend/skater_window_helpers.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::half_at;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::word_at;
namespace vt = skater_widget_vtable;

// The screen element part.
constexpr std::uint32_t kHidden = 20, kDelay = 24;

// ModelView, 64 bytes.
constexpr std::uint32_t kSpinStep = 40, kPlainObject = 44, kAnimatedObject = 48, kRegion = 52, kCamera = 56,
                        kView = 60;
// Added to a plain object's y angle on each update. The angle is kept modulo 4096, so a step of 60
// needs a little over 68 updates for a full turn.
constexpr std::int32_t kDefaultSpin = 60;
// This step is added without a mask. The 16-bit angle wraps at 65536, which is exactly 16 turns of
// 4096, so the wrap causes no jump.
constexpr std::uint32_t kAnimatedSpin = 30;

// The attached object: Q12 position, the y angle, its lights, its animation
// speed (animated objects only).
constexpr std::uint32_t kPosition = 8, kAngleY = 22, kLights = 64, kAnimationSpeed = 264;
// A plain record ends at byte 76, far below kAnimationSpeed at 264, so the speed may be written to
// animated objects only.
constexpr std::uint32_t kAnimatedSize = 360, kPlainSize = 76;

// InitialsWindow: the window part, then the three letters.
constexpr std::uint32_t kLetters = 172;
constexpr std::int32_t kLetterOffsets[] = {-30, 0, 30};
constexpr std::uint32_t kTextElementSize = 48;

// Retail words, texts and routines.
constexpr std::uint32_t kRegionRecords = 0x56D428, kRegionRecordSize = 68, kRegionFlag = 9;
constexpr std::uint32_t kFrameTimeScale = 0x56865C;
constexpr std::uint32_t kDisplayBuffer = 0x560FD4, kOrderingTableStart = 136;
constexpr std::uint32_t kLetterText = 0x525768, kAssertNoFont = 0x52576C;
constexpr std::uint32_t kQueueResource = 0x4B37A0;       // PSX_QueueResource
constexpr std::uint32_t kDrainSpooler = 0x4B3DF0;        // PSX_DrainSpooler
constexpr std::uint32_t kClearRegion = 0x4B32F0;         // PSX_ClearRegion
constexpr std::uint32_t kAllocObjectStorage = 0x47FD30;  // TRG_AllocObjectStorage
constexpr std::uint32_t kAnimatedConstruct = 0x480610;   // Animated_Construct
constexpr std::uint32_t kInitObjectRecord = 0x47FDB0;    // PSX_InitObjectRecord
constexpr std::uint32_t kSelectNamedRegion = 0x47FE30;   // Object_SelectNamedPsxRegion
constexpr std::uint32_t kAnimationCycle = 0x480890;      // Animation_Cycle
constexpr std::uint32_t kBeginRenderView = 0x45E8E0;     // M3D_BeginRenderView
constexpr std::uint32_t kBuildTransform = 0x461BF0;      // M3d_BuildTransform
constexpr std::uint32_t kRenderObjects = 0x45F530;       // M3D_RenderObjects
constexpr std::uint32_t kRenderCleanup = 0x45F3F0;       // M3d_RenderCleanup
constexpr std::uint64_t kNameLimit = 64;

std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

// The index is used without a range check. Region 2 gives 0x56D428 + 2 * 68 = 0x56D4B0.
std::uint32_t region_record(std::uint32_t region) { return kRegionRecords + kRegionRecordSize * region; }

}  // namespace

// ---- ModelView

std::uint32_t SkaterWindowHelpers::model_view_construct(std::uint32_t object, std::uint32_t name,
                                                        std::uint32_t camera, std::uint32_t view,
                                                        std::uint32_t lights, std::int32_t x, std::int32_t y,
                                                        std::int32_t z) {
  auto& memory = screen.memory;
  // The element part is built first, and the table word at offset 0 is then set to this type's
  // own.
  screen.windows->element_construct(object, 0, 0, -1, -1);
  set_word_at(memory, object, vt::kModelView);
  // The queued resource is drained before its region record is read below, because a flag in that
  // record decides which kind of object to build.
  const std::uint32_t region = screen.engine_value(kQueueResource, {name, 0, 0, 0});
  set_word_at(memory, object + kRegion, region);
  screen.engine(kDrainSpooler);
  // Both fields start at 0 and at most one is filled later. Update, draw and destroy tell the two
  // kinds apart by which field is non-zero.
  set_word_at(memory, object + kAnimatedObject, 0);
  set_word_at(memory, object + kPlainObject, 0);
  const bool animated = byte_at(memory, region_record(region) + kRegionFlag) != 0;
  // The size must match the constructor chosen on the next line: 360 bytes for an animated object,
  // 76 for a plain one. The constructor's return value replaces the raw address, and a failed
  // allocation skips it.
  std::uint32_t attached = screen.engine_value(kAllocObjectStorage, {animated ? kAnimatedSize : kPlainSize});
  if (attached != 0) attached = screen.engine_value(animated ? kAnimatedConstruct : kInitObjectRecord, {attached});
  set_word_at(memory, object + (animated ? kAnimatedObject : kPlainObject), attached);
  // A view whose object could not be allocated keeps no object: nothing is
  // written through the 0, and update, draw and destroy pass it by.
  if (attached != 0) {
    // Only the address of the lights is stored, and destroy does not release them, so they must
    // outlive the view.
    set_word_at(memory, attached + kLights, lights);
    screen.engine(kSelectNamedRegion, {attached, name}, memory.cstring(name, kNameLimit));
  }
  // This is a shared retail word, not a field of the view. It is set before the first animation
  // cycle below, and also when the animated object could not be allocated.
  if (animated) set_word_at(memory, kFrameTimeScale, 256);
  if (attached != 0) {
    if (animated) {
      set_word_at(memory, attached + kAnimationSpeed, 0x10000);
      screen.engine(kAnimationCycle, {attached, 0, 1});
    }
    // Whole units become Q12, so x = 5 is stored as 20480. The shift is done on the unsigned word,
    // which keeps negatives well defined: -1 becomes 0xFFFFF000.
    set_word_at(memory, attached + kPosition, word(x) << 12);
    set_word_at(memory, attached + kPosition + 4, word(y) << 12);
    set_word_at(memory, attached + kPosition + 8, word(z) << 12);
  }
  // The view and camera are kept as addresses and read again at each draw. The caller keeps
  // ownership, since destroy leaves them alone.
  set_word_at(memory, object + kView, view);
  set_word_at(memory, object + kCamera, camera);
  // Update reads this step for plain objects only; animated ones turn by the fixed kAnimatedSpin.
  set_word_at(memory, object + kSpinStep, word(kDefaultSpin));
  return object;
}

// Hands the type's own destroy method and the caller's flags to the shared delete helper.
std::uint32_t SkaterWindowHelpers::model_view_delete(std::uint32_t object, std::uint32_t flags) {
  return destroy_and_free(object, flags, &SkaterWindowHelpers::model_view_destroy);
}

// Releases in a fixed order: the region, its record's first byte, the attached object, then the
// element part. The object fields are not reset to 0, so this must run once per view.
void SkaterWindowHelpers::model_view_destroy(std::uint32_t object) {
  auto& memory = screen.memory;
  set_word_at(memory, object, vt::kModelView);
  const std::uint32_t region = word_at(memory, object + kRegion);
  screen.engine(kClearRegion, {region, 1, 0});
  set_byte_at(memory, region_record(region), 0);
  // At most one of the two fields is set; a view whose allocation failed has neither and deletes
  // nothing here.
  for (const std::uint32_t field : {kAnimatedObject, kPlainObject}) {
    const std::uint32_t attached = word_at(memory, object + field);
    if (attached != 0) screen.services.note("virtual_delete", {attached, 1}, {});
  }
  screen.windows->element_destroy(object);
}

// Advances the angle without looking at the hidden or delay words, so the model goes on turning
// while draw skips it.
void SkaterWindowHelpers::model_view_update(std::uint32_t object) {
  auto& memory = screen.memory;
  if (const std::uint32_t animated = word_at(memory, object + kAnimatedObject); animated != 0) {
    set_half_at(memory, animated + kAngleY, half_at(memory, animated + kAngleY) + kAnimatedSpin);
  } else if (const std::uint32_t plain = word_at(memory, object + kPlainObject); plain != 0) {
    // The low 16 bits of the step are enough for either direction. From 4080, a step of 60 gives
    // 4140 & 0xFFF = 44; from 10, a step of -60 gives 65486 & 0xFFF = 4046.
    const std::uint32_t step = word_at(memory, object + kSpinStep) & 0xFFFF;
    set_half_at(memory, plain + kAngleY, (half_at(memory, plain + kAngleY) + step) & 0xFFF);
  }
}

// The x and y arguments are ignored, because the model's place comes from the Q12 position stored
// in the attached object.
void SkaterWindowHelpers::model_view_draw(std::uint32_t object, std::int32_t /*x*/, std::int32_t /*y*/) {
  auto& memory = screen.memory;
  if (int_at(memory, object + kDelay) > 0 || word_at(memory, object + kHidden) != 0) return;
  const std::uint32_t animated = word_at(memory, object + kAnimatedObject);
  const std::uint32_t plain = word_at(memory, object + kPlainObject);
  // Leaving before the render view is begun keeps the begin and cleanup calls paired.
  if (animated == 0 && plain == 0) return;
  // Two reads are needed: the global holds the address of the display buffer, and the table's
  // address lies 136 bytes into that. Nothing is cached, so a change of buffer is picked up at the
  // next draw.
  const std::uint32_t table = word_at(memory, word_at(memory, kDisplayBuffer) + kOrderingTableStart);
  screen.engine(kBeginRenderView, {word_at(memory, object + kCamera), word_at(memory, object + kView), table});
  if (animated != 0) {
    // An animated object gets its transform built before it is rendered; a plain one goes straight
    // to rendering.
    screen.engine(kBuildTransform, {animated});
    screen.engine(kRenderObjects, {animated});
  } else {
    screen.engine(kRenderObjects, {plain});
  }
  screen.engine(kRenderCleanup);
}

// ---- InitialsWindow

std::uint32_t SkaterWindowHelpers::initials_construct(std::uint32_t object, std::uint32_t font, std::int32_t x,
                                                      std::int32_t y, std::int32_t start_x, std::int32_t start_y) {
  auto& memory = screen.memory;
  auto* windows = screen.windows;
  windows->window_construct(object, x, y, start_x, start_y);
  set_word_at(memory, object, vt::kInitialsWindow);
  // A missing font is reported, but no return follows, so if the assertion comes back the letters
  // are built with font 0.
  if (font == 0) screen.services.assert_failed(kAssertNoFont);
  std::uint32_t slot = object + kLetters;
  // The letters sit at x offsets -30, 0 and 30, and their addresses go to bytes 172, 176 and 180.
  // A failed allocation leaves 0 in its slot, which initials_set_letters checks for.
  for (const std::int32_t offset : kLetterOffsets) {
    std::uint32_t element = screen.operator_new(kTextElementSize);
    if (element != 0) element = windows->text_construct(element, kLetterText, font, offset, 0, -1, -1);
    set_word_at(memory, slot, element);
    windows->window_add(object, element);
    slot += 4;
  }
  return object;
}

std::uint32_t SkaterWindowHelpers::initials_delete(std::uint32_t object, std::uint32_t flags) {
  return destroy_and_free(object, flags, &SkaterWindowHelpers::initials_destroy);
}

// Tears down through the window part, which the letters joined by window_add; they get no separate
// delete here.
void SkaterWindowHelpers::initials_destroy(std::uint32_t object) {
  set_word_at(screen.memory, object, vt::kInitialsWindow);
  screen.windows->window_destroy(object);
}

void SkaterWindowHelpers::initials_set_letters(std::uint32_t object, std::uint32_t first, std::uint32_t second,
                                               std::uint32_t third) {
  const std::uint32_t letters[] = {first, second, third};
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::uint32_t element = word_at(screen.memory, object + kLetters + 4 * i);
    // A letter whose element could not be allocated has nothing to show.
    if (element == 0) continue;
    // Only the low byte counts, so 0x141 shows as "A". A zero byte becomes an empty text rather
    // than a string holding a NUL.
    const auto letter = static_cast<char>(letters[i] & 0xFF);
    screen.windows->text_set_string_from(element, letter == 0 ? std::string() : std::string(1, letter));
  }
}

// ---- Their slots

bool SkaterWindowHelpers::dispatch_model_view(std::uint32_t object, std::uint32_t slot, std::uint32_t a) {
  // Returns false for a slot it does not handle, such as 3 or 4, so the caller can tell that
  // nothing ran. Draw gets zeros because it ignores its position.
  switch (slot) {
    case 0: model_view_delete(object, a); return true;
    case 1: model_view_update(object); return true;
    case 2: model_view_draw(object, 0, 0); return true;
    case 5: screen.windows->element_snap_x(object); return true;
    case 6: screen.windows->element_snap_y(object); return true;
    default: return false;
  }
}

bool SkaterWindowHelpers::dispatch_initials(std::uint32_t object, std::uint32_t slot, std::uint32_t a,
                                            std::uint32_t b) {
  switch (slot) {
    case 0: initials_delete(object, a); return true;
    case 1: screen.windows->window_update(object); return true;
    case 2:
      // The slot arguments arrive as unsigned words and are turned back into signed coordinates,
      // so 0xFFFFFFFF means -1.
      screen.windows->window_draw(object, static_cast<std::int32_t>(a), static_cast<std::int32_t>(b));
      return true;
    default: return false;
  }
}

}  // namespace plankrun::runtime::frontend
