#include "kitdll/seams/fixed_seams.h"

#include "kitdll/seams/fixed_seam_handlers.h"
#include "kitdll/seams/host_links.h"
#include "kitdll/seams/seam_callback.h"
#include "runtime/bridge/faults.h"

namespace plankrun::kitdll {

namespace {

constexpr std::uint32_t kInitialControlWord = 0x9001F;
constexpr std::uint32_t kPrecisionMask = 0x30000;

std::uint32_t g_control_word = kInitialControlWord;

}  // namespace

namespace seams {
namespace {

// Words: (array, element size, count, constructor). Each element's address
// goes to the retail constructor, first to last.
std::uint32_t crt_vector_construct(const SeamWords& words, const std::string&) {
  if (words.size() < 4 || words[3] == 0) return 0;
  for (std::uint32_t i = 0; i < words[2]; ++i) seam_call(words[3], {words[0] + i * words[1]});
  return 0;
}

// Words: (new value, mask). Without both it only reports the word.
std::uint32_t crt_controlfp(const SeamWords& words, const std::string&) {
  if (words.size() >= 2) g_control_word ^= (g_control_word ^ words[0]) & words[1];
  return g_control_word;
}

std::uint32_t crt_clock(const SeamWords&, const std::string&) {
  return static_cast<std::uint32_t>(linked(host_links().clock_micros, "clock", "frame clock")() / 1000);
}

std::uint32_t game_frame_tick(const SeamWords&, const std::string&) {
  return linked(host_links().frame_tick, "Game_FrameTick", "frame clock")();
}

std::uint32_t read_controllers(const SeamWords&, const std::string&) {
  return linked(host_links().poll_controllers, "PCInput_Poll", "platform input")();
}

// Words: (x, y).
std::uint32_t set_cursor_pos(const SeamWords& words, const std::string&) {
  if (words.size() >= 2) {
    linked(host_links().set_cursor, "PCInput_SetCursorPos", "platform input")(static_cast<std::int32_t>(words[0]),
                                                                             static_cast<std::int32_t>(words[1]));
  }
  return 0;
}

// Words: (keyboard object, key list).
std::uint32_t keyboard_key_is_down(const SeamWords& words, const std::string&) {
  if (words.size() < 2) return 0;
  return linked(host_links().key_is_down, "SDXKeyboard_KeyIsDown", "platform input")(words[0], words[1]);
}

constexpr SeamRow kSeams[] = {
    {0x4CF850, printf_log},            // printf_log
    {0x4CFB60, log_text},              // Debug_ReportError
    {0x4F7CE0, game_frame_tick},       // Game_FrameTick
    {0x489CC0, read_controllers},      // jump to PCInput_Poll
    {0x4E4A90, read_controllers},      // PCInput_Poll
    {0x4E4C10, set_cursor_pos},        // PCInput_SetCursorPos
    {0x4EC6B0, keyboard_key_is_down},  // SDXKeyboard_KeyIsDown
    {0x5002A1, crt_sprintf},           // CRT_sprintf
    {0x500132, crt_vsnprintf},         // CRT_vsnprintf
    {0x5002FE, crt_new},               // CRT_operator_new
    {0x5002F3, crt_free},              // operator delete
    {0x500400, crt_vector_construct},  // vector constructor iterator
    {0x5015A6, crt_controlfp},         // _controlfp
    {0x501B6C, crt_free},              // CRT_free
    {0x501BB4, crt_new},               // CRT_malloc
    {0x502CCB, crt_clock},             // clock
};
static_assert(std::size(kSeams) == 16);

}  // namespace
}  // namespace seams

std::span<const SeamRow> fixed_seams() { return seams::kSeams; }

bool has_fixed_seam(std::uint32_t address) { return find_seam_row(seams::kSeams, address) != nullptr; }

bool call_fixed_seam(std::uint32_t address, const SeamWords& words, const std::string& text, std::uint32_t& result) {
  return call_seam_row(seams::kSeams, address, words, text, result);
}

std::uint32_t standalone_control_word() { return g_control_word; }

std::uint32_t standalone_precision() {
  switch (g_control_word & kPrecisionMask) {
    case 0x20000:
      return 0;
    case 0x10000:
      return 2;
    default:
      return 3;
  }
}

}  // namespace plankrun::kitdll
