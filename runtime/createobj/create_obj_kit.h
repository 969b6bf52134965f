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

  // --- The custom skater's model ---
  // Custom skater object and part database (custom_skater_object.cpp).
  // 0x41FF50 MySkater__Construct: part database for definition n, palette
  // buffer (the given one or a new 0x9000 bytes), default texture names.
  std::uint32_t skater_construct(std::uint32_t skater, std::uint32_t definition, std::uint32_t unused,
                                 std::uint32_t buffer);
  // 0x4200D0 MySkater__Free: gives back the region, its model blocks and the
  // material use counts, the part database and the palettes.
  void skater_destruct(std::uint32_t skater);
  // 0x4200B0 MySkater__ScalarDelete.
  std::uint32_t skater_scalar_delete(std::uint32_t skater, std::uint32_t flags);
  // 0x422EC0 MySkater__Delete: `delete_object` of a skater (0 asserts).
  void skater_delete(std::uint32_t skater);
  // 0x4206C0 MySkater__ReleasePartDatabase: holds the model's materials and
  // drops the part database.
  void release_part_database(std::uint32_t skater);
  // 0x41F1E0 Create_SpoolTextures: the part database of "vw2def<n>" from the
  // part manifests and the definition region's materials.
  std::uint32_t part_database_construct(std::uint32_t database, std::uint32_t definition);
  // The deleting dispatch over the guest classes by their vtable's first slot.
  void delete_object(std::uint32_t object);

  // Part manifests (part_manifests.cpp).
  // 0x41F4B0 MySkater__ProcessSpoolerEntry: the part records and their
  // groups' texture rows from the part manifest.
  void process_spooler_entry(std::uint32_t database, std::uint32_t manifest);
  // 0x41F7C0 MySkater__Free2: each part's animation slot from the slot manifest.
  void find_animation_indexes(std::uint32_t database, std::uint32_t manifest);
  // 0x41FC80 PartDatabase_BuildChecksums: each part's material checksums; `part_count`.
  std::uint32_t build_checksums(std::uint32_t database, std::uint32_t region);
  // The part manifest loader's tables and count (replayed from its scripted
  // values without a host); the manifest block.
  std::uint32_t load_manifest(std::uint32_t manifest, std::uint32_t names, std::uint32_t textures,
                              std::uint32_t count_word);

  // Texture databases, the texture-set manager and the texture spooler (texture_spooler.cpp).
  std::uint32_t texture_database_construct(std::uint32_t database);   // 0x41D790
  void texture_database_destruct(std::uint32_t database);             // 0x41D7D0
  std::uint32_t texture_database_scalar_delete(std::uint32_t database, std::uint32_t flags);  // 0x41D7B0
  std::uint32_t texture_manager_construct(std::uint32_t manager);     // 0x41DB50 TextureSetManager_Initialize
  void texture_manager_destruct(std::uint32_t manager);               // 0x41DBE0
  std::uint32_t texture_manager_scalar_delete(std::uint32_t manager, std::uint32_t flags);  // 0x41DBC0
  void part_database_destruct(std::uint32_t database);                // 0x41F370: unloads "vw2def<n>"
  std::uint32_t part_database_scalar_delete(std::uint32_t database, std::uint32_t flags);  // 0x41F350
  std::uint32_t spooler_construct(std::uint32_t spooler);             // 0x424550
  void spooler_destruct(std::uint32_t spooler);                       // 0x4245C0
  std::uint32_t spooler_scalar_delete(std::uint32_t spooler, std::uint32_t flags);  // 0x4245A0
  // 0x424610 Spooler_Clear: every slot free, not busy.
  void spooler_clear(std::uint32_t spooler);
  // 0x424630 Spooler_Pump: finishes at most one load and starts at most one;
  // 1 when nothing is loading or pending.
  std::uint32_t spooler_pump(std::uint32_t spooler);
  std::uint32_t texture_spooler_construct();  // 0x423B10 Create_SpoolerUpdateThunk
  void texture_spooler_clear();               // 0x422B20 Create_SpoolerUpdate
  std::uint32_t texture_spooler_pump();       // 0x422B10 Create_SpoolTexturesThunk

  // Model assembly (model_assembly.cpp).
  // 0x420C10 MySkater__AttachRegion: the skater's own region "CUSTOM<n>".
  void attach_region(std::uint32_t skater, std::uint32_t slot);
  // 0x420FA0 Collision_InitModelCacheSlot: the region's 19-slot model table.
  void init_model_cache_slot(std::uint32_t skater);
  // 0x421410 MySkater__ResetTextureNames: default names, restitched, dirty.
  void reset_texture_names(std::uint32_t skater);
  // 0x421690 MySkater__StitchParts: shows the selected parts and stitches
  // and welds them into the skater's region.
  void stitch_parts(std::uint32_t skater);
  // 0x421460 MySkater__AssignModelPartOrder.
  void assign_model_part_order(std::uint32_t skater, std::uint32_t object);
  // 0x422E30 MySkater__ApplyBodyScale: scale and fattening once per reset.
  void apply_body_scale(std::uint32_t skater, std::uint32_t object);
  // 0x423BE0 CustomSkater_BuildObject.
  void build_object(std::uint32_t skater, std::uint32_t object);

  // Part stitcher and welds (part_stitcher.cpp).
  std::uint32_t stitcher_construct(std::uint32_t stitcher, std::uint32_t source, std::uint32_t destination,
                                   std::uint32_t map);  // 0x424900
  void stitcher_destruct(std::uint32_t stitcher);        // 0x424A80
  std::uint32_t stitcher_scalar_delete(std::uint32_t stitcher, std::uint32_t flags);  // 0x424A60
  // 0x4252C0 PartStitcher_Weld: slots 0 with 1, then 2 with 3, in the posed skater.
  void weld(std::uint32_t name_region, std::uint32_t source, std::uint32_t destination, std::uint32_t map);
  // 0x4254C0 PartStitcher_WeldPair: stitches the posed vertices of slots a
  // and b that lie within 9 units on every axis.
  void weld_pair(std::uint32_t object, std::uint32_t source, std::uint32_t destination, std::uint32_t a,
                 std::uint32_t b, std::uint32_t map);

  // Texture checksums (texture_checksums.cpp).
  // 0x41F900 Part_CollectChecksums: the distinct material checksums of a model's faces.
  void collect_checksums(std::uint32_t database, std::uint32_t region, std::uint32_t model, std::uint32_t list,
                         std::uint32_t count_word);
  // The checksums of the visible models whose part is named so.
  void collect_named(std::uint32_t database, std::uint32_t region, std::uint32_t name, std::uint32_t list,
                     std::uint32_t count_word);
  // 0x421910 CreatePart_SelectMaterialChecksum: the part's largest or smallest texture.
  std::uint32_t select_material_checksum(std::uint32_t skater, std::uint32_t name, std::uint32_t largest);
  // 0x421BA0 CreatePart_FindMaterialChecksum: the part's texture that no neighbour uses.
  std::uint32_t find_material_checksum(std::uint32_t skater, std::uint32_t name, std::uint32_t neighbour,
                                       std::uint32_t second);
  // 0x422020 CreatePart_SelectSlotChecksum: the checksum of a texture slot 0..8.
  std::uint32_t select_slot_checksum(std::uint32_t skater, std::uint32_t slot, std::uint32_t flag);
  // 0x420420 MySkater__FindBoardChecksum: the model's checksums, and the
  // board's texture by palette score.
  void find_board_checksum(std::uint32_t skater, std::uint32_t list, std::uint32_t count_word);

  // Applying textures and body groups (apply_textures.cpp).
  void apply_texture(std::uint32_t skater, std::uint32_t checksum, std::uint32_t name, std::uint32_t variant,
                     std::uint32_t slot, std::uint32_t set_id, std::uint32_t flag);  // 0x4221A0
  void apply_preview_texture(std::uint32_t skater, std::uint32_t checksum, std::uint32_t name,
                             std::uint32_t preview_variant, std::uint32_t set_id);  // 0x422340
  void attach_loaded_bitmap(std::uint32_t skater, std::uint32_t bitmap, std::uint32_t checksum, std::uint32_t slot,
                            std::uint32_t name, std::uint32_t set_id, std::uint32_t flag);  // 0x422B30
  void apply_body_group(std::uint32_t skater, std::uint32_t group, std::uint32_t set_id,
                        std::uint32_t variant);  // 0x4208A0
  void apply_preview_groups(std::uint32_t skater, std::uint32_t set1, std::uint32_t set4, std::uint32_t set5,
                            std::uint32_t variant);  // 0x422D80

  // Creation (custom_creation.cpp).
  // 0x423800 CustomSkater_Create: a whole custom skater for custom slot s.
  std::uint32_t custom_skater_create(std::uint32_t slot, std::uint32_t definition, std::uint32_t spooled,
                                     std::uint32_t buffer, std::uint32_t manager);
  // 0x4236D0 CustomSkaters_InitAll: every custom character's record.
  void init_all_custom_skaters();
  // 0x423B50 CustomSkaters_FreeAll: 1 when the palettes are freed, 0 while the spooler is busy.
  std::uint32_t free_all_custom_skaters(std::uint32_t count, std::uint32_t table);
  // 0x423BD0 Create_ResetSpool.
  void reset_spool();

  // Definition files (custom_definition.cpp).
  std::uint32_t definition_construct(std::uint32_t definition);  // 0x42F880
  void definition_destruct(std::uint32_t definition);            // 0x42F8D0
  std::uint32_t definition_scalar_delete(std::uint32_t definition, std::uint32_t flags);  // 0x42F8B0
  // 0x42F950 CustomSkater_LoadDefinitionPsx: one relocated copy as "vw2def<n>".
  void load_definition_psx(std::uint32_t definition, std::uint32_t slot, std::uint32_t unused, std::uint32_t number);
  // 0x42FA10 CustomSkaters_LoadAll: a copy and a skater per saved custom slot.
  void load_all_definitions(std::uint32_t definition, std::uint32_t unused);

  // Helpers of the custom model's natives.
  // Names the skater's new region "CUSTOM<n>" over a copy of the definition region's record.
  void name_own_region(std::uint32_t skater, std::uint32_t own);
  // The texture-set manager a build uses: the given one, or a new one.
  std::uint32_t new_texture_manager();
  // A texture-set record by id on the manager (0 when none).
  std::uint32_t find_texture_set(std::uint32_t manager, std::uint32_t id);
  // Stores the region name "<prefix><n>" at the scratch text and in `record` when given.
  std::string region_name(const char* prefix, std::uint32_t number);
  // The resource sub-folder saved at the scratch text, then the skater textures' folder.
  void enter_texture_folder();
  void leave_texture_folder();
  // Collects the checksums of a part name into a cleared scratch list.
  std::uint32_t collect_fresh(std::uint32_t database, std::uint32_t region, std::uint32_t name,
                              std::uint32_t list, std::uint32_t count_word);
  // Asserts the database's definition region and part count; the region record.
  std::uint32_t checked_definition_region(std::uint32_t database);
  // Loads a bitmap into a material by checksum through the bridge.
  void load_skater_bitmap(std::uint32_t checksum, std::uint32_t name);
  // Records the slot's texture name (cut to its 16-byte field).
  void record_name(std::uint32_t skater, std::uint32_t slot, std::uint32_t name);
  // SetPaletteHandle, then ApplyColourPreset and UpdateTextureAnimation as given.
  void refresh_slot(std::uint32_t skater, std::uint32_t slot, std::uint32_t checksum, bool preset,
                    std::uint32_t value);

  // --- The kit's services (object_services.cpp).
  // A zero-filled block from the retail heap ("operator_new" {n}); 0 for none.
  std::uint32_t operator_new(std::uint32_t size);
  // Returns a block of operator_new ("operator_delete" {address}).
  void operator_delete(std::uint32_t address);
  // The guest C string at source, its NUL too, written at destination.
  void copy_string(std::uint32_t destination, std::uint32_t source);
  // `copy_string` into a field of `size` bytes: a longer string is cut to fit.
  void copy_string_into(std::uint32_t destination, std::uint32_t source, std::uint32_t size);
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

  // --- The key configuration screen (key_config_screen.cpp, key_config_loop.cpp).
  // 0x41C2D0 Game_MainLoop: the whole screen; 1 when the player accepted
  // (bindings saved), -1 when the player backed out (bindings reloaded).
  std::uint32_t keyconfig_run();
  // 0x41C4B0 Create_LoadPSH: the KeyConfig window, its sprites, prompts, fonts and rows.
  std::uint32_t keyconfig_construct(std::uint32_t object);
  // 0x41CEB0 KeyConfig_SetRow: one row shown after a step of -1, 0 or +1.
  void keyconfig_set_row(std::uint32_t object, std::uint32_t row, std::uint32_t delta);
  // 0x41D0F0 KeyConfig_Step: the frame's input capture and binding.
  void keyconfig_step(std::uint32_t object);
  // 0x41D4F0 KeyConfig_SetButton: binds a joystick button to a row (-1 clears).
  void keyconfig_set_button(std::uint32_t row, std::uint32_t button);
  // 0x41D580 KeyConfig_Assign: binds a key into a row's column 1 or 2.
  void keyconfig_assign(std::uint32_t row, std::uint32_t column, std::uint32_t key);
  // 0x41D6F0 KeyConfig_Poll: 1 when accept or back ends the screen.
  std::uint32_t keyconfig_poll(std::uint32_t object, std::uint32_t result);
  // 0x41C4A0 KeyConfig_Done
  std::uint32_t keyconfig_done(std::uint32_t object);
  // 0x41D060 KeyConfig_Update: draws the screen.
  void keyconfig_update(std::uint32_t object);
  // 0x41CDC0 KeyConfig_Destruct
  void keyconfig_destruct(std::uint32_t object);
  // 0x41CDA0 KeyConfig_ScalarDelete
  std::uint32_t keyconfig_scalar_delete(std::uint32_t object, std::uint32_t flags);
};

}  // namespace plankrun::runtime::createobj
