// Mouse picking of screen elements (texts, sprites, images), button prompts
// with their arrow pairs, the main menu's wheel and window and the level
// select globe: each turns a click (the release of the button) into the pad
// button word its screen already answers to.

#include <cstdint>

#include "runtime/pcplatform/menu_mouse_globals.h"
#include "runtime/pcplatform/net_game.h"

namespace plankrun::runtime::pcplatform {

namespace {

using namespace menumouse;

constexpr std::uint32_t kImageWidth = 0x457820;   // SlicedImage2__screenWidth
constexpr std::uint32_t kImageHeight = 0x457830;  // SlicedImage2__screenHeight

// A screen element.
constexpr std::uint32_t kClickButtons = 4;  // u16
constexpr std::uint32_t kElementX = 32;
constexpr std::uint32_t kElementY = 36;
constexpr std::uint32_t kSpriteImage = 40;
constexpr std::uint32_t kTextStyle = 44;
constexpr std::uint32_t kStyleJustify = 4;
constexpr std::uint32_t kStyleVerticalJustify = 8;
constexpr std::int32_t kElementHeight = 12;
constexpr std::int32_t kTextHeight = 14;

// The click-button words that stand for a pair of directions.
constexpr std::uint32_t kUpDownPair = 0x5000;
constexpr std::uint32_t kLeftRightPair = 0xA000;
constexpr std::uint32_t kTriggerPair = 0xA0;  // 0x80 on the left half, 0x20 on the right

// An image.
constexpr std::uint32_t kImageX = 68;
constexpr std::uint32_t kImageY = 72;
constexpr std::uint32_t kImageClickButtons = 76;  // u16

// A button prompt.
constexpr std::uint32_t kPromptX = 8;
constexpr std::uint32_t kPromptY = 12;
constexpr std::uint32_t kPromptFirstChild = 40;
constexpr std::uint32_t kPromptText = 172;
constexpr std::uint32_t kGreyAtRest = 154;
constexpr std::uint32_t kGreyHovered = 255;
constexpr std::uint32_t kGreyHeld = 192;
constexpr std::uint32_t kPromptPendingFrames = 2;

// The main menu window, the level globe and the arrow-children element.
constexpr std::uint32_t kMainMenuFirstPrompt = 512;
constexpr std::uint32_t kGlobeClickButtons = 40;  // u16
constexpr std::uint32_t kArrowHolder = 176;
constexpr std::uint32_t kHolderImages = 60;  // left, right, up

struct Rect {
  std::int32_t x, y, width, height;
};

// The main menu wheel: its circle, the front spot and the six side spots
// (centre and the steps that bring the spot's item to the front; negative
// steps turn right).
struct Spot {
  std::int32_t x, y, steps;
};
constexpr Spot kSpots[] = {{255, 68, 0},   {324, 94, -1}, {347, 146, -2}, {288, 187, -3},
                           {197, 179, 3},  {155, 135, 2}, {183, 92, 1}};
constexpr std::int32_t kSpotHalf = 25;
constexpr std::int32_t kWheelX = 255;
constexpr std::int32_t kWheelY = 128;
constexpr std::int32_t kWheelRadius = 150;
constexpr std::int32_t kWheelStepFrames = 4;  // a queued step goes out once the timer passes this

}  // namespace

void NetGame::set_grey(std::uint32_t widget, std::uint32_t level) {
  bridge.engine(kSetColour, {widget, level, level, level});
}

// 0x4DC9F0 ScreenElement_PickByMouse
std::uint32_t NetGame::element_pick(std::uint32_t element) {
  const auto& memory = bridge.memory;
  const auto width = static_cast<std::int32_t>(bridge.virtual_call(element, kWidthSlot));
  if (width <= 0) return 0;
  if (hit_rect(int_word(memory, element + kElementX), int_word(memory, element + kElementY), width,
               kElementHeight) == 0) {
    return 0;
  }
  // The direction pairs belong to the prompts: the base element sends neither.
  const std::uint32_t buttons = half(memory, element + kClickButtons);
  if (buttons != 0 && buttons != kUpDownPair && buttons != kLeftRightPair && clicked(memory)) {
    set_pending_buttons(buttons);
  }
  return 1;
}

// 0x4DCA60 TextScreenElement_PickByMouse
std::uint32_t NetGame::text_element_pick(std::uint32_t element) {
  const auto& memory = bridge.memory;
  const auto width = static_cast<std::int32_t>(bridge.virtual_call(element, kWidthSlot));
  if (width <= 0) return 0;
  const std::uint32_t style = word(memory, element + kTextStyle);
  std::int32_t x = int_word(memory, element + kElementX);
  std::int32_t y = int_word(memory, element + kElementY);
  const std::uint32_t justify = word(memory, style + kStyleJustify);
  if (justify == 2) {
    x = wrap_sub(x, width);
  } else if (justify == 1) {
    x = wrap_sub(x, static_cast<std::int32_t>(static_cast<std::uint32_t>(width) / 2));
  }
  const std::uint32_t vertical = word(memory, style + kStyleVerticalJustify);
  if (vertical == 1) {
    y = wrap_sub(y, 7);
  } else if (vertical == 2 || vertical == 3) {
    y = wrap_sub(y, kTextHeight);
  }
  if (hit_rect(x, y, width, kTextHeight) == 0) return 0;
  const std::uint32_t buttons = half(memory, element + kClickButtons);
  if (buttons != 0 && clicked(memory)) set_pending_buttons(buttons);
  return 1;
}

// 0x4DCB30 SpriteScreenElement_PickByMouse
std::uint32_t NetGame::sprite_element_pick(std::uint32_t element) {
  const auto& memory = bridge.memory;
  const std::uint32_t answer = bridge.virtual_call(word(memory, element + kSpriteImage), kImagePointerSlot) & 0xFF;
  const std::uint32_t buttons = half(memory, element + kClickButtons);
  if (answer != 0 && buttons != 0 && clicked(memory)) set_pending_buttons(buttons);
  return answer;
}

// 0x4DCB70 SlicedImage2_PickByMouse
std::uint32_t NetGame::image_pick(std::uint32_t image) {
  const auto& memory = bridge.memory;
  const auto width = static_cast<std::int32_t>(bridge.thiscall_value(kImageWidth, image));
  const auto height = static_cast<std::int32_t>(bridge.thiscall_value(kImageHeight, image));
  if (hit_rect(int_word(memory, image + kImageX), int_word(memory, image + kImageY), width, height) == 0) return 0;
  const std::uint32_t buttons = half(memory, image + kImageClickButtons);
  if (buttons != 0 && clicked(memory)) set_pending_buttons(buttons);
  return 1;
}

// 0x4DCC20 PromptWindow_PickByMouse
std::uint32_t NetGame::prompt_window_pick(std::uint32_t prompt) {
  auto& memory = bridge.memory;
  element_pick(prompt);
  const std::uint32_t child = word(memory, prompt + kPromptFirstChild);
  const bool hovered = element_hook(word(memory, prompt + kPromptText)) || element_hook(child);
  if (!hovered) {
    set_grey(child, kGreyAtRest);
    return 0;
  }
  set_byte(memory, kOverControl, 1);
  set_word(memory, kPromptHold, 1);
  set_grey(child, kGreyHovered);

  const std::uint32_t buttons = half(memory, prompt + kClickButtons);
  const std::int32_t x = int_word(memory, prompt + kPromptX);
  const std::int32_t y = int_word(memory, prompt + kPromptY);
  const bool click = clicked(memory);
  const auto in = [this](const Rect& r) { return hit_rect(r.x, r.y, r.width, r.height) != 0; };

  if (buttons == kUpDownPair) {
    // The arrow glyphs first, then the wider halves of the prompt.
    const struct {
      Rect area;
      std::uint32_t buttons;
    } pairs[] = {
        {{wrap_add(x, 40), wrap_sub(y, 15), 24, 15}, kPadUp},
        {{wrap_add(x, 40), y, 24, 15}, kPadDown},
        {{wrap_add(x, 15), wrap_sub(y, 8), 72, 8}, kPadUp},
        {{wrap_add(x, 15), y, 72, 8}, kPadDown},
    };
    std::uint32_t chosen = 0;
    for (const auto& pair : pairs) {
      if (in(pair.area)) {
        chosen = pair.buttons;
        break;
      }
    }
    if (chosen == 0) {
      set_byte(memory, kOverControl, 0);
      set_word(memory, kPromptHold, 0);
      set_grey(child, kGreyAtRest);
      return 0;
    }
    if (click) set_pending_buttons(chosen);
  } else {
    const Rect left{x, wrap_sub(y, 20), 50, 40};
    const Rect right{wrap_add(x, 50), wrap_sub(y, 20), 50, 40};
    if (buttons == kTriggerPair) {
      // No click needed: this pair repeats every frame while the button is held.
      if (word(memory, kButtons) != 0) {
        if (in(left)) {
          set_pending_buttons(0x80);
        } else if (in(right)) {
          set_pending_buttons(0x20);
        }
      }
    } else if (click) {
      if (buttons != kLeftRightPair) {
        set_pending_buttons(buttons);
      } else if (in(left)) {
        set_pending_buttons(kPadLeft);
      } else if (in(right)) {
        set_pending_buttons(kPadRight);
      }
    }
  }
  // A click holds off further injections for two frames of pad input.
  if (click) set_word(memory, kPendingCount, kPromptPendingFrames);
  if (word(memory, kButtons) != 0) set_grey(child, kGreyHeld);
  return 1;
}

// 0x4DCF80 MainMenuWheel_PickByMouse
std::uint32_t NetGame::main_menu_wheel_pick(std::uint32_t /*wheel*/) {
  auto& memory = bridge.memory;
  const std::int32_t steps = int_word(memory, kWheelSteps);
  const std::int32_t timer = int_word(memory, kWheelTimer);
  if (steps != 0) {
    // A queued turn goes out one step at a time.
    if (timer > kWheelStepFrames) {
      set_pending_buttons(steps < 0 ? kPadRight : kPadLeft);
      set_word(memory, kWheelSteps, static_cast<std::uint32_t>(steps < 0 ? steps + 1 : steps - 1));
      set_word(memory, kWheelTimer, 1);
    } else {
      set_word(memory, kWheelTimer, static_cast<std::uint32_t>(wrap_add(timer, 1)));
    }
    return 0;
  }

  const std::uint32_t on_wheel = hit_circle(kWheelX, kWheelY, kWheelRadius);
  if (on_wheel != 0) {
    // A click on the front spot confirms its item; one on a side spot queues its turn.
    for (const Spot& spot : kSpots) {
      if (hit_rect(spot.x - kSpotHalf, spot.y - kSpotHalf, 2 * kSpotHalf, 2 * kSpotHalf) == 0) continue;
      set_byte(memory, kOverControl, 1);
      if (!clicked(memory)) continue;
      set_word(memory, kWheelSteps, static_cast<std::uint32_t>(spot.steps));
      if (spot.steps == 0) set_pending_buttons(kPadConfirm);
    }
  }
  set_word(memory, kWheelTimer, static_cast<std::uint32_t>(wrap_add(int_word(memory, kWheelTimer), 1)));
  return on_wheel;
}

// 0x4DCEC0 LevelGlobe_PickByMouse
std::uint32_t NetGame::level_globe_pick(std::uint32_t globe) {
  if (hit_circle(361, 70, 50) == 0) return 0;
  const std::uint32_t buttons = half(bridge.memory, globe + kGlobeClickButtons);
  if (buttons != 0 && clicked(bridge.memory)) set_pending_buttons(buttons);
  return 1;
}

// 0x4DD140 MainMenuWindow_PickByMouse
std::uint32_t NetGame::main_menu_window_pick(std::uint32_t window) {
  auto& memory = bridge.memory;
  if (clicked(memory) && element_hook(word(memory, window + kMainMenuFirstPrompt))) {
    set_byte(memory, kMainMenuClick, 1);
  }
  return 0;
}

// 0x4DD180 ArrowChildren_PickByMouse
std::uint32_t NetGame::arrow_children_pick(std::uint32_t element) {
  const auto& memory = bridge.memory;
  if (!clicked(memory)) return 0;
  const std::uint32_t holder = word(memory, element + kArrowHolder);
  // Each image is asked; a later hit replaces an earlier injection.
  const std::uint32_t words[] = {kPadLeft, kPadRight, kPadUp};
  for (std::uint32_t i = 0; i < 3; ++i) {
    if (image_hit(word(memory, holder + kHolderImages + 4 * i))) set_pending_buttons(words[i]);
  }
  return 0;
}

}  // namespace plankrun::runtime::pcplatform
