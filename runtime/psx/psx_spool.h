#pragma once
// PsxSpool: loading and spooling of the game's PSX files (level environments,
// skater models, animation sets) into the 20 spool regions, their scene
// materials, the part manifests and the background resource spooler. Its
// methods, one per replaced retail routine, work on guest memory through the
// bridge and reach other retail code by retail address; all its state lives
// in guest memory (psx_layout.h) but the parse observer.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "runtime/pcplatform/pc_kit.h"
#include "runtime/psx/psx_file.h"

namespace plankrun::runtime::psx {

// A region index that names no region.
inline constexpr std::uint32_t kNoRegion = 0xFFFFFFFF;

class PsxSpool {
 public:
  PsxSpool(flat_memory::RetailMemory& memory, RetailServices& services) : bridge(memory, services) {}
  ~PsxSpool() { environment_observer = nullptr; }
  PsxSpool(const PsxSpool&) = delete;
  PsxSpool& operator=(const PsxSpool&) = delete;

  // --- Names and files (names.cpp) ---
  // Loads the file named by the host text whole into a new block of retail
  // heap 1; the block's guest address, 0 when the load fails.
  std::uint32_t open_load_text(const std::string& name);
  // Guest names compared without regard to letter case; a limit of 0 or
  // 0xFFFFFFFF compares up to the NUL.
  bool names_equal(std::uint32_t a, std::uint32_t b, std::uint32_t limit);
  // The file's block size (Mem_GetBlockSize by retail address) and the view
  // bounded by it, for the routine named.
  PsxFile file_view(std::uint32_t base, const char* routine);
  // PSX_FindTrailingTables: the guest address of the file's first trailing table.
  std::uint32_t trailing_tables(std::uint32_t base);

  // --- Regions and environments (regions.cpp, environments.cpp) ---
  void init();
  std::int32_t find_free_slot();
  std::int32_t init_free_slot();
  std::int32_t find_region_by_name(std::uint32_t name);
  void clear_named_region(std::uint32_t name);
  void clear_region(std::int32_t region, std::uint32_t flush, std::uint32_t materials_only);
  void clear_all_psxs();
  void clear_environment_regions();
  void clear_unused_regions();
  std::int32_t env_index(std::int32_t region);
  void attach_environment(std::int32_t region);
  void detach_environment(std::uint32_t slot);
  void save_region_image(std::int32_t region);
  void restore_region_image(std::int32_t region);
  // The host routine: the service "parse_environment" (the file parse), then
  // the observer.
  void parse_environment(std::uint32_t region);
  // Frees the unused materials and clears the palette source lookup.
  void flush_materials();

  // --- Scene materials (materials.cpp, texture_references.cpp) ---
  std::uint32_t alloc_material(std::uint32_t checksum);
  std::uint32_t find_material(std::uint32_t checksum);
  void unlink_material(std::uint32_t material);
  void material_iter_begin();
  std::uint32_t material_iter_next();
  void free_unused_materials();
  // The guest address of every scene material, from the bucket chains
  // (`routine` names the caller in a chain that loops).
  std::unordered_set<std::uint32_t> scene_materials(std::string_view routine);
  // The scene materials of a parsed file's texture table (its count word at
  // file offset `textures`): the table's words that are scene materials. The
  // parse made every word one; a word it did not make (a table the parse
  // never saw, or a word a later write into the file changed) is left out.
  std::unordered_set<std::uint32_t> file_materials(const PsxFile& file, std::uint64_t textures);
  // The file offset of a parsed region's texture table, behind `models`
  // model checksums in the region's trailing tables.
  std::uint64_t region_textures(std::uint32_t record, const PsxFile& file, std::uint32_t models);
  // Stops the file over a material word it holds that is none of the scene
  // materials its parse made: "<what> 0x<word> is not a scene material".
  [[noreturn]] static void refuse_material(const PsxFile& file, std::uint32_t word, const std::string& what);
  void decrement_material_usage(std::int32_t region);
  void load_texture_references(std::int32_t region, std::uint32_t flags);
  void clear_texture_references(std::int32_t region);
  // load_texture_references over the file's bounded view (the parse's own).
  void set_up_texture_references(std::uint32_t region, std::uint32_t flags, PsxFile& file);
  // The trailing tables of a parsed region's file.
  TrailingTables region_tables(std::uint32_t region, const PsxFile& file);

  // --- Material choice for skater models (material_choice.cpp) ---
  void collect_model_materials(std::uint32_t record, std::uint32_t model, std::uint32_t out, std::uint32_t count);
  std::uint32_t score_material_palette_usage(std::uint32_t checksum);
  std::uint32_t select_material_for_model(std::uint32_t object);

  // --- Part manifests (part_manifest.cpp) ---
  std::uint32_t load_part_manifest(std::uint32_t name, std::uint32_t values, std::uint32_t names,
                                   std::uint32_t count, std::uint32_t maximum);
  std::uint32_t parse_parts_manifest(std::uint32_t buffer, std::uint32_t name, std::uint32_t values,
                                     std::uint32_t names, std::uint32_t count, std::uint32_t maximum);

  // --- Models and animations (models.cpp, animations.cpp) ---
  std::int32_t load_model_file(std::uint32_t name, std::uint32_t player);
  std::int32_t load_animation_resource(std::uint32_t name, std::uint32_t skater);
  void build_animation_tables(std::int32_t region, std::uint32_t lists);
  void strip_anim(std::int32_t region);
  void relocate_definition_pointers(std::uint32_t base, std::uint32_t slot);
  std::uint32_t player_model_slot(std::uint32_t player, std::uint32_t character);
  std::uint32_t model_pointer(std::uint32_t object);
  std::uint32_t model_name_checksum(std::uint32_t object);
  std::uint32_t find_model_index(std::uint32_t checksum, std::uint32_t region);

  // --- The resource spooler (spooler.cpp) ---
  std::int32_t queue_resource(std::uint32_t name, std::uint32_t load_type, std::uint32_t texture_refs,
                              std::uint32_t heap);
  void queue_copy_name(std::uint32_t name, std::uint32_t suffix);
  std::uint32_t spooler();
  std::uint32_t busy();
  void drain_spooler();

  // --- Named resource tags (named_resources.cpp) ---
  void parse_named_resource_tag(std::uint32_t file, std::uint32_t tag);
  // The same, over the file's bounded view (the parse's own).
  void register_named_resource_tag(const PsxFile& file, std::uint32_t tag);
  std::uint32_t find_named_resource(std::uint32_t name);

  pcplatform::PcKit bridge;
  // Told the region index after each environment parse; empty when built.
  std::function<void(std::uint32_t region)> environment_observer;

 private:
  // The services "alloc" (size, heap, 1, 0) and "mem_delete".
  std::uint32_t alloc(std::uint32_t size, std::uint32_t heap);
  void mem_delete(std::uint32_t block);
  void assert_failed(std::uint32_t text) { bridge.services.assert_failed(text); }
  // The distinct material checksums of the model's textured faces, appended
  // to `list` (at most 32; one report for each further one).
  void collect_checksums(std::uint32_t record, std::uint32_t model, std::vector<std::uint32_t>& list);
  // Detaches the environment of `slot` whose first item is `first`.
  void detach_items(std::uint32_t slot, std::uint32_t first);
  // Writes a name into the region's 9-byte name field, cut to 8 characters.
  void set_region_name(std::uint32_t region, const std::string& name);
};

// The material words a parsed file may be followed through: those its parse
// made, the scene materials of its texture table. They are read at the first
// word asked about, so a file that asks about none makes only the calls it
// made before.
class LinkedMaterials {
 public:
  LinkedMaterials(PsxSpool& spool, const PsxFile& file, std::uint64_t textures)
      : spool_(spool), file_(file), textures_(textures) {}

  // Stops the file unless its parse made `word`; `what()` names the word for
  // the error ("<what> 0x<word> is not a scene material").
  template <class What>
  void require(std::uint32_t word, What&& what) {
    if (!words_) words_ = spool_.file_materials(file_, textures_);
    if (!words_->contains(word)) PsxSpool::refuse_material(file_, word, what());
  }

 private:
  PsxSpool& spool_;
  const PsxFile& file_;
  std::uint64_t textures_;
  std::optional<std::unordered_set<std::uint32_t>> words_;
};

}  // namespace plankrun::runtime::psx
