#pragma once
// Panel: the in-game HUD panel and trick scoring. Its methods, one per replaced
// retail routine, work on guest memory through the bridge and reach other
// retail code by retail address. All HUD state is guest memory: the panel
// record lies inside the skater record (record::kSkaterPanel).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::hud {

class Panel {
 public:
  Panel(flat_memory::RetailMemory& memory, RetailServices& services) : bridge(memory, services) {}

  // --- The panel record's lifecycle (panel_lifecycle.cpp).
  void construct(std::uint32_t panel, std::uint32_t skater);
  void load_runtime_sprites(std::uint32_t object);
  void uninit();
  void set_player_number(std::uint32_t number, std::uint32_t skater);
  void reset_trick_state(std::uint32_t skater);

  // --- The trick score stack (trick_score_stack.cpp).
  std::uint32_t sum_entry_values(std::uint32_t panel);
  std::uint32_t chain_value(std::uint32_t panel, std::uint32_t index);
  std::uint32_t chain_value_if_first(std::uint32_t panel, std::uint32_t index);
  std::uint32_t compute_stack_sum(std::uint32_t panel);
  std::uint32_t compute_landed_value(std::uint32_t panel);
  void init_entry(std::uint32_t entry, std::uint32_t expiry_record, std::uint32_t name, std::uint32_t points);
  void push_entry(std::uint32_t panel, std::uint32_t name, std::uint32_t points, std::uint32_t kind,
                  std::uint32_t repeat_flag, std::uint32_t tag);
  void adjust_current_entry(std::uint32_t skater, std::uint32_t delta);
  void expire_entries(std::uint32_t panel);
  void show_stack_text(std::uint32_t panel);
  // The three lines of stack text (trick_text.cpp).
  void refresh_text(std::uint32_t panel);

  // --- The scoring run (trick_run.cpp): the skater's this word first.
  std::uint32_t landing_quality(std::uint32_t skater);
  void take_off(std::uint32_t skater);
  void apply_gap(std::uint32_t skater, std::uint32_t name, std::uint32_t points, std::uint32_t kind,
                 std::uint32_t tag);
  // A held trick's points over the frame's time at `rate` points a frame,
  // or the bail once the point timer passes its limit.
  void advance_point_timer(std::uint32_t skater, std::uint32_t rate);
  void register_trick_object(std::uint32_t skater, std::uint32_t object);
  void land_pending(std::uint32_t skater);
  void land(std::uint32_t skater);
  // The landing commit and the bail rollback of a panel's stack
  // (trick_commit.cpp), also reached with the skater.
  void commit_landed_stack(std::uint32_t panel);
  void commit_for_skater(std::uint32_t skater);
  void rollback_stack(std::uint32_t panel);
  void bail(std::uint32_t skater);

  // --- HUD drawing primitives (hud_packets.cpp). Coordinates are in the
  // HUD's 512 x 240 space; the packets scale them to the PC screen.
  void place_frame_quad(std::uint32_t x, std::uint32_t y, std::uint32_t packet, std::uint32_t frame);
  void place_frame_quad_wide(std::uint32_t x, std::uint32_t y, std::uint32_t packet, std::uint32_t frame);
  std::uint32_t alloc_frame_primitive(std::uint32_t frame);
  std::uint32_t draw_flat_poly(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h, std::uint32_t red,
                               std::uint32_t green, std::uint32_t blue, std::uint32_t entry);
  // A quad shaded from colours[3..5] on the left to colours[0..2] on the right.
  std::uint32_t draw_gouraud_poly(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h,
                                  const std::array<std::uint32_t, 6>& colours, std::uint32_t entry);
  void viewport_offset(std::uint32_t kind, std::uint32_t x_address, std::uint32_t y_address);
  // The split-screen offsets of a HUD viewport kind as zero-extended 16-bit
  // patterns; false (both 0) for a kind above 7.
  bool viewport_offsets(std::uint32_t kind, std::uint32_t& x, std::uint32_t& y);
  void obsolete_viewport_mode();

  // --- Score, trick points and the run clock (score_display.cpp): skater, x, y.
  void display_score(std::uint32_t skater, std::uint32_t x, std::uint32_t y);
  void display_trick_points(std::uint32_t skater, std::uint32_t x, std::uint32_t y);
  void display_holding(std::uint32_t skater, std::uint32_t x, std::uint32_t y);
  void graffiti_color(std::uint32_t skater);
  // A text drawn with `font` through the text effect `effect`.
  void draw_with_effect(std::uint32_t effect, std::uint32_t font, std::uint32_t x, std::uint32_t y,
                        const std::string& text, std::uint32_t skater);

  // --- Trick names, level messages, icons, letters and replay text
  // (hud_elements.cpp, hud_letters.cpp).
  void display_trick_names(std::uint32_t panel, std::uint32_t skater, std::uint32_t x, std::uint32_t y);
  void display_level_message(std::uint32_t skater, std::uint32_t x, std::uint32_t y);
  void draw_switch_icon(std::uint32_t skater, std::uint32_t x, std::uint32_t y);
  void draw_balance_icon(std::uint32_t skater, std::uint32_t x, std::uint32_t y);
  void display_tapes();
  void replay_instructions();

  // --- The whole HUD of a displayed frame (panel_display.cpp).
  void display();

  // --- Collectibles and HUD messages (collectibles.cpp).
  std::uint32_t skate_letter_collected(std::uint32_t letter);
  void tape_collected(std::uint32_t goal);
  void collectible_counted();
  void show_steals_message(std::uint32_t panel);
  void message_out_of_bounds(std::uint32_t panel);

  // --- Shared by every panel routine and the HUD drawing.
  // The u32 at a guest address, and its store; they fault as RetailMemory does.
  std::uint32_t get(std::uint32_t address) const;
  void put(std::uint32_t address, std::uint32_t value);
  // The service `name` with the words object, words..., and the text; no result
  // is taken (read it with RetailServices::value under the same name).
  void vcall(const std::string& name, std::uint32_t object, std::vector<std::uint32_t> words = {},
             std::string text = {});
  // "font_draw" of a host text at (x, y) with the font.
  void draw_text(std::uint32_t font, std::uint32_t x, std::uint32_t y, const std::string& text);
  // Whether the skater is the network game's remote player.
  bool net_remote_player(std::uint32_t skater) const;
  // Copies a font record except its virtual table word and its bytes +0x22,
  // +0x23 and +0x14B.
  static void copy_font_fields(flat_memory::RetailMemory& memory, std::uint32_t target, std::uint32_t source);
  // The loaded font of the file name at `name_address` ("font_find"); a font
  // that is not loaded stops the routine `routine` naming it.
  std::uint32_t find_font(std::uint32_t name_address, const char* routine);

  pcplatform::PcKit bridge;

 private:
  std::int32_t chain_start(std::uint32_t panel, std::int32_t index) const;
  // The text at a guest address up to its NUL, at most limit - 1 bytes.
  std::string guest_text(std::uint32_t address, std::uint64_t limit) const;
  std::uint32_t text_width(std::uint32_t panel, const std::string& text);
  void erase_history_codes(std::uint32_t skater);
  void award_trick_goal(std::uint32_t panel, std::uint32_t skater);
  // The packet drawing: a claim of `size` bytes of the primitive buffer (0
  // when it does not fit), the link into ordering-table entry `entry`.
  std::uint32_t claim_packet(std::uint32_t size);
  void link_packet(std::uint32_t packet, std::uint32_t entry);
  // The skater's HUD viewport kind: player index + 2 x screen layout.
  std::uint32_t hud_kind(std::uint32_t skater) const;
  // The viewport offsets of the level and steals messages: (0, 0) with the
  // retail assertion for a kind above 7.
  void message_offsets(std::uint32_t kind, std::uint32_t& x, std::uint32_t& y);
  // "sprite_draw" of HUD sprite slot `slot` at (x, y).
  void draw_sprite_slot(std::uint32_t slot, std::uint32_t x, std::uint32_t y);
  // The arrangement of one skater's HUD elements by viewport kind.
  void arrange(std::uint32_t kind, std::uint32_t skater, bool grouping);
  // The value of the named virtual or plain service just called.
  std::uint32_t answer(const char* name) { return bridge.services.value(name, 0); }
};

}  // namespace plankrun::runtime::hud
