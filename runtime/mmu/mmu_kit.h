#pragma once
// MmuKit: the console memory-card saves (career, replay and park) kept as PC
// files, with their card headers and generated names. Its methods, one per
// replaced retail routine, work on guest memory through the bridge and reach
// other retail code by retail address.

#include <cstdint>
#include <string>
#include <utility>

#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::mmu {

class MmuKit {
 public:
  MmuKit(flat_memory::RetailMemory& memory, RetailServices& services)
      : bridge(memory, services), second_bridge(memory, services) {}

  // The card's start-up and shut-down (card_startup.cpp).
  void init();      // 0x47A060 MMU_Init
  void shutdown();  // 0x47A080 Mmu_Shutdown

  // Service calls (card_services.cpp). Without a live host each fills its
  // guest record from the queued results of its own name.
  std::uint32_t card_get_state(std::uint32_t slot, std::uint32_t state_out, std::uint32_t busy_out);
  std::uint32_t crt_stat(std::uint32_t path, std::uint32_t record);
  std::uint32_t crt_findfirst(std::uint32_t pattern, std::uint32_t record);
  std::uint32_t crt_findnext(std::uint32_t handle, std::uint32_t record);
  void crt_findclose(std::uint32_t handle);
  std::uint32_t backend_read(std::uint32_t handle, std::uint32_t buffer, std::uint32_t length);
  std::uint32_t backend_write(std::uint32_t handle, std::uint32_t buffer, std::uint32_t length);

  // The card file layer (card_files.cpp).
  std::uint32_t scan_directory(std::uint32_t ignored, std::uint32_t pattern, std::uint32_t records,
                               std::uint32_t count_out, std::uint32_t first, std::uint32_t maximum);  // 0x4E8D40
  std::uint32_t create_file(std::uint32_t ignored, std::uint32_t name);                   // 0x4E8F00
  std::uint32_t remove_file(std::uint32_t ignored, std::uint32_t name);                   // 0x4E8F20
  std::uint32_t open_file(std::uint32_t ignored, std::uint32_t name, std::uint32_t mode);  // 0x4E8F40
  void close_file();                                                                       // 0x4E8F70
  std::uint32_t read_open_file(std::uint32_t buffer, std::uint32_t offset, std::uint32_t length);   // 0x4E8F90
  std::uint32_t write_open_file(std::uint32_t buffer, std::uint32_t offset, std::uint32_t length);  // 0x4E9000
  std::uint32_t read_file(std::uint32_t ignored, std::uint32_t name, std::uint32_t buffer, std::uint32_t offset,
                          std::uint32_t length);  // 0x4E9070
  std::uint32_t write_file(std::uint32_t ignored, std::uint32_t name, std::uint32_t buffer, std::uint32_t offset,
                           std::uint32_t length);  // 0x4E90D0
  std::uint32_t refresh_card_state();              // 0x47A090
  std::uint32_t card_ready(std::uint32_t manager);  // 0x475640

  // The directory and its queries (card_directory.cpp).
  std::uint32_t scan_save_files(std::uint32_t manager, std::uint32_t filter);  // 0x474D70
  std::uint32_t file_record(std::uint32_t manager, std::uint32_t index);       // 0x474250
  std::uint32_t display_name(std::uint32_t manager, std::uint32_t index);      // 0x4742E0
  void describe_file(std::uint32_t manager, std::uint32_t index, std::uint32_t text_out,
                     std::uint32_t blocks_out);                                   // 0x474AE0
  std::uint32_t file_type(std::uint32_t manager, std::uint32_t index);           // 0x474A50
  std::uint32_t count_of_type(std::uint32_t manager, std::uint32_t type);        // 0x4741F0
  std::uint32_t find_file(std::uint32_t manager, std::uint32_t name);            // 0x4746D0
  std::uint32_t file_exists(std::uint32_t manager, std::uint32_t name);          // 0x4745D0
  std::uint32_t name_taken(std::uint32_t manager, std::uint32_t name);           // 0x474380
  std::uint32_t name_taken_by_other(std::uint32_t manager, std::uint32_t name, std::uint32_t own);  // 0x4744A0
  std::uint32_t newest_file(std::uint32_t manager);                              // 0x473F30
  std::uint32_t delete_save_file(std::uint32_t manager, std::uint32_t index);    // 0x475660

  // Texts and the save-name scheme (save_names.cpp).
  void type_label(std::uint32_t destination, std::uint32_t type);  // 0x47B8E0
  void build_save_filename(std::uint32_t manager, std::uint32_t destination, std::uint32_t type,
                           std::uint32_t source);                       // 0x4747D0
  void make_file_token(std::uint32_t source, std::uint32_t destination);  // 0x474950
  void encode_code(std::uint32_t destination, std::uint32_t value);       // 0x474100
  std::uint32_t file_code(std::uint32_t manager, std::uint32_t index);    // 0x474010
  void copy_string(std::uint32_t source, std::uint32_t destination);      // 0x47B9D0, 0x47BA00
  void copy_park_name(std::uint32_t destination);                         // 0x47B850

  // The save file: header, buffers, save and load (save_file.cpp).
  void build_save_header(std::uint32_t header, std::uint32_t blocks, std::uint32_t frames, std::uint32_t frame1,
                         std::uint32_t frame2, std::uint32_t frame3, std::uint32_t palette);  // 0x475700
  void add_save_buffer(std::uint32_t manager, std::uint32_t address, std::uint32_t size);     // 0x475840
  void register_save_buffer(std::uint32_t screen, std::uint32_t address, std::uint32_t size);  // 0x47A030
  std::uint32_t save_file(std::uint32_t manager, std::uint32_t name, std::uint32_t index,
                          std::uint32_t type);                                                  // 0x4758E0
  std::uint32_t load_file(std::uint32_t manager, std::uint32_t index, std::uint32_t type);     // 0x476200
  void clear_loaded_flag();                                                                     // 0x47B8D0

  // The card manager and the set-ups (card_manager.cpp).
  void construct_card_state(std::uint32_t manager);                         // 0x473E50
  std::uint32_t scalar_delete(std::uint32_t manager, std::uint32_t flags);  // 0x473EE0
  void reset_vtable(std::uint32_t manager);                                 // 0x473F10
  std::uint32_t file_count(std::uint32_t manager);                          // 0x4741D0
  std::uint32_t free_blocks(std::uint32_t manager);                         // 0x474D50
  std::uint32_t card_state(std::uint32_t manager);                          // 0x475620
  void map_card_result(std::uint32_t manager, std::uint32_t result_out);    // 0x475480
  std::uint32_t validate_action_type(std::uint32_t type, std::uint32_t flag);  // 0x473D20
  // A new in-game memory-card screen (its card manager at +504), or 0.
  std::uint32_t create_manager(std::uint32_t type, std::uint32_t option, std::uint32_t saving);
  void setup_career_save(std::uint32_t cancel, std::uint32_t completion, std::uint32_t option);  // 0x47A0B0
  void setup_replay_save(std::uint32_t cancel, std::uint32_t completion, std::uint32_t kind,
                         std::uint32_t option);                                                   // 0x47A220
  void setup_park_save(std::uint32_t buffer, std::uint32_t size, std::uint32_t option, std::uint32_t flag);  // 0x47A480
  void setup_career_load(std::uint32_t option, std::uint32_t apply, std::uint32_t keep_name);  // 0x47A6C0
  void setup_replay_load(std::uint32_t option);                                               // 0x47A8A0
  void setup_park_load(std::uint32_t buffer, std::uint32_t size);                             // 0x47AA50

  // The in-game memory-card screen as its owner runs it (card_screen.cpp).
  std::uint32_t screen_exists();                      // 0x47AC40
  std::uint32_t screen_result(std::uint32_t screen);  // 0x479F90
  std::uint32_t update_screen();                      // 0x47AC60
  void draw_screen();                                 // 0x47ACE0
  std::uint32_t flag_8(std::uint32_t screen);         // 0x479F20
  std::uint32_t flag_4(std::uint32_t screen);         // 0x479F40
  std::uint32_t screen_flag_8();                      // 0x47AD50
  std::uint32_t screen_flag_4();                      // 0x47ADB0
  std::uint32_t finalize_screen(std::uint32_t result);  // 0x47AE10

  // Replay files, plain and through the card (replay_files.cpp).
  void replay_save_buffers(std::uint32_t name);                                                  // 0x47B1A0
  std::uint32_t replay_load_header(std::uint32_t name);                                          // 0x47B2D0
  void replay_load_buffers(std::uint32_t stream0, std::uint32_t stream1, std::uint32_t name);    // 0x47B6E0
  std::uint32_t replay_load_stream(std::uint32_t stream0, std::uint32_t stream1, std::uint32_t name);  // 0x47B400
  void copy_loaded_file_name(std::uint32_t destination);                                         // 0x47B7D0

  // Byte-wise unsigned comparison of two guest texts: -1, 0 or 1.
  std::int32_t compare_strings(std::uint32_t a, std::uint32_t b);
  // Copies at most n bytes, zero-filling after the source's NUL.
  void strncpy_zero(std::uint32_t destination, std::uint32_t source, std::uint32_t n);
  // Reports the assertion unless 0 <= index < the manager's file count.
  void assert_index(std::uint32_t manager, std::uint32_t index, std::uint32_t text);

  pcplatform::PcKit bridge;
  pcplatform::PcKit second_bridge;

 private:
  // The text at the guest address, NUL not included.
  std::string guest_text(std::uint32_t address, std::uint64_t limit = 1024) const;
  // Writes the text with its NUL, cut to `limit` bytes before the NUL.
  void put_text(std::uint32_t address, const std::string& text, std::size_t limit);
  // True when the label of the type begins the name, letters compared without case.
  bool name_has_label(std::uint32_t name, std::uint32_t type);
  // Writes the open file from `buffer` or reads it into `buffer`: the shared
  // part of read_open_file and write_open_file.
  std::uint32_t transfer_open_file(bool write, std::uint32_t buffer, std::uint32_t offset, std::uint32_t length);
  // read_file and write_file: open, transfer, close.
  std::uint32_t transfer_file(bool write, std::uint32_t name, std::uint32_t buffer, std::uint32_t offset,
                              std::uint32_t length);
  // Fills `bytes` bytes at the address from the queued results of `service`
  // (scripted runs only), one word per 4 bytes.
  void fill_scripted(const std::string& service, std::uint32_t address, std::uint32_t bytes);
  // The name with '~' before its last component: where a save is written
  // first, to be moved over the final name once it is whole.
  static std::string temporary_of(const std::string& name);
  // Writes the header and the registered buffers of a save to the file.
  bool write_save(std::uint32_t manager, std::uint32_t file, std::uint32_t type, std::uint32_t name);
  // The plain replay file's streams written through the open seam: true when
  // every byte went out.
  bool write_replay_streams(std::uint32_t file, std::uint32_t stream0, std::uint32_t stream1);
  // A resource file loaded whole into a fresh retail heap block: its block
  // (0 when none could be had) and its size.
  std::pair<std::uint32_t, std::int32_t> load_resource(std::uint32_t name);

  // The set-ups' shared steps: the screen (its word checked and set), the
  // registration with its manager, a park's size in whole sectors, and a
  // receive buffer from the retail heap.
  std::uint32_t make_screen(std::uint32_t type, std::uint32_t option, std::uint32_t saving);
  void register_with_screen(std::uint32_t screen, std::uint32_t address, std::uint32_t size);
  std::uint32_t park_bytes(std::uint32_t blocks, std::uint32_t size);
  std::uint32_t receive_buffer(std::uint32_t word, std::uint32_t size);

  // A loaded replay header's players, characters, custom skaters and level
  // are ones this game has.
  bool replay_header_playable(std::uint32_t header);
  // Copies a loaded replay header into the replay state, with its log lines.
  void apply_replay_header(std::uint32_t header);

  std::uint32_t last_read_ = 0;  // the bytes the last open-file read delivered
};

}  // namespace plankrun::runtime::mmu
