#pragma once
// The shape the front end's select screens share: the screen callback
// record, the screen call, the run sequence around the screen's frame loop,
// the building blocks of the guest screen object (window, background sprite,
// font copies, menu list with its properties, items and arrow images, button
// prompts) and the common update, draw and destroy steps. Each screen class
// gives its own sizes, offsets, names and ids and calls these helpers; none
// keeps a copy of them.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/framework/screen_kit.h"

namespace plankrun::runtime::frontend {

namespace select_screen {

// Guest words every run touches.
inline constexpr std::uint32_t kSkyColour = 0x56114C;  // 0xRRGGBB, -1 none
inline constexpr std::uint32_t kPreManager = 0x56B834;
inline constexpr std::uint32_t kPad1 = 0x56AFF8, kPad2 = 0x56B164;
inline constexpr std::uint32_t kPadRecordSize = 364;

// Button-state records of a pad record (16 bytes each, trigger at +1).
inline constexpr std::uint32_t kButtonBack = 0, kButtonConfirm = 3, kButtonUp = 10, kButtonDown = 11;
inline constexpr std::uint32_t kButtonRecordSize = 16, kTriggerByte = 1;
// The guest address of a button's trigger byte in the pad record.
constexpr std::uint32_t trigger(std::uint32_t pad_record, std::uint32_t button) {
  return pad_record + kButtonRecordSize * button + kTriggerByte;
}

// The screen object's shared head: the window part, then the background.
inline constexpr std::uint32_t kBackgroundSprite = 172;
inline constexpr std::uint32_t kFirstFont = 176;
inline constexpr std::uint32_t kBackgroundName = 0x525464;
inline constexpr std::uint32_t kAssertNoBackground = 0x525470;

// Menu building.
inline constexpr std::uint32_t kListWidth = 512, kListHeight = 240;
inline constexpr std::int32_t kArrowGap = 5;

// Screen sounds.
inline constexpr std::uint32_t kSoundMove = 144, kSoundConfirm = 145, kSoundBack = 147;

// Poll answers.
inline constexpr int kStay = 0, kDone = 1, kBack = 2;

// Takes a press: true when the button's trigger byte in the pad record was
// set, which is then cleared.
inline bool take_press(flat_memory::RetailMemory& memory, std::uint32_t pad_record, std::uint32_t button) {
  const std::uint32_t at = trigger(pad_record, button);
  if (core::views::byte_at(memory, at) == 0) return false;
  core::views::set_byte_at(memory, at, 0);
  return true;
}

}  // namespace select_screen

// The words a screen writes into one of its font objects after copying a
// loaded font's fields; +16 and the scale only when given.
struct SelectFontLook {
  std::int32_t h_align = 0;
  std::int32_t v_align = 3;
  std::int32_t word12 = 0;
  std::optional<std::int32_t> word16;
  std::uint32_t red = 128, green = 128, blue = 128;
  std::uint8_t byte33 = 0;
  std::optional<std::int32_t> scale = 4096;  // Q12
};

// Where a screen keeps what its destroy releases (offsets in the object).
struct SelectScreenParts {
  std::uint32_t vtable = 0;
  std::uint32_t list = 0;                   // the menu list word
  std::vector<std::uint32_t> properties;    // the menu properties words
  std::uint32_t arrows = 0;                 // the first of the two arrow image words
  std::uint32_t items = 0;                  // the first item word
  std::uint32_t item_count = 0;
  std::vector<std::uint32_t> fonts;         // the font objects in the order they were built
};

// What a run loads, builds and frees around its frame loop.
struct SelectRunPlan {
  std::uint32_t archive = 0;                // PRE archive loaded around construct; 0: construct does it
  std::vector<std::uint32_t> fonts;         // font file names, loaded in order, unloaded in the same order
  std::uint32_t size = 0;                   // of the screen object
  const char* routine = "";                 // the retail run routine, named when the object cannot be had
  const char* what = "";                    // the object, as the failure names it
  // Set: an object that cannot be allocated, or that the run's `ready` check
  // finds unfit to run, is not run and the run leaves at once as backed out
  // (one log line naming `what`). Unset: a missing object is a RetailFailure.
  bool leave_when_unbuilt = false;
};

class SelectScreen {
 public:
  explicit SelectScreen(ScreenKit& screen) : screen(screen) {}

  // --- The callback record and the screen call.
  // The exit and screen-call routines' addresses into the record (+0, +12).
  void init_callbacks(std::uint32_t record, std::uint32_t exit_routine, std::uint32_t call_routine);
  // The run's value written to the result word; answers it.
  std::uint32_t screen_call(std::uint32_t result, std::uint32_t value);

  // --- The run sequence.
  // Sky cleared, archive loaded, fonts loaded, object built, archive
  // unloaded, pads cleared, frame loop, sky restored, object destroyed and
  // freed, fonts unloaded. Answers the frame loop's answer. An object that
  // cannot be allocated is a RetailFailure naming the run routine, unless
  // the plan leaves when unbuilt; `ready` (when given) is asked after the
  // build whether the object can be run.
  int run(const SelectRunPlan& plan, const std::function<void(std::uint32_t)>& construct,
          const std::function<int(std::uint32_t)>& loop, const std::function<void(std::uint32_t)>& destroy,
          const std::function<bool(std::uint32_t)>& ready = nullptr);
  // The run's answer for a frame loop's answer: -1 for back, else 0.
  static std::uint32_t run_answer(int loop_answer);
  // The shared frame loop with the screen's steps bound to the object.
  int frame_loop(std::uint32_t object, const std::function<int()>& poll,
                 const std::function<void(std::uint32_t)>& update,
                 const std::function<void(std::uint32_t, std::int32_t, std::int32_t)>& draw);
  // The sky colour saved and cleared, both display buffers set to black;
  // answers the saved colour.
  std::uint32_t clear_sky();
  void restore_sky(std::uint32_t saved);
  void pre_load(std::uint32_t archive);
  void pre_unload(std::uint32_t archive);
  // The triggers of both pads' button records cleared, first pad first.
  void clear_pads();

  // --- Building the object.
  // The window part at home (0, 0), starting at home.
  void construct_window(std::uint32_t object);
  // The background sprite into +172.
  void construct_background(std::uint32_t object);
  // The fields of the loaded font of the guest name copied into `font`, then
  // the look's words.
  void fill_font(std::uint32_t font, std::uint32_t source_name, const SelectFontLook& look);
  // The font fields of a font object copied, then the look's words.
  void copy_font(std::uint32_t font, std::uint32_t source_font, const SelectFontLook& look);
  // A menu list of the screen at (x, y); 0 when it cannot be allocated.
  std::uint32_t menu_list(std::int32_t x, std::int32_t y);
  // A menu properties block; 0 when it cannot be allocated.
  std::uint32_t menu_properties();
  // A menu text item of the id with the text named by the text table word;
  // 0 when it cannot be allocated.
  std::uint32_t menu_text(std::uint32_t id, std::uint32_t text_word, std::uint32_t properties);
  // An arrow image from the guest bitmap name; 0 when it cannot be had.
  std::uint32_t arrow_image(std::uint32_t name);
  // The non-zero item words added to the (non-zero) list in order, the arrow images
  // (first, second) set beside its highlight, then its layout.
  void fill_list(std::uint32_t list, std::span<const std::uint32_t> items, std::uint32_t first_arrow,
                 std::uint32_t second_arrow);
  // A button prompt of the key name and text at (x, y), added to the window.
  void add_prompt(std::uint32_t object, std::uint32_t key, std::uint32_t text, std::uint32_t font, std::int32_t x,
                  std::int32_t y);

  // --- The frame steps.
  // Draw, navigate by the direction, snap (no list: none of them); then the
  // window's update.
  void update(std::uint32_t object, std::uint32_t list, std::uint32_t direction);
  // The menu direction of the first pad (repeat period 6 frames), -1 for none.
  std::uint32_t first_pad_direction();
  // The menu direction of the first pad, else the second.
  std::uint32_t any_pad_direction();
  // The window at (x, y), then the background.
  void draw(std::uint32_t object, std::int32_t x, std::int32_t y);
  // The background sprite drawn; a missing one is reported.
  void draw_background(std::uint32_t object);
  // The end-of-frame wait of a screen's own frame loop: the "clock_wait"
  // service answers once the next frame is due, with the tick, which goes
  // into the tick word; answers it.
  std::uint32_t clock_wait();
  // Releases everything the object owns but its own block.
  void destroy(std::uint32_t object, const SelectScreenParts& parts);
  // `destroy`, then the object's block freed when bit 0 of the flags is set;
  // answers the object.
  std::uint32_t scalar_delete(std::uint32_t object, std::uint32_t flags, const SelectScreenParts& parts);
  // The background sprite released and freed; a missing one is reported.
  void release_background(std::uint32_t object);
  // A screen's background sprite released and its block (from the C
  // runtime's heap) freed; nothing for 0.
  void release_sprite(std::uint32_t sprite);

  ScreenKit& screen;
};

}  // namespace plankrun::runtime::frontend
