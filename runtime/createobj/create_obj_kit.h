#pragma once
// CreateObjKit: the custom skater's model, assembled from parts with stitched
// and welded seams, and its texture spooler. Its methods, one per replaced
// retail routine, work on guest memory through the bridge and reach other
// retail code by retail address.

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/core/core_kit.h"
#include "runtime/create/create_parts.h"
#include "runtime/create/create_spool.h"
#include "runtime/create/create_stitch.h"
#include "runtime/m3d/m3d_kit.h"
#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::createobj {

class CreateObjKit {
 public:
  CreateObjKit(flat_memory::RetailMemory& memory, RetailServices& services)
      : bridge(memory, services), second_bridge(memory, services), core(memory, services, true),
        geometry(memory, services), parts(memory, services), spool(memory, services), stitch(memory, services) {}

  pcplatform::PcKit bridge;
  pcplatform::PcKit second_bridge;
  core::CoreKit core;    // computes in place
  m3d::M3dKit geometry;  // its maths serves the welds
  std::vector<std::uint32_t> first_words;
  std::vector<std::uint32_t> second_words;
  create::CreateParts parts;    // its own, not the aggregate's
  create::CreateSpool spool;    // its own, not the aggregate's
  create::CreateStitch stitch;  // its own, not the aggregate's
  std::vector<std::uint32_t> last_words;

  // --- The career loading checklist.
  // 0x415B30 Career_LoadingScreen: the current level's goal checklist drawn
  // for two frames; its sprites, prompts and font stay for the goals screen.
  // Type 1 and 2 choose one prompt, any other value both.
  void career_loading_screen(std::uint32_t type);
  // Every field of a guest font record but its vtable word.
  void copy_font_fields(std::uint32_t destination, std::uint32_t source);

  // --- The kit's services (object_services.cpp).
  // A zero-filled block from the retail heap ("operator_new" {n}); 0 for none.
  std::uint32_t operator_new(std::uint32_t size);
  // Returns a block of operator_new ("operator_delete" {address}).
  void operator_delete(std::uint32_t address);
  // The guest C string at source, its NUL too, written at destination.
  void copy_string(std::uint32_t destination, std::uint32_t source);
  // A retail member function of the guest object, by retail address.
  std::uint32_t method(std::uint32_t address, std::uint32_t object, std::vector<std::uint32_t> words = {},
                       std::string text = {});
  // A block from the retail heap ("alloc" {size, flags, 1, 0}); 0 when the heap is exhausted.
  std::uint32_t alloc(std::uint32_t size, std::uint32_t flags);
  // Frees a block of alloc ("mem_delete" {address}).
  void delete_block(std::uint32_t address);

  // --- The record bank, the singleton and the small natives (object_services.cpp).
  // 0x4B0B50 RecordBank_Construct: the slot records, slot words and active slot cleared.
  std::uint32_t record_bank_construct(std::uint32_t self);
  // 0x4B0BB0 RecordBank_Destruct
  void record_bank_destruct(std::uint32_t self);
  // 0x4B0B90 RecordBank_ScalarDelete: destructs; frees the object when bit 0 of flags is set.
  std::uint32_t record_bank_scalar_delete(std::uint32_t self, std::uint32_t flags);
  // 0x4C43F0 Singleton_Construct
  std::uint32_t singleton_construct(std::uint32_t self);
  // 0x4C43B0 Singleton_ConstructGlobal: the one instance, the trick-tip record.
  std::uint32_t singleton_construct_global();
  // 0x4C43E0 Singleton_Destruct
  void singleton_destruct(std::uint32_t self);
  // 0x4C4400 Singleton_ScalarDelete
  std::uint32_t singleton_scalar_delete(std::uint32_t self, std::uint32_t flags);
  // 0x4B8340 String_ToLowerInPlace: 'A'..'Z' only.
  void string_to_lower(std::uint32_t text);
  // 0x4B8360 Char_IsBlank: a space or a tab.
  std::uint32_t is_blank(std::uint32_t character);
  // 0x4B8380 LevelEvent_SelectPlayers: the versus event's two players.
  void select_versus_players();
  // 0x4B83B0 Mess_AddViewportMessage: a screen message at the offsets of the
  // skater's viewport; none for a remote player.
  void add_viewport_message(std::uint32_t skater, std::uint32_t text);

  // --- The trick manager and the player trick tables (trick_manager.cpp).
  // 0x416050 TrickConfig_FindByCharacter: the character's trick configuration record.
  std::uint32_t find_trick_config(std::uint32_t character);
  // 0x4BB4F0 Tricks_InitializeManager: one entry per trick of the loaded
  // trick file, which it loads when it is not loaded yet.
  std::uint32_t trick_manager_construct(std::uint32_t self);
  // 0x4BB790 TrickManager_Destructor: unloads the trick file when this manager loaded it.
  void trick_manager_destruct(std::uint32_t self);
  // 0x4BB770 TrickManager_DeletingDestructor
  std::uint32_t trick_manager_scalar_delete(std::uint32_t self, std::uint32_t flags);
  // 0x4BCF00 TrickTable_BuildForPlayer: the player's trick table from its
  // character's binding block and key stream.
  void trick_table_build(std::uint32_t self, std::uint32_t player, std::uint32_t table);
  // 0x4BD1E0 TrickRuntime_BuildPlayerTables: player 0's table, and player 1's in a two-player game.
  void build_player_tables();
  // 0x4C4570 TrickTips_Reset
  void tips_reset();
};

}  // namespace plankrun::runtime::createobj
