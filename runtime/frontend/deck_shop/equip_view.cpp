// The shop view: the framed 3-D area in which the deck rack (page 0) and the
// truck rack (page 1) turn, with its camera and fog, its blinking arrows, the
// viewport scaled to the display and the clipped drawing of both racks.
#include <cstdint>

#include "runtime/bridge/scalar_views.h"
#include "runtime/bridge/view_index.h"
#include "runtime/frontend/deck_shop/deck_shop_layout.h"
#include "runtime/frontend/deck_shop/equip_select.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_word;
using core::views::half_at;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_global_word;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace deckshop;

// The view record.
constexpr std::uint32_t kPage = 40;
// One word per page, at 44 and 48, indexed by the page number. Either word is 0 when its block
// could not be allocated, so readers test it before use.
constexpr std::uint32_t kRacks = 44;  // deck rack, then truck rack
constexpr std::uint32_t kWidth = 52;
constexpr std::uint32_t kHeight = 56;
constexpr std::uint32_t kImages = 60;  // left, right, top, bottom
// The last word of the record, which ends at 80, the block size the equip window allocates for its
// view.
constexpr std::uint32_t kBlink = 76;

constexpr std::uint32_t kImageNames[4] = {0x52542C, 0x52543C, 0x52B79C, 0x52B78C};

constexpr std::uint32_t kViewObject = 0x55F7C8;
constexpr std::uint32_t kCameraMatrix = 0x55F7FC;
constexpr std::uint32_t kCameraPosition = 0x55F7CC;
constexpr std::uint32_t kViewRecordWord = 0x52CB54;

constexpr std::uint32_t kSetIdentity = 0x4F5430;     // Matrix_SetIdentityQ12
constexpr std::uint32_t kSetTranslation = 0x4E8460;  // Matrix_SetTranslation
constexpr std::uint32_t kSetFogRange = 0x464710;     // M3D_SetFogRange
constexpr std::uint32_t kInitAtStart = 0x4645F0;     // M3dInit_InitAtStart
constexpr std::uint32_t kDeckRackConstruct = 0x4469F0;
constexpr std::uint32_t kTruckRackConstruct = 0x448230;
constexpr std::uint32_t kBeginRenderView = 0x45E8E0;  // M3D_BeginRenderView
constexpr std::uint32_t kRenderCleanup = 0x45F3F0;    // M3d_RenderCleanup
constexpr std::uint32_t kLine = 0x4ACF20;             // Screen_LineUnguarded

constexpr std::int32_t kBlinkPeriod = 40;
// view_draw counts down from 40 to 1, so the arrows show for the 30 frames from 40 to 11 and stay
// away for the 10 frames from 10 to 1.
constexpr std::int32_t kBlinkShown = 11;  // the arrows show while the counter is at least this
constexpr std::uint32_t kOutlineColour = 0xA000;

// Carries a signed value through the unsigned bridge calls with its bits unchanged: -300 becomes
// 0xFFFFFED4.
std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

}  // namespace

// The page goes through checked_index with a bound of 2. The result can be 0, and view_move and
// view_draw both allow for that.
std::uint32_t EquipSelect::rack_of_page(std::uint32_t view, std::uint32_t page) {
  return word_at(screen.memory, view + kRacks + 4 * guest::detail::checked_index("RuntimeEquipView.racks", page, 2));
}

// Builds the view inside a block the caller has allocated and returns the same address. The base
// element comes first, then the images, the camera and the racks.
std::uint32_t EquipSelect::view_construct(std::uint32_t view, std::int32_t x, std::int32_t y, std::int32_t start_x,
                                          std::int32_t start_y) {
  auto& memory = screen.memory;
  screen.windows->element_construct(view, x, y, start_x, start_y);
  set_word_at(memory, view, kEquipViewVtable);
  for (std::uint32_t i = 0; i < 4; ++i) {
    // The image object is built in place in its block.
    const std::uint32_t image = screen.operator_new(kImageSize);
    // Without a block the slot below still receives 0, which view_draw and view_destroy skip.
    if (image != 0) {
      sprite_object(image, kImageNames[i]);
      set_byte_at(memory, image + 10, 1);
      set_byte_at(memory, image + 11, 1);
    }
    set_word_at(memory, view + kImages + 4 * i, image);
  }
  // A counter of 0 is read as a full period by the first view_draw, so the arrows begin visible.
  set_word_at(memory, view + kBlink, 0);

  screen.engine(kSetIdentity, {kCameraMatrix});
  set_global_word(memory, kCameraPosition + 0, 0);
  set_global_word(memory, kCameraPosition + 4, 0);
  // The position must be in memory before the translation call, because that call receives its
  // address and not the three values.
  set_global_word(memory, kCameraPosition + 8, word(-300));
  screen.engine(kSetTranslation, {kCameraMatrix, kCameraPosition});
  screen.engine(kSetFogRange, {10, 6000, 2048});
  screen.engine(kInitAtStart);
  // view_draw centres this size on the element's position: a centre of 370, 112 gives a frame from
  // 245 to 495 across and from 22 to 202 down.
  set_word_at(memory, view + kWidth, 250);
  set_word_at(memory, view + kHeight, 180);

  const std::uint32_t deck_block = alloc_zeroed(kDeckRackSize);
  // What the constructor returns is kept, not the block address, and a failed allocation leaves 0.
  set_word_at(memory, view + kRacks, deck_block != 0 ? screen.engine_value(kDeckRackConstruct, {deck_block}) : 0);
  const std::uint32_t truck_block = alloc_zeroed(kTruckRackSize);
  set_word_at(memory, view + kRacks + 4,
              truck_block != 0 ? screen.engine_value(kTruckRackConstruct, {truck_block}) : 0);
  // This has to follow the storing of both racks, since it tells each one whether it is active.
  view_set_page(view, 0);
  return view;
}

// Page 0 activates the deck rack and page 1 the truck rack, each call switching the other one off.
// A missing rack is passed over, but the page is stored all the same.
void EquipSelect::view_set_page(std::uint32_t view, std::uint32_t page) {
  auto& memory = screen.memory;
  set_word_at(memory, view + kPage, page);
  if (const std::uint32_t deck_rack = word_at(memory, view + kRacks); deck_rack != 0) {
    rack_set_active(deck_rack, page == 0 ? 1 : 0);
  }
  if (const std::uint32_t truck_rack = word_at(memory, view + kRacks + 4); truck_rack != 0) {
    rack_set_active(truck_rack, page == 1 ? 1 : 0);
  }
}

// Both racks are updated, not just the one on the current page, so the rack leaving the view keeps
// moving after a page change.
void EquipSelect::view_update(std::uint32_t view) {
  for (std::uint32_t i = 0; i < 2; ++i) {
    if (const std::uint32_t rack = word_at(screen.memory, view + kRacks + 4 * i); rack != 0) {
      vcall("element_update", rack, kSlotUpdate);
    }
  }
  screen.windows->element_update(view);
}

// Hands the move code unchanged to the current page's rack alone and returns its answer, or 0 when
// that rack is missing.
std::uint32_t EquipSelect::view_move(std::uint32_t view, std::uint32_t code) {
  const std::uint32_t rack = rack_of_page(view, word_at(screen.memory, view + kPage));
  if (rack == 0) return 0;
  return vcall("rack_v3", rack, kSlotMove, {code});
}

// Goes straight to the deck rack whichever page is showing, because set and deck mean nothing to
// the truck rack.
void EquipSelect::view_clear_flag(std::uint32_t view, std::int32_t set, std::int32_t deck) {
  if (const std::uint32_t rack = word_at(screen.memory, view + kRacks); rack != 0)
    deck_rack_clear_flag(rack, set, deck);
}

void EquipSelect::view_draw(std::uint32_t view, std::int32_t x, std::int32_t y) {
  auto& memory = screen.memory;
  const std::int32_t width = int_at(memory, view + kWidth);
  const std::int32_t height = int_at(memory, view + kHeight);
  const std::int32_t origin_x = x + int_at(memory, view + kCurrentX);
  const std::int32_t origin_y = y + int_at(memory, view + kCurrentY);
  const std::int32_t left = origin_x - (width >> 1);
  const std::int32_t top = origin_y - (height >> 1);
  // Adding the full width to the left edge, not half to the centre, keeps the exact size even when
  // the width is odd.
  const std::int32_t right = left + width;
  const std::int32_t bottom = top + height;
  const std::uint32_t rack = rack_of_page(view, word_at(memory, view + kPage));

  // The wrap happens before the test and the decrement is stored after it, so the stored counter
  // runs from 39 down to 0.
  std::int32_t blink = int_at(memory, view + kBlink);
  if (blink == 0) blink = kBlinkPeriod;
  if (blink >= kBlinkShown) {
    const auto draw_image = [&](std::uint32_t index, std::int32_t at_x, std::int32_t at_y) {
      const std::uint32_t image = word_at(memory, view + kImages + 4 * index);
      if (image != 0) screen.services.note("sprite_draw", {image, word(at_x), word(at_y), 0}, {});
    };
    draw_image(0, left + 30, (top + bottom) >> 1);
    draw_image(1, right - 30, (top + bottom) >> 1);
    // The truck rack sets kSingleDirection, so it gets only the left and right arrows. With no
    // rack at all, all four are drawn.
    if (rack == 0 || byte_at(memory, rack + rack::kSingleDirection) == 0) {
      draw_image(2, (left + right) >> 1, top - 2);
      draw_image(3, (left + right) >> 1, bottom + 8);
    }
  }
  set_word_at(memory, view + kBlink, word(blink - 1));

  // The corners go in as halfwords, right and bottom first in the record, left and top after them.
  const std::uint32_t record = global_word(memory, kViewRecordWord);
  set_half_at(memory, record + 4, word(left));
  set_half_at(memory, record + 6, word(top));
  set_half_at(memory, record + 0, word(right));
  set_half_at(memory, record + 2, word(bottom));
  const std::uint64_t display_width = global_word(memory, kDisplayWidth);
  const std::uint64_t display_height = global_word(memory, kDisplayHeight);
  // Scales the horizontal edges in place from a width of 512 to the display: at a display width of
  // 640, 245 becomes 245 * 640 / 512, which is 306 after rounding down.
  for (const std::uint32_t field : {4u, 0u}) {
    set_half_at(memory, record + field,
                static_cast<std::uint32_t>((half_at(memory, record + field) * display_width) >> 9));
  }
  // The vertical edges scale from 240 lines instead: at a display height of 480, 22 becomes 44.
  for (const std::uint32_t field : {6u, 2u}) {
    set_half_at(memory, record + field,
                static_cast<std::uint32_t>((half_at(memory, record + field) * display_height) / 240));
  }
  const std::uint32_t buffer = global_word(memory, kDisplayBuffer);
  // The render view receives the record's address, so the scaling above has to be finished first.
  screen.engine(kBeginRenderView, {kViewObject, record, word_at(memory, buffer + kOrderingTableStart)});

  // For the frame 245 to 495 by 22 to 202 this rectangle starts at 275, 14 and measures 190 by
  // 196.
  const auto inner = [&] {
    screen.services.note(
        "fill_rect",
        {word(left + 30), word(top - 8), word((right - 30) - (left + 30)), word((bottom + 8) - (top - 8)), 1}, {});
  };
  const auto full = [&] {
    screen.services.note("fill_rect", {0, 0, 512, global_word(memory, kScreenHeightWord), 0}, {});
  };
  const auto racks = [&] {
    for (std::uint32_t i = 0; i < 2; ++i) {
      if (const std::uint32_t each = word_at(memory, view + kRacks + 4 * i); each != 0) {
        vcall("element_draw", each, kSlotDraw, {word(origin_x), word(origin_y)});
      }
    }
  };
  // The two branches run the same steps in opposite order, and in both the racks stand between the
  // two fills. Moving one step means moving its mirror too.
  if (global_word(memory, kPcDrawing) != 0) {
    inner();
    racks();
    full();
  } else {
    full();
    racks();
    inner();
  }
  screen.engine(kRenderCleanup);

  if (word_at(memory, view + kHidden) != 0) {
    // The outline uses the unscaled 512-wide coordinates, not the scaled ones in the view record.
    const std::int32_t lines[4][4] = {
        {left, top, right, top}, {left, bottom, right, bottom}, {left, top, left, bottom}, {right, top, right, bottom}};
    for (const auto& line : lines) {
      screen.engine(kLine, {word(line[0]), word(line[1]), word(line[2]), word(line[3]), kOutlineColour});
    }
  }
}

// Deletes the racks and images through their own delete slots, with flag 1, before the base
// element goes. The words are not cleared, so this may run only once for a view.
void EquipSelect::view_destroy(std::uint32_t view) {
  auto& memory = screen.memory;
  set_word_at(memory, view, kEquipViewVtable);
  for (const std::uint32_t field : {kRacks, kRacks + 4, kImages, kImages + 4, kImages + 8, kImages + 12}) {
    if (const std::uint32_t object = word_at(memory, view + field); object != 0) {
      vcall("virtual_delete", object, kSlotDelete, {1});
    }
  }
  screen.windows->element_destroy(view);
}

// Bit 0 of the flags decides whether the block is freed as well. The returned address is then only
// a value, no longer an object.
std::uint32_t EquipSelect::view_delete(std::uint32_t view, std::uint32_t flags) {
  view_destroy(view);
  if ((flags & 1) != 0) screen.operator_delete(view);
  return view;
}

}  // namespace plankrun::runtime::frontend
