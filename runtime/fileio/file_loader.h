#pragma once
// FileLoader: the staged file reads (one step at a time, the one-call open
// and load, the close without a step), the font object's construction,
// deletion and test screen, and the screen fades. Its methods, one per
// replaced retail routine, keep every state in the retail globals and reach
// other retail code by retail address.

#include <cstdint>

#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::fileio {

class FileLoader {
 public:
  FileLoader(flat_memory::RetailMemory& memory, RetailServices& services) : bridge(memory, services) {}

  // --- staged loads
  // FileIO_Continue: one step of the armed read (read, then close).
  void file_continue();
  // FileIO_OpenLoad: a resource of 1 to 1,999,999 bytes opened, read whole
  // into a new block of the heap and trimmed; the block, or 0.
  std::uint32_t open_load(std::uint32_t name, std::uint32_t heap);
  // FileIO_FinishRead: closes the read's file without a step.
  void finish_read();

  // --- font objects
  // Font_Construct: the class word and no palette row.
  std::uint32_t font_construct(std::uint32_t self);
  // Font_ScalarDelete: the base class word, the object freed when bit 0 of flags is set.
  std::uint32_t font_scalar_delete(std::uint32_t self, std::uint32_t flags);
  // FontTest_Loop: a text drawn on a blue screen until the host asks to quit.
  void font_test_loop();

  // --- screen fades
  void fade_reset();
  // Fade_IsIdle: 1 when no darkening frames are left.
  std::uint32_t fade_idle();
  // Fade_Start: a colour added to the picture, dying away over the frames.
  void fade_start(std::uint32_t red, std::uint32_t green, std::uint32_t blue, std::uint32_t frames,
                  std::uint32_t priority, std::uint32_t entry);
  // Fade_StartFlash: a grey subtracted, growing to black over the frames.
  void fade_start_flash(std::int32_t frames, std::uint32_t entry);
  // Fade_Update: one frame's step.
  void fade_update();
  // Fade_Draw: the rectangle and its draw mode linked into the ordering table.
  void fade_draw();

  pcplatform::PcKit bridge;

 private:
  std::uint32_t word(std::uint32_t address) const;
  void set_word(std::uint32_t address, std::uint32_t value);
  // The open file's handle, sign-extended from its 16 bits.
  std::uint32_t handle() const;
  // Closes the read's file (reporting a failed close) and ends the read.
  void close_read();
  // Leaves a resource that FileIO_OpenLoad will not read: closes its file.
  void abandon_open();
};

}  // namespace plankrun::runtime::fileio
