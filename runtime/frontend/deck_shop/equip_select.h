#pragma once
// EquipSelect: the deck shop with its streamed deck graphics. Its methods, one
// per replaced retail routine, reach guest memory, retail routines and the
// shared widgets through the screen part.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/frontend/framework/screen_kit.h"
#include "runtime/skater/skater_manager.h"

namespace plankrun::runtime::frontend {

class EquipSelect {
 public:
  EquipSelect(flat_memory::RetailMemory& memory, RetailServices& services, FontTools* fonts, WindowBase* windows,
              MenuToolkit* menus, skater::SkaterManager* skaters)
      : screen(memory, services, fonts, windows, menus), skaters(skaters) {}

  ScreenKit screen;
  skater::SkaterManager* skaters;  // the screens' own roster

  // ==== The screen (deck_shop_screen.cpp)

  // 0x444550 EquipSelect_NoOp and 0x444580 EquipSelect_ExitCallback are
  // no-operation rows.
  // 0x444560 EquipSelect_InitCallbacks: the exit callback and the screen call
  // in the screen's callback record.
  void init_callbacks(std::uint32_t record);
  // 0x444590 EquipSelect_ScreenCall: (mode, player) from the argument words;
  // the shop's result stored at `result` and answered.
  std::int32_t screen_call(std::uint32_t arguments, std::uint32_t result);
  // 0x4445B0 EquipSelect_Run: -1 when the player backed out, else 1.
  std::int32_t run(std::int32_t mode, std::int32_t player);

  // ==== Rules over the career records (deck_shop_rules.cpp)

  // 0x444510 Equip_ColoursMatch: 1 when either code is 0 or the two colours cross.
  std::uint32_t colours_match(std::int32_t a, std::int32_t b);
  // 0x4448C0 Equip_OwnsDeck
  std::uint32_t owns_deck(std::int32_t set, std::int32_t deck);
  // 0x444810 Equip_DeckPrice: 0 when owned, else 250 for each deck owned
  // (a custom skater's first nine are free).
  std::int32_t deck_price(std::int32_t set, std::int32_t deck);
  // 0x444880 Equip_BuyDeck: the price (taken before the purchase) spent, the deck owned.
  void buy_deck(std::int32_t set, std::int32_t deck);
  // 0x4448F0 Equip_IsCurrentCharacter
  std::uint32_t is_current_character(std::int32_t character);
  // 0x444900 Equip_CanAfford: only decks of the shop character, signed.
  std::uint32_t can_afford(std::int32_t set, std::int32_t deck);
  // 0x445810 Equip_DeckStat: a stat word of a deck entry; stat 3 the truck.
  std::int32_t deck_stat(std::int32_t stat, std::int32_t character, std::int32_t entry);
  // 0x4458B0 Equip_CountOwnedDecks: the shop character's owned decks.
  std::int32_t count_owned_decks();
  // 0x4468A0 Equip_CharacterShortName: at most 10 bytes, a space ends it.
  void character_short_name(std::int32_t character, std::uint32_t destination);
  // 0x444940 Equip_AllocZeroed: a zeroed block of the retail heap; 0 when it is full.
  std::uint32_t alloc_zeroed(std::uint32_t size);
  // 0x444970 Equip_Free
  void free_block(std::uint32_t block);
  // An image object built in `object` from the named bitmap.
  std::uint32_t sprite_object(std::uint32_t object, std::uint32_t name);

  // ==== The equip window (equip_window.cpp)

  // 0x444980 EquipWindow_Construct
  std::uint32_t window_construct(std::uint32_t window);
  // 0x445550 EquipWindow_Step: 1 (or -1 on back) at `result`; true when done.
  std::uint32_t window_step(std::uint32_t window, std::uint32_t result);
  // 0x4450E0 EquipWindow_Update: the buy dialog, moves, the page, choosing and buying.
  void window_update(std::uint32_t window);
  // 0x4450A0 EquipWindow_Draw
  void window_draw(std::uint32_t window);
  // 0x444FF0 EquipWindow_ScalarDelete
  std::uint32_t window_delete(std::uint32_t window, std::uint32_t flags);
  // 0x445010 EquipWindow_Destroy
  void window_destroy(std::uint32_t window);
  // 0x445540 EquipWindow_Slot4 is a no-operation row.

  // ==== The shop view (equip_view.cpp)

  // 0x445EA0 EquipView_Construct: the arrows, the camera and fog, both racks.
  std::uint32_t view_construct(std::uint32_t view, std::int32_t x, std::int32_t y, std::int32_t start_x,
                               std::int32_t start_y);
  // 0x4460A0 EquipView_ScalarDelete
  std::uint32_t view_delete(std::uint32_t view, std::uint32_t flags);
  // 0x4460C0 EquipView_Destroy
  void view_destroy(std::uint32_t view);
  // 0x446150 EquipView_Update
  void view_update(std::uint32_t view);
  // 0x446180 EquipView_Draw: the blinking arrows, the viewport, the clipped racks.
  void view_draw(std::uint32_t view, std::int32_t x, std::int32_t y);
  // 0x446420 EquipView_Move: the move passed to the rack of the page.
  std::uint32_t view_move(std::uint32_t view, std::uint32_t code);
  // 0x446440 EquipView_SetPage
  void view_set_page(std::uint32_t view, std::uint32_t page);
  // 0x446470 EquipView_ClearFlag
  void view_clear_flag(std::uint32_t view, std::int32_t set, std::int32_t deck);

  // ==== The stat gauges, the cash and the name windows (equip_small_windows.cpp)

  // 0x4455C0 StatDots_Construct
  std::uint32_t dots_construct(std::uint32_t gauges, std::int32_t x, std::int32_t y, std::int32_t start_x,
                               std::int32_t start_y);
  // 0x4456A0 StatDots_ScalarDelete
  std::uint32_t dots_delete(std::uint32_t gauges, std::uint32_t flags);
  // 0x4456C0 StatDots_Destroy
  void dots_destroy(std::uint32_t gauges);
  // 0x445740 StatDots_Draw
  void dots_draw(std::uint32_t gauges, std::int32_t x, std::int32_t y);
  // 0x445780 StatDots_Update: the stats now and after the next purchase.
  void dots_update(std::uint32_t gauges);
  // 0x445920 CashWindow_Construct
  std::uint32_t cash_construct(std::uint32_t cash, std::int32_t x, std::int32_t y, std::int32_t start_x,
                               std::int32_t start_y);
  // 0x445CF0 CashWindow_ScalarDelete
  std::uint32_t cash_delete(std::uint32_t cash, std::uint32_t flags);
  // 0x445D10 CashWindow_Destroy
  void cash_destroy(std::uint32_t cash);
  // 0x445D80 CashWindow_Update: the counters refreshed when owner, deck or cash change.
  void cash_update(std::uint32_t cash);
  // 0x445E70 CashWindow_SetVisible
  void cash_set_visible(std::uint32_t cash, std::uint32_t shown);
  // 0x446490 NameWindow_Construct
  std::uint32_t name_construct(std::uint32_t name, std::int32_t x, std::int32_t y, std::int32_t start_x,
                               std::int32_t start_y);
  // 0x446650 NameWindow_ScalarDelete
  std::uint32_t name_delete(std::uint32_t name, std::uint32_t flags);
  // 0x446670 NameWindow_Destroy
  void name_destroy(std::uint32_t name);
  // 0x4466D0 NameWindow_Update: the name slides out, changes and comes back.
  void name_update(std::uint32_t name, std::int32_t set, std::int32_t deck);

  // ==== The racks' slide base and the deck rack (deck_rack.cpp, deck_rack_motion.cpp)

  // 0x4468E0 RackBase_Init
  void rack_init(std::uint32_t rack);
  // 0x446900 RackBase_Slot2 and 0x446910 RackBase_Slot3 are no-operation rows.
  // 0x446920 RackBase_ScalarDelete
  std::uint32_t rack_delete(std::uint32_t rack, std::uint32_t flags);
  // 0x446940 RackBase_Destroy
  void rack_destroy(std::uint32_t rack);
  // 0x446950 RackBase_SetActive
  void rack_set_active(std::uint32_t rack, std::uint32_t active);
  // 0x446990 RackBase_Step: 55 a frame, in from 600 and out to -600.
  void rack_step(std::uint32_t rack);
  // 0x4469F0 DeckRack_Construct
  std::uint32_t deck_rack_construct(std::uint32_t rack);
  // 0x446C20 DeckRack_ScalarDelete
  std::uint32_t deck_rack_delete(std::uint32_t rack, std::uint32_t flags);
  // 0x446C40 DeckRack_Destroy
  void deck_rack_destroy(std::uint32_t rack);
  // 0x446D80 DeckRack_BuildSets: the sets of the characters sharing the shop
  // character's board name letters (14 for a custom skater).
  void deck_rack_build_sets(std::uint32_t rack);
  // 0x446FB0 DeckRack_Update
  void deck_rack_update(std::uint32_t rack);
  // 0x447340 DeckRack_Draw: the purchase marker when settled, the faces.
  void deck_rack_draw(std::uint32_t rack, std::int32_t x, std::int32_t y);
  // 0x447440 DeckRack_Move
  void deck_rack_move(std::uint32_t rack, std::uint32_t code);
  // 0x4474B0 DeckRack_Turn
  void deck_rack_turn(std::uint32_t rack, std::uint32_t code);
  // 0x447730 DeckRack_Scroll: the faces re-aimed and the loads re-queued.
  void deck_rack_scroll(std::uint32_t rack, std::int32_t step);
  // 0x447A90 DeckRack_ClearFlag: the bought deck shows its board.
  void deck_rack_clear_flag(std::uint32_t rack, std::int32_t character, std::int32_t deck);

  // ==== Deck items and the deck graphic spooler (deck_spool.cpp)

  // 0x447AE0 DeckItem_Construct
  std::uint32_t item_construct(std::uint32_t item, std::uint32_t name, std::uint32_t placeholder,
                               std::uint32_t not_owned);
  // 0x447B70 DeckItem_FreeThunk
  void item_free_thunk(std::uint32_t item);
  // 0x447B80 DeckItem_SetData
  void item_set_data(std::uint32_t item, std::uint32_t image);
  // 0x447BE0 DeckItem_Free
  void item_free(std::uint32_t item);
  // 0x447C00 DeckItem_SetWanted
  void item_set_wanted(std::uint32_t item, std::uint32_t wanted, std::uint32_t key);
  // 0x447C20 DeckItem_Update: the board or the placeholder on the item's face.
  void item_update(std::uint32_t item);
  // 0x447CF0 DeckItem_PriorityLessEqual
  std::uint32_t item_priority_le(std::uint32_t item, std::uint32_t other);
  // 0x447D10 DeckSpool_Construct
  std::uint32_t spool_construct(std::uint32_t spool, std::int32_t capacity);
  // 0x447D30 DeckSpool_Reset: waits for a read in flight.
  void spool_reset(std::uint32_t spool);
  // 0x447D70 DeckSpool_ClearQueue: every node but the one being read.
  void spool_clear_queue(std::uint32_t spool);
  // 0x447E00 DeckSpool_Insert: in ascending priority, equal ones in order.
  void spool_insert(std::uint32_t spool, std::uint32_t item);
  // 0x447E80 DeckSpool_Begin: the nearest boards kept, the first read started.
  void spool_begin(std::uint32_t spool);
  // 0x447F40 DeckSpool_StartNext
  void spool_start_next(std::uint32_t spool);
  // 0x448110 DeckSpool_Poll: 1 when idle or a read finished, 0 while one runs.
  std::uint32_t spool_poll(std::uint32_t spool);
  // 0x4481C0 DeckSpool_Verify
  void spool_verify(std::uint32_t spool, std::uint32_t image);

  // ==== The truck rack (truck_rack.cpp)

  // 0x448230 TruckRack_Construct
  std::uint32_t truck_construct(std::uint32_t rack);
  // 0x448480 TruckRack_ScalarDelete
  std::uint32_t truck_delete(std::uint32_t rack, std::uint32_t flags);
  // 0x4484A0 TruckRack_Destroy
  void truck_destroy(std::uint32_t rack);
  // 0x448540 TruckRack_Update: the swing, the change animation, the choice bytes.
  void truck_update(std::uint32_t rack);
  // 0x448740 TruckRack_Draw
  void truck_draw(std::uint32_t rack, std::int32_t x, std::int32_t y);
  // 0x448790 TruckRack_Move
  void truck_move(std::uint32_t rack, std::uint32_t code);

  // ==== The shop's virtual-call table (equip_dispatch.cpp)

  // Runs the native of slot `slot` of the object's retail vtable when it is a
  // shop class or a framework element class; false when it is not handled.
  bool dispatch(std::uint32_t object, std::uint32_t slot, const std::vector<std::uint32_t>& arguments);
  // The same by the framework's slot name.
  bool dispatch_named(std::string_view slot_name, std::uint32_t object, const std::vector<std::uint32_t>& arguments);

 private:
  // The guest virtual call of a slot on one of the shop's objects.
  std::uint32_t vcall(std::string_view label, std::uint32_t object, std::uint32_t slot,
                      const std::vector<std::uint32_t>& words = {});
  // A retail assertion with the guest address of its text.
  void retail_assert(std::uint32_t text);
  // The retail log line at the guest address.
  void log_line(std::uint32_t text);
  // The guest address of texture-set entry `entry` of the character.
  std::uint32_t texture_set_entry(std::int32_t character, std::int32_t entry);
  // The shop player's pad trigger byte of button-state record `record`.
  std::uint32_t trigger(std::uint32_t record);
  // A copy of the named loaded font in `font`, then its fields.
  void copy_font(std::uint32_t font, std::uint32_t name);
  // The equip window's font settings: alignment, centred vertically, half scale.
  void set_font(std::uint32_t font, std::uint32_t alignment, bool grey);
  // The guest text at the address of the word at `pointer` (at most `limit` bytes).
  std::string text_of_word(std::uint32_t pointer, std::uint64_t limit);
  // The shop view's two racks; the page's rack, with the index fault past the two.
  std::uint32_t rack_of_page(std::uint32_t view, std::uint32_t page);
  // The deck rack's item of deck `deck` in set `set`.
  std::uint32_t set_item(std::uint32_t rack, std::uint32_t set, std::uint32_t deck);
  // Five PSX object records at `objects`, built and ended by the vector seams.
  void construct_objects(std::uint32_t objects);
  void destroy_objects(std::uint32_t objects);
  // A rack's model queued and loaded; its region index.
  std::uint32_t load_model(std::uint32_t name);
  // A rack's model region unloaded and its record freed.
  void unload_model(std::uint32_t region);
  // The loaded-board state: the image (or placeholder) put into the face material.
  void put_board(std::uint32_t item);
  void put_placeholder(std::uint32_t item);
  // The face angle of face table entry `face`.
  std::int32_t face_angle(std::int32_t face);
};

}  // namespace plankrun::runtime::frontend
