#pragma once
// Test scripts: line-based scripts that set up guest memory, call retail
// addresses through a backend, advance the game's timer and write the values,
// memory, records and surfaces they ask for into an output text of labelled
// lines.

#include <cstdint>
#include <string_view>

#include "spike/guest_arena.h"

extern "C" {

// The operations a script reaches the game through; owned by the caller.
struct PnOracleBackend {
  void* context;  // passed back to every operation
  // Calls a retail address with a convention code (0 "c", 1 "t", 2 "s").
  std::uint32_t (*call)(void* context, std::uint32_t address, std::uint32_t convention,
                        const std::uint32_t* words, std::uint32_t count);
  // Reads a surface's size, bytes per pixel and pixels; true when it was read.
  bool (*surface)(void* context, std::uint32_t surface, std::uint32_t* width, std::uint32_t* height,
                  std::uint32_t* bytes_per_pixel, std::uint8_t* pixels, std::uint32_t capacity);
  // Advances the game's timer; may be null (no timer).
  void (*tick)(void* context);
};

// Runs the script at `script_path` against the game process's arena and
// writes the output text to `output_path`. 0 when every line ran, the number
// of the first failing line otherwise, 0xFFFFFFFF when the run's memory cannot
// be allocated or the script cannot be read (no output is written then).
std::uint32_t pn_oracle_run(const char* script_path, const char* output_path, const PnOracleBackend* backend);

}  // extern "C"

namespace plankrun::spike::oracle {

inline constexpr std::uint32_t kRunFailed = 0xFFFFFFFF;

// pn_oracle_run over the given arena.
std::uint32_t run_script(const char* script_path, const char* output_path, const PnOracleBackend& backend,
                         GuestArena& arena);

// The same for a script held in memory; kRunFailed only when the run's memory
// cannot be allocated.
std::uint32_t run_script_text(std::string_view script, const char* output_path, const PnOracleBackend& backend,
                              GuestArena& arena);

}  // namespace plankrun::spike::oracle
