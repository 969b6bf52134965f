// The create-a-skater editor's preview: the custom skater being built,
// dressed from the appearance page's choices and shown through an animated
// world object with the editor's own view, light and fog, set up once and
// rendered as the first pass of every draw.
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/create_skater/create_editor_layout.h"
#include "runtime/frontend/create_skater/create_screens.h"
#include "runtime/frontend/create_skater/preview_scene_words.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_word;
using core::views::set_global_word;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace createeditor;
using namespace previewscene;

constexpr std::uint32_t kAttachRegion = 0x420C10, kApplyBodyGroup = 0x4208A0, kApplyPreviewGroups = 0x422D80;
constexpr std::uint32_t kRegionRecord = 0x4214D0, kBoardChecksum = 0x420420;
// The name and the checksum word share one scratch area: the word sits 0x100 past the name and its
// four bytes are the last of the 0x104 reserved.
constexpr std::uint32_t kChecksumName = 0x7FF0C800, kChecksumWord = 0x7FF0C900, kChecksumArea = 0x104;
constexpr std::uint32_t kFaceMaterial = 108;
constexpr std::uint32_t kAssertNoAppearance = 0x5278B4, kLogFace = 0x52788C;
constexpr std::uint16_t kStartTurn = 60;
constexpr std::uint64_t kRegionNameLimit = 256;

std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

}  // namespace

// Called once by editor_construct, after the skater, appearance page, animation and light are in
// place. It dresses the skater, creates the preview object, joins the two and loads the face. A
// missing page or preview skips the steps that depend on it, and the rest still run.
void CreateScreens::editor_setup_scene(std::uint32_t object) {
  auto& memory = screen.memory;
  const std::uint32_t page = word_at(memory, object + kAppearancePage);
  const std::uint32_t skater = word_at(memory, object + kSkater);
  if (page == 0) screen.services.assert_failed(kAssertNoAppearance);
  preview_camera(-140, -130);
  screen.engine(kAttachRegion, {skater, word(skaters->current_custom_slot())});

  // Without the page there are no choices to dress the skater in.
  if (page != 0) {
    const auto at = [&](std::uint32_t field) { return word_at(memory, page + field); };
    const std::uint32_t variant = at(kAppearanceVariant);
    // Groups 0 and 6 are applied one at a time, the three between them in a single call. The same
    // variant goes to all three calls, so the parts agree with each other.
    screen.engine(kApplyBodyGroup, {skater, 0, at(kAppearanceGroup0), variant});
    screen.engine(kApplyPreviewGroups,
                  {skater, at(kAppearanceGroup1), at(kAppearanceGroup4), at(kAppearanceGroup5), variant});
    screen.engine(kApplyBodyGroup, {skater, 6, at(kAppearanceGroup6), variant});
  }

  const std::uint32_t preview = preview_object(object + kLight);
  // Stored even when it is 0; editor_render_preview takes that as the sign to draw no pass.
  set_word_at(memory, object + kPreview, preview);
  if (preview != 0) set_half_at(memory, preview + kObjectTurn, kStartTurn);

  const std::uint32_t region = screen.engine_value(kRegionRecord, {skater});
  if (preview != 0) {
    // The string is read only when there is a region record, so address 0 is never read as text.
    const std::string name = region != 0 ? memory.cstring(region, kRegionNameLimit) : std::string();
    screen.engine_named(kSelectRegion, {preview}, name, region);
  }
  const std::uint32_t model = screen.engine_value(kCheckedRegion, {skater});
  // Depends on the skater's model and not on the preview, so it stays outside the check below.
  screen.engine(kShareAnimation, {model, word_at(memory, object + kAnimation), 1});
  if (preview != 0) {
    screen.engine(kAssignPartOrder, {skater, preview});
    set_word_at(memory, preview + kObjectSpeed, kSpeedOne);
    screen.engine(kAnimationCycle, {preview, 0, 1});
    screen.engine(kApplyBodyScale, {skater, preview});
  }

  // With a host attached, the routine also gets two output addresses, so the area is reserved and
  // the word zeroed first. Without one, the skater is the only argument.
  if (screen.services.host != nullptr) {
    memory.ensure_region(kChecksumName, kChecksumArea, kChecksumArea);
    set_global_word(memory, kChecksumWord, 0);
    screen.engine(kBoardChecksum, {skater, kChecksumName, kChecksumWord});
  } else {
    screen.engine(kBoardChecksum, {skater});
  }

  // The face comes last, so returning early here leaves the preview fully set up and just skips
  // the bitmap.
  const std::uint32_t face = skater != 0 ? word_at(memory, skater + kFaceMaterial) : 0;
  if (face == 0) {
    screen.services.assert_failed(kAssertNoFace);
    return;
  }
  screen.services.note("printf_log", {kLogFace}, {});
  screen.engine(kLoadFaceBitmap,
                {face, word(skaters->current_character()), global_word(memory, kEditedSlot)});
}

// Sets the camera and fog again for every draw before opening the pass, so nothing relies on their
// values surviving from the previous frame.
void CreateScreens::editor_render_preview(std::uint32_t object) {
  auto& memory = screen.memory;
  const std::uint32_t preview = word_at(memory, object + kPreview);
  // Without its object the preview has nothing to show: no pass at all.
  if (preview == 0) return;
  // Puts the object back at the origin each time, so any movement since the last draw does not
  // carry it out of view.
  for (const std::uint32_t axis : {kObjectX, kObjectY, kObjectZ}) set_word_at(memory, preview + axis, 0);
  if (const std::uint32_t page = word_at(memory, object + kAppearancePage); page != 0) {
    screen.engine(kAppearanceCamera, {page, kCamera, object + kView});
  }
  // The matrix is reset before the rotation is written into it from the angles, and both must
  // precede the start of the pass.
  screen.engine(kSetIdentity, {kCameraMatrix});
  screen.engine(kRotationFromAngles, {kCameraAngles, kCameraMatrix});
  screen.engine(kSetFogRange, {kFogFirst, kFogStart, kFogRange});
  begin_preview_pass(preview, object + kView);
}

}  // namespace plankrun::runtime::frontend
