// The level picture panel of the level select: the picture of the level under
// the cursor, greyed with two lines of lock text when the level cannot be
// chosen, the old picture growing and sliding off when the choice changes,
// and the 14 pictures arriving in the background through the player spooler
// (a placeholder stands in until each arrives).
#include <array>
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/career/career.h"
#include "runtime/frontend/goal_screens/goal_screens.h"
#include "runtime/frontend/text/retail_format.h"
#include "runtime/resourcekit/open_resource_size.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_word;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_word_at;
using core::views::word_at;

constexpr std::uint32_t kVtable = 0x518B50;

// Fields after the screen element part.
constexpr std::uint32_t kCurrentX = 32, kCurrentY = 36;
// The lines of 32 bytes start at 377 and 409 and end at 441; the word fields resume at 444.
constexpr std::uint32_t kMode = 40, kFont = 44, kLockShown = 376, kLine1 = 377, kLine2 = 409;
constexpr std::uint32_t kLine1X = 444, kLine2X = 448, kLine1Y = 452, kLine2Y = 456;
constexpr std::uint32_t kWidth = 460, kHeight = 464, kSlide = 468, kCurrent = 472, kPrevious = 476;
// kImages and kHandles hold one word per level. Fourteen handles from 548 end exactly at 604,
// where kHalfWidth starts, so a fifteenth would overwrite it.
constexpr std::uint32_t kRequested = 480, kSettle = 484, kImages = 488, kHandles = 548;
constexpr std::uint32_t kHalfWidth = 604, kHalfHeight = 608, kPosition = 612, kSpeed = 616, kDirection = 620;
constexpr std::uint32_t kRightSprite = 624, kLeftSprite = 628, kCycle = 632;
constexpr std::uint32_t kLevels = 14;
constexpr std::uint32_t kLineSize = 32;  // with its NUL

// kIdle turns to kSliding when levelpic_update finds a request, to kSettling once the old picture
// has left the panel, and back to kIdle after kSettleFrames updates.
enum Slide : std::int32_t { kIdle = 0, kSliding = 1, kSettling = 2 };
constexpr std::int32_t kScaleStep = 400, kScaleOne = 4096, kSettleFrames = 2, kCyclePeriod = 40;

// Image objects: anchors and Q12 scale.
constexpr std::uint32_t kAnchorX = 10, kAnchorY = 11, kImageScale = 12;
constexpr std::uint32_t kImageBlock = 92;

constexpr std::uint32_t kOpenResource = 0x449030;    // FileIO_OpenResource
constexpr std::uint32_t kLoadResource = 0x449230;    // FileIO_LoadResource
constexpr std::uint32_t kSyncResource = 0x449660;    // FileIO_SyncResource
constexpr std::uint32_t kImageFromData = 0x457540;   // BmpImage_ConstructFromData
constexpr std::uint32_t kGreyTexture = 0x457810;     // Image_TextureValue
constexpr std::uint32_t kImageEnter = 0x457130;      // Image_Nothing457130
constexpr std::uint32_t kImageLeave = 0x457150;      // Image_Nothing457150
constexpr std::uint32_t kScreenWidth = 0x457820;     // SlicedImage2__screenWidth
constexpr std::uint32_t kScreenHeight = 0x457830;    // SlicedImage2__screenHeight
constexpr std::uint32_t kRingOrder = 0x4B51B0;       // PlayerSpool_RingOrder
constexpr std::uint32_t kQueueResource = 0x4B5370;   // PlayerSpool_QueueResource
constexpr std::uint32_t kEntryReady = 0x4B58A0;      // PlayerSpool_EntryReady
constexpr std::uint32_t kTakeBuffer = 0x4B5990;      // PlayerSpool_TakeBuffer
constexpr std::uint32_t kSpoolReset = 0x4B52B0;      // PlayerSpool_Reset
constexpr std::uint32_t kBuildSpriteQuad = 0x4D7990;  // the image's draw slot names it

constexpr std::uint32_t kSpooler = 0x56DB4C;
constexpr std::uint32_t kRingLive = 0x7FF0E400;
// The word at +0x30 of a record holds the address of the picture's name. For level 3 it lies at
// kLevelTable + 3 * 428 + 48 = kLevelTable + 1332.
constexpr std::uint32_t kLevelTable = 0x53C240, kLevelRecordSize = 428, kPictureName = 0x30;
constexpr std::uint32_t kPcPath = 0x29DA3A0;

constexpr std::uint32_t kFontName = 0x52544C;
constexpr std::uint32_t kPlaceholder = 0x52DFE8;
constexpr std::uint32_t kRightSpriteName = 0x527C10, kLeftSpriteName = 0x527C20;
constexpr std::uint32_t kNoPlaceholder = 0x52DFBC, kNoBuffer = 0x526B30, kNoArrivedBuffer = 0x52DFF8;

// Lock texts: retail words that hold the texts' addresses.
constexpr std::uint32_t kLockPark = 0x52E944, kLockParkLine2 = 0x52E948, kLockExtra = 0x52EA14;
constexpr std::uint32_t kLockCash = 0x52E94C, kLockFixed = 0x52E950, kLockMedals = 0x52E954;
constexpr std::uint32_t kLockLine2 = 0x52E958, kLockOtherMode = 0x52E95C;

constexpr std::uint64_t kTextLimit = 256;

std::uint32_t word(std::int32_t v) { return static_cast<std::uint32_t>(v); }

}  // namespace

// Builds the panel in the memory at picture, the element part and font first, since the later
// steps fill in fields around them. level must be 0 to 13, because it indexes the image table
// unchecked.
std::uint32_t GoalScreens::levelpic_construct(std::uint32_t picture, std::int32_t level, std::int32_t mode,
                                              std::int32_t x, std::int32_t y, std::int32_t current_x,
                                              std::int32_t current_y) {
  auto& memory = screen.memory;
  auto& services = screen.services;
  const auto set = [&](std::uint32_t offset, std::int32_t v) { set_word_at(memory, picture + offset, word(v)); };
  const std::uint32_t font = picture + kFont;

  screen.windows->element_construct(picture, x, y, current_x, current_y);
  screen.font_construct(font);
  set_word_at(memory, picture, kVtable);
  set(kMode, mode);

  // The named font supplies the starting fields and the stores below adjust this panel's own copy,
  // so they have to follow the copy.
  screen.menus->copy_font_fields(font, screen.find_font(kFontName));
  set_word_at(memory, font + 4, 1);
  set_word_at(memory, font + 8, 1);
  set_byte_at(memory, font + 33, 0);
  set_word_at(memory, font + 12, 0);
  set_word_at(memory, font + 16, 0);
  for (std::uint32_t colour : {20u, 24u, 28u}) set_word_at(memory, font + colour, 128);
  set_word_at(memory, font + 48, word(kScaleOne));

  // The placeholder picture every level shows until its own arrives.
  std::uint32_t buffer = 0;
  const std::string placeholder = memory.cstring(kPlaceholder, kTextLimit);
  // The result is the size to allocate. When there is none, buffer stays 0, the loop below fills
  // the table with 0 and the panel goes on without pictures.
  const std::uint32_t size = screen.engine_value(kOpenResource, {kPlaceholder}, placeholder);
  if (size == 0 || size == resourcekit::kCannotOpenSize) {
    // A file the open cannot open (size -1) is missing as an empty one is,
    // and its size is none to allocate.
    services.assert_failed(kNoPlaceholder);
    if (size == resourcekit::kCannotOpenSize) {
      resourcekit::log_cannot_open("level picture placeholder", placeholder, "no level picture is shown");
    }
  } else {
    services.note("alloc", {size, 1, 1, 0}, {});
    buffer = services.value("alloc", 0);
    if (buffer == 0) {
      services.assert_failed(kNoBuffer);
    } else {
      screen.engine(kLoadResource, {buffer});
      screen.engine(kSyncResource);
    }
  }
  // Every level gets its own image object although the data is the same, because levelpic_update
  // later loads the arrived pictures into them one by one.
  for (std::uint32_t i = 0; i < kLevels; ++i) {
    std::uint32_t image = 0;
    if (buffer != 0) {
      const std::uint32_t block = screen.operator_new(kImageBlock);
      if (block != 0) image = screen.engine_value(kImageFromData, {block, buffer, 0, 64, 64});
    }
    // Written even when no image was made, so a missing picture reads as 0 and not as leftover
    // memory.
    set_word_at(memory, picture + kImages + 4 * i, image);
    if (image == 0) continue;
    if (!video_level_available(static_cast<std::int32_t>(i), mode)) screen.engine(kGreyTexture, {image});
    set_byte_at(memory, image + kAnchorX, 1);
    set_byte_at(memory, image + kAnchorY, 1);
  }
  // Released after the loop, since the 14 images are built from this one buffer.
  if (buffer != 0) services.note("mem_delete", {buffer}, {});

  set(kCurrent, level);
  const std::uint32_t image = word_at(memory, picture + kImages + 4 * word(level));
  screen.engine(kImageEnter, {image});
  // The panel takes its size once, from the first image shown, and keeps it when other levels are
  // chosen. Without an image both sizes are 0.
  const std::int32_t width = image != 0 ? static_cast<std::int32_t>(screen.engine_value(kScreenWidth, {image})) : 0;
  const std::int32_t height = image != 0 ? static_cast<std::int32_t>(screen.engine_value(kScreenHeight, {image})) : 0;
  set(kWidth, width);
  set(kHeight, height);
  set(kHalfWidth, width >> 1);
  set(kHalfHeight, height >> 1);
  set(kSlide, kIdle);
  set(kRequested, -1);
  set(kSettle, 0);

  const struct {
    std::uint32_t name, slot, anchor;
  } sprites[2] = {{kRightSpriteName, kRightSprite, 2}, {kLeftSpriteName, kLeftSprite, 0}};
  for (const auto& s : sprites) {
    const std::uint32_t block = screen.operator_new(kImageBlock);
    std::uint32_t sprite = 0;
    if (block != 0) {
      services.note("sprite_construct", {block, s.name, 1, 0, 0}, memory.cstring(s.name, kTextLimit));
      sprite = services.value("sprite_construct", 0);
    }
    set_word_at(memory, picture + s.slot, sprite);
    if (sprite == 0) continue;
    set_byte_at(memory, sprite + kAnchorX, s.anchor);
    set_byte_at(memory, sprite + kAnchorY, 1);
  }
  set(kCycle, 0);

  // The pictures queued nearest level first.
  const bool live = services.host != nullptr;
  // With a host the order is read back from memory at kRingLive; without one it comes from the
  // service results, and the scratch line merely gives the call an address.
  const std::uint32_t ring = live ? kRingLive : kScratchLine;
  memory.ensure_region(ring, 4 * kLevels, 4 * kLevels);
  screen.engine(kRingOrder, {ring, kLevels, word(level)});
  std::uint32_t order[kLevels];
  for (std::uint32_t k = 0; k < kLevels; ++k) {
    order[k] = live ? word_at(memory, kRingLive + 4 * k) : services.value(engine_name(kRingOrder), 0);
  }
  const std::uint32_t spooler = global_word(memory, kSpooler);
  for (std::uint32_t l : order) {
    const std::uint32_t name = word_at(memory, kLevelTable + kLevelRecordSize * l + kPictureName);
    const std::string text = memory.cstring(name, kTextLimit);
    const std::uint32_t line = screen.scratch_line(text);
    // The handle is filed under its level, not its place in the queue. If the order begins 5, 6,
    // 4, the first handle still goes into slot 5, so levelpic_update can pair handle i with image
    // i.
    set_word_at(memory, picture + kHandles + 4 * l,
                screen.engine_value(kQueueResource, {spooler, line, 0, 1, 0xFFFFFFFF}, text));
  }

  // Comes last because it needs the mode, current level, font and panel size stored above.
  levelpic_lock_text(picture);
  return picture;
}

// Moves arrived pictures into the image objects, then advances the slide by one step. Arrivals are
// handled in every slide state, so a picture can be replaced while it is moving.
void GoalScreens::levelpic_update(std::uint32_t picture) {
  auto& memory = screen.memory;
  const auto field = [&](std::uint32_t offset) { return int_at(memory, picture + offset); };
  const auto set = [&](std::uint32_t offset, std::int32_t v) { set_word_at(memory, picture + offset, word(v)); };
  const auto image_of = [&](std::int32_t level) { return word_at(memory, picture + kImages + 4 * word(level)); };
  const std::int32_t mode = field(kMode);

  const std::uint32_t spooler = global_word(memory, kSpooler);
  for (std::uint32_t i = 0; i < kLevels; ++i) {
    const std::uint32_t handle = word_at(memory, picture + kHandles + 4 * i);
    if ((screen.engine_value(kEntryReady, {spooler, handle}) & 0xFFu) == 0) continue;
    // From here the buffer belongs to this function, which deletes it below whether or not the
    // level has an image.
    const std::uint32_t buffer = screen.engine_value(kTakeBuffer, {spooler, handle});
    if (buffer == 0) {
      screen.services.assert_failed(kNoArrivedBuffer);
      continue;
    }
    const std::uint32_t image = image_of(static_cast<std::int32_t>(i));
    if (image != 0) {
      screen.menus->vcall_item("picture_load", image, 2, {buffer});
      // The grey applied at construction went into the placeholder, so the newly loaded picture of
      // a locked level has to be greyed again.
      if (!video_level_available(static_cast<std::int32_t>(i), mode)) screen.engine(kGreyTexture, {image});
    }
    screen.services.note("mem_delete", {buffer}, {});
  }

  switch (field(kSlide)) {
    case kIdle:
      // A request waits until the panel is idle, so the former picture has its scale back before
      // it can be chosen again. The direction is copied into the speed here, so a later
      // levelpic_select cannot turn a running slide.
      if (field(kRequested) != -1) {
        set(kPrevious, field(kCurrent));
        set(kCurrent, field(kRequested));
        set(kRequested, -1);
        screen.engine(kImageEnter, {image_of(field(kCurrent))});
        set(kPosition, 0);
        set(kSpeed, field(kDirection));
        set(kSlide, kSliding);
      }
      break;
    case kSliding: {
      // The old picture grows as it slides off, ever faster.
      const std::uint32_t previous = image_of(field(kPrevious));
      // Stays 0 when the old level has no image; the limit below is then half the panel width
      // alone.
      std::int32_t scale = 0;
      if (previous != 0) {
        scale = int_at(memory, previous + kImageScale) + kScaleStep;
        set_word_at(memory, previous + kImageScale, word(scale));
      }
      const std::int32_t speed = field(kSpeed);
      // The position moves by the old speed, which then grows by half plus one. From +1 the speeds
      // run 1, 2, 4, 7 and the positions 1, 3, 7, 14. From -1 the shift rounds down, so the speeds
      // run -1, -3, -6, -10.
      const std::int32_t position = field(kPosition) + speed;
      set(kPosition, position);
      set(kSpeed, speed > 0 ? speed + (speed >> 1) + 1 : speed + (speed >> 1) - 1);
      // The shift by 13 undoes the Q12 scale and halves the result, giving half the grown
      // picture's width. With width 128 and scale 4496 the limit is 70 + 64 = 134, and the slide
      // ends once the position is beyond that on either side.
      const std::int32_t width = field(kWidth);
      // Past this the old picture is off the panel (32-bit products wrap).
      const std::int32_t limit = (static_cast<std::int32_t>(word(scale) * word(width)) >> 13) + (width >> 1);
      if (position > limit || position < -limit) {
        set(kSettle, kSettleFrames);
        set(kSlide, kSettling);
      }
      break;
    }
    case kSettling:
      if (field(kSettle) != 0) {
        set(kSettle, field(kSettle) - 1);
        // The count starts at 2, so the first settling update does nothing more and the second
        // does the cleanup.
        if (field(kSettle) == 0) {
          const std::uint32_t previous = image_of(field(kPrevious));
          // Without this the picture would still be enlarged the next time its level is chosen.
          if (previous != 0) set_word_at(memory, previous + kImageScale, word(kScaleOne));
          screen.engine(kImageLeave, {previous});
          set(kSlide, kIdle);
          // The lock lines are rebuilt when the slide is over; until then the flag and texts of
          // the former level remain in the panel.
          levelpic_lock_text(picture);
        }
      }
      break;
    default:
      break;
  }

  // At 0 the counter is loaded with 40 and decremented in the same call, so it runs from 39 down
  // to 0 with a period of 40 updates.
  if (field(kCycle) == 0) set(kCycle, kCyclePeriod);
  set(kCycle, field(kCycle) - 1);
  screen.windows->element_update(picture);
}

// Works on the level in kCurrent. An available one just has its flag cleared, since levelpic_draw
// then ignores the stored lines; a locked one gets texts, positions and finally the flag.
void GoalScreens::levelpic_lock_text(std::uint32_t picture) {
  auto& memory = screen.memory;
  const std::int32_t mode = int_at(memory, picture + kMode);
  const std::int32_t level = int_at(memory, picture + kCurrent);
  if (video_level_available(level, mode)) {
    set_byte_at(memory, picture + kLockShown, 0);
    return;
  }
  const auto text_at = [&](std::uint32_t pointer) { return memory.cstring(word_at(memory, pointer), kTextLimit); };
  std::string line1, line2 = text_at(kLockLine2);
  if (mode == 1) {
    // The sign of need selects the text: 0 or more is an amount, -1 the fixed text, and a lower
    // value a count stored negated, so -3 prints as 3. Levels 10 to 13 are decided before need is
    // looked at.
    const std::int32_t need = career->level_needs(level);
    // Has to be tested before the range check, which 13 would also pass.
    if (level == 13) {
      line1 = text_at(kLockPark);
      line2 = text_at(kLockParkLine2);
    } else if (level >= 10) {
      line1 = text_at(kLockExtra);
      line2 = text_at(kLockParkLine2);
    } else if (need >= 0) {
      line1 = retail_format(text_at(kLockCash), {}, {need});
    } else if (need == -1) {
      line1 = text_at(kLockFixed);
    } else {
      line1 = retail_format(text_at(kLockMedals), {}, {-need});
    }
  } else {
    line1 = text_at(kLockOtherMode);
  }
  // Each line has 32 bytes with its NUL: a longer text is cut.
  screen.write_string(picture + kLine1, line1.substr(0, kLineSize - 1));
  // Uncut, this line could run past 441 into the coordinates from 444 on.
  screen.write_string(picture + kLine2, line2.substr(0, kLineSize - 1));

  const std::int32_t width = int_at(memory, picture + kWidth), height = int_at(memory, picture + kHeight);
  // The extents are measured from the strings in panel memory, so both lines must be written
  // first.
  const std::int32_t e1 = screen.fonts->text_extent(picture + kFont, picture + kLine1);
  const std::int32_t e2 = screen.fonts->text_extent(picture + kFont, picture + kLine2);
  set_word_at(memory, picture + kLine1X, word(width >> 1));
  set_word_at(memory, picture + kLine2X, word(width >> 1));
  // The lines stand above and below the panel's middle, moved by half their extent and 2 more.
  // With height 128 and extents of 12 they are at 64 - 6 - 2 = 56 and 6 + 64 + 2 = 72, relative to
  // the panel.
  set_word_at(memory, picture + kLine1Y, word((height >> 1) - (e1 >> 1) - 2));
  set_word_at(memory, picture + kLine2Y, word((e2 >> 1) + (height >> 1) + 2));
  set_byte_at(memory, picture + kLockShown, 1);
}

void GoalScreens::levelpic_draw(std::uint32_t picture, std::int32_t x, std::int32_t y) {
  auto& memory = screen.memory;
  const auto field = [&](std::uint32_t offset) { return int_at(memory, picture + offset); };
  const std::int32_t left = x + field(kCurrentX), top = y + field(kCurrentY);

  if (byte_at(memory, picture + kLockShown) != 0) {
    for (const auto [line, line_x, line_y] : {std::array{kLine1, kLine1X, kLine1Y}, std::array{kLine2, kLine2X,
                                                                                              kLine2Y}}) {
      screen.services.note("font_draw",
                           {picture + kFont, word(left + field(line_x)), word(top + field(line_y)), picture + line, 0},
                           memory.cstring(picture + line, kLineSize));
    }
  }

  const auto fill = [&](std::int32_t fx, std::int32_t fy, std::int32_t w, std::int32_t h) {
    screen.services.note("fill_rect", {word(fx), word(fy), word(w), word(h), 0}, {});
  };
  const auto draw_image = [&](std::int32_t level, std::int32_t image_x) {
    const std::uint32_t image = word_at(memory, picture + kImages + 4 * word(level));
    if (image == 0) return;
    screen.menus->vcall_item(engine_name(kBuildSpriteQuad), image, 3,
                             {word(image_x), word(field(kHalfHeight) + top), 0});
  };
  const auto pictures = [&] {
    // The old picture is drawn in kSliding alone; in kSettling it is already gone. The slide
    // changes its x and leaves its y alone.
    if (field(kSlide) == kSliding) draw_image(field(kPrevious), field(kPosition) + field(kHalfWidth) + left);
    draw_image(field(kCurrent), field(kHalfWidth) + left);
  };
  // Both branches issue the same three steps in opposite order, so a change in one has to be
  // mirrored in the other.
  if (global_word(memory, kPcPath) != 0) {
    fill(left, top, field(kWidth), field(kHeight));
    pictures();
    fill(0, 0, 512, 256);
  } else {
    fill(0, 0, 512, 256);
    pictures();
    fill(left, top, field(kWidth), field(kHeight));
  }
}

// Merely records the choice for levelpic_update. level must not be -1, which means no request, and
// direction is expected to be 0 or 1: 2 * direction - 1 turns them into the starting speeds -1 and
// +1.
void GoalScreens::levelpic_select(std::uint32_t picture, std::int32_t level, std::int32_t direction) {
  auto& memory = screen.memory;
  if (level == int_at(memory, picture + kCurrent)) return;
  set_word_at(memory, picture + kRequested, word(level));
  set_word_at(memory, picture + kDirection, word(2 * direction - 1));
}

// Takes the panel apart but leaves its own block to levelpic_delete. The font and element parts go
// last, as they were built first.
void GoalScreens::levelpic_destroy(std::uint32_t picture) {
  auto& memory = screen.memory;
  set_word_at(memory, picture, kVtable);
  for (std::uint32_t i = 0; i < kLevels; ++i) {
    const std::uint32_t image = word_at(memory, picture + kImages + 4 * i);
    if (image != 0) screen.menus->vcall_item("virtual_delete", image, 0, {1});
  }
  // Pictures queued by the construct may not have arrived yet, so the spooler is reset before the
  // panel goes.
  screen.engine(kSpoolReset, {global_word(memory, kSpooler)});
  for (std::uint32_t slot : {kRightSprite, kLeftSprite}) {
    const std::uint32_t sprite = word_at(memory, picture + slot);
    if (sprite != 0) screen.menus->vcall_item("virtual_delete", sprite, 0, {1});
  }
  screen.font_destroy(picture + kFont);
  screen.windows->element_destroy(picture);
}

std::uint32_t GoalScreens::levelpic_delete(std::uint32_t picture, std::uint32_t flags) {
  levelpic_destroy(picture);
  if ((flags & 1u) != 0) screen.operator_delete(picture);
  return picture;
}

}  // namespace plankrun::runtime::frontend
