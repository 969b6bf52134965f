#pragma once
// ResourceKit: the resource file layer (a resource name to bytes in guest
// memory, from a file through the host's file seams or from a registered PRE
// archive), the PRE archives' creation, loading and lookups, and the fonts'
// loading, parsing and unloading. Its methods, one per replaced retail
// routine, keep every state in the retail globals and reach other retail code
// by retail address.

#include <cstdint>
#include <string>

#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::resourcekit {

class ResourceKit {
 public:
  ResourceKit(flat_memory::RetailMemory& memory, RetailServices& services) : bridge(memory, services) {}

  // --- the file layer
  // FileIO_Init: the folder prefix from the path template, the platform's
  // set-up, the unused flag.
  void file_init();
  // FileIO_AddDirToFileName: prefix + name in the path buffer.
  void add_dir_to_file_name(std::uint32_t name);
  // FileIO_AddSubDirToFileName: prefix + sub-folder + name.
  void add_sub_dir_to_file_name(std::uint32_t name);
  // FileIO_SetSubDir: the current sub-folder (empty, or ending in a backslash).
  void set_sub_dir(std::uint32_t text);
  // FileIO_OpenResource: the resource's size (-1 when the file cannot be
  // opened); an embedded resource when a registered archive holds the name.
  std::uint32_t open_resource(std::uint32_t name);
  // FileIO_LoadResource: copies an embedded resource at once, else arms the
  // staged read and takes its first step.
  void load_resource(std::uint32_t destination);
  // FileIO_SyncResource: steps the armed read to its end.
  void sync_resource();
  // FileIO_Exists: 1 when the file opens, else 0.
  std::uint32_t file_exists(std::uint32_t name);
  // String_FindNoCase: the guest address of the first match, or 0.
  std::uint32_t find_no_case(std::uint32_t text, std::uint32_t pattern);

  // --- PRE archives
  // PRE_CreateManager: a new manager in the global word.
  void create_manager();
  // PRE_InitializeManager: the class and 16 free slots.
  std::uint32_t initialize_manager(std::uint32_t self);
  // PRE_Load: load_into_slot, then the read to its end.
  void load(std::uint32_t self, std::uint32_t file_name, std::uint32_t heap);
  // PRE_LoadIntoSlot: the archive file into the first free slot, read armed.
  void load_into_slot(std::uint32_t self, std::uint32_t file_name, std::uint32_t heap);
  // PRE_Unload: frees the archive of that slot name.
  void unload(std::uint32_t self, std::uint32_t name);
  // PRE_FindEmbeddedResource: the lower-cased name in every registered archive.
  std::uint32_t find_embedded(std::uint32_t self, std::uint32_t name, std::uint32_t size_destination);
  // PRE_FindEntryInBuffer: the name, unchanged, in one archive buffer.
  std::uint32_t find_entry_in_buffer(std::uint32_t buffer, std::uint32_t name, std::uint32_t size_destination);
  // The entry search of one archive buffer: the data address (its size
  // written to size_destination) or 0.
  std::uint32_t find_entry_text(std::uint32_t buffer, const std::string& name, std::uint32_t size_destination);

  // --- fonts
  // Font_Load: the font file read, the font built from it; the font or 0.
  std::uint32_t font_load(std::uint32_t file_name);
  // Font_Create: a font object in the first free font slot.
  std::uint32_t font_create(std::uint32_t data, std::uint32_t name);
  // Font_Parse: the font object's fields, palette row and glyphs.
  std::uint32_t font_parse(std::uint32_t self, std::uint32_t data);
  // Font_Find: the font object of the slot of that name (0 when none).
  std::uint32_t font_find(std::uint32_t name);
  // Font_Unload: frees the font of that slot name.
  void font_unload(std::uint32_t name);
  // The first slot 0..7 with that name, or 8.
  std::uint32_t font_slot_of(std::uint32_t name);

  // --- texture records
  // A zeroed 44-byte texture record at the end of the texture list.
  std::uint32_t alloc_record();  // 0x4D9880 D3DTex_AllocRecord

  pcplatform::PcKit bridge;

 private:
  std::uint32_t word(std::uint32_t address) const;
  void set_word(std::uint32_t address, std::uint32_t value);
  std::uint8_t byte(std::uint32_t address) const;
  std::string text(std::uint32_t address) const;
  // The path buffer from the prefix on: `rest`, cut to the buffer with its NUL.
  void put_path(const std::string& rest);
  // One glyph image for `pixels` with the font's CLUT (its flags set), or 0.
  std::uint32_t glyph_image(std::uint32_t self, std::uint32_t pixels, std::uint32_t width, std::uint32_t height,
                            std::uint32_t palette);
};

}  // namespace plankrun::runtime::resourcekit
