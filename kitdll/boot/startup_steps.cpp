// The start-up steps that the retail WinMain performs before the game's main
// program, replayed in their retail order.

#include <algorithm>
#include <cstdio>
#include <string>

#include "kitdll/arena/guest_access.h"
#include "kitdll/arena/guest_arena.h"
#include "kitdll/boot/boot_memory.h"
#include "kitdll/boot/device_setup.h"
#include "kitdll/boot/standalone_boot.h"
#include "kitdll/seams/host_links.h"
#include "runtime/bridge/faults.h"

namespace plankrun::kitdll::boot {

namespace {

// Guest globals of the start-up.
constexpr std::uint32_t kCommandLine = 0x29D8370;
// Cleared in step 5 and read again in step 12 as the argument of kSoundStart.
constexpr std::uint32_t kSoundStartWord = 0x29D8374;
constexpr std::uint32_t kStartPath = 0x29D8378;  // 256 bytes, up to the mode list
// Also the limit that guest_string passes for each of the three texts it reads.
constexpr std::uint32_t kStartPathSize = 0x100;
constexpr std::uint32_t kModeList = 0x29D8478;   // 1985 words cleared
// 1985 words are 0x1F04 bytes, so the clear ends at 0x29DA37C, short of kScreenWidth at 0x29DA394.
// A screen size set earlier therefore survives to the test in step 6.
constexpr std::uint32_t kModeListWords = 1985;
constexpr std::uint32_t kScreenWidth = 0x29DA394;
constexpr std::uint32_t kScreenHeight = 0x29DA398;
constexpr std::uint32_t kCurrentFolder = 0x6A71BC;
constexpr std::uint32_t kPathTail = 0x540C34;    // retail texts appended to the folder
constexpr std::uint32_t kPathName = 0x55C344;
constexpr std::uint32_t kImageBase = 0x400000;

// The input objects the static initializers built.
constexpr std::uint32_t kKeyboard = 0x6A43E0;
constexpr std::uint32_t kMouse = 0x6A3F20;
constexpr std::uint32_t kStream = 0x6A4500;

// Retail functions and seams called by address.
constexpr std::uint32_t kWinMainNothing = 0x4F7D80;
constexpr std::uint32_t kPcInit = 0x4E73F0;
constexpr std::uint32_t kLoadOptions = 0x4F6B90;
constexpr std::uint32_t kSaveOptions = 0x4F6C60;
constexpr std::uint32_t kFrameTick = 0x4F7CE0;
constexpr std::uint32_t kResetControllerDefaults = 0x413F30;
constexpr std::uint32_t kResetBindings = 0x4E3E80;
constexpr std::uint32_t kLoadBindings = 0x4E4D10;
constexpr std::uint32_t kMouseSetBounds = 0x4EC930;
constexpr std::uint32_t kSoundStart = 0x4F27C0;
constexpr std::uint32_t kClearBuffers = 0x4D0EC0;
constexpr std::uint32_t kModelStartup = 0x4D2DA0;
constexpr std::uint32_t kInitPolyBuffer = 0x4D7430;
constexpr std::uint32_t kAtExit = 0x500260;
constexpr std::uint32_t kTimerShutdown = 0x4DAB80;
constexpr std::uint32_t kNetReset = 0x4DD890;
constexpr std::uint32_t kSetControlMode = 0x4E3F80;
constexpr std::uint32_t kControlWord = 0x5015A6;
constexpr std::uint32_t kMain = 0x46A770;

// Copies a guest text into a host string. Unreadable memory becomes a MemoryFault that names the
// address, so make_start_path stops before it has stored part of a path.
std::string guest_string(std::uint32_t address) {
  const auto text = arena::read_text(address, kStartPathSize);
  if (!text) {
    char message[80];
    std::snprintf(message, sizeof message, "boot: the text at %08x is not readable guest memory", address);
    throw runtime::MemoryFault(message);
  }
  return *text;
}

// Step 1: the empty command line in a 16-byte guest heap block.
void make_command_line() {
  // The block stays with the guest, since its address goes into kCommandLine. Only the first byte
  // is written, which is enough for an empty text.
  const std::uint32_t line = arena::heap_allocate(16);
  if (line == 0) throw runtime::MemoryFault("boot: no room for the command line");
  w8(line, 0);
  w32(kCommandLine, line);
}

// Step 4: the current folder with two retail texts appended, cut to the
// buffer (which the retail code did not bound) and always terminated.
void make_start_path() {
  std::string path = guest_string(kCurrentFolder) + guest_string(kPathTail) + guest_string(kPathName);
  // A joined path of 300 characters is cut to 255, which leaves the last of the 256 bytes for the
  // terminator. The min keeps a shorter path at its own length, where a plain resize would pad it
  // with zeros.
  path.resize(std::min<std::size_t>(path.size(), kStartPathSize - 1));
  // The extra byte is the terminator that c_str supplies. With at most 255 characters before it,
  // the store ends at or before kModeList.
  arena::store(kStartPath, path.c_str(), path.size() + 1);
}

void run_options_hook(void (*hook)(), const char* name) { linked(hook, name, "host options record")(); }

}  // namespace

// The order matters because later steps read or overwrite what earlier ones wrote. The static
// initializers must already have run, as steps 10 and 11 change the keyboard and mouse records
// those constructors filled.
std::uint32_t run_startup_steps() {
  make_command_line();
  call(kWinMainNothing, {g32(kCommandLine), kImageBase});                     // 2
  call(kPcInit);                                                              // 3
  make_start_path();                                                          // 4
  w32(kSoundStartWord, 0);                                                    // 5
  fill_words(kModeList, kModeListWords, 0);
  // The host is asked for a size only when both words are 0; if either one is set, both are kept
  // as they are.
  if (g32(kScreenWidth) == 0 && g32(kScreenHeight) == 0) {                    // 6
    std::int32_t width = 0, height = 0;
    linked(host_links().display_size, "boot", "host options record")(width, height);
    w32(kScreenHeight, static_cast<std::uint32_t>(height));
    w32(kScreenWidth, static_cast<std::uint32_t>(width));
  }
  call(kLoadOptions);                                                         // 7
  call(kSaveOptions);
  // The hook runs after the load and the save, so whatever it changes comes too late for that
  // save.
  run_options_hook(host_links().options_after_load, "boot: options_after_load");
  call(kFrameTick);

  w32(0x6A052C, 1);                                                           // 8
  w32(0x6A0530, 0);
  w32(0x6A053C, 1);
  w32(0x6A0540, 1);
  w32(0x6A0534, 0x100);
  w32(0x6A0538, 0x100);

  // Both resets come before the bindings are loaded, so they cannot overwrite what the load
  // stores.
  call(kResetControllerDefaults, {0});                                        // 9
  call(kResetControllerDefaults, {1});
  call(kResetBindings);
  call(kLoadBindings);

  // The stream gets the addresses of the keyboard and the mouse, and both get the stream's address
  // in return. 0x6A44E4 and 0x6A44EC are kKeyboard + 0x104 and kKeyboard + 0x10C;
  // construct_keyboard cleared the second, so this must come after it.
  w32(kStream + 0x8, kKeyboard);                                              // 10
  w32(kStream + 0xC, kMouse);
  w32(kStream + 0x10, kImageBase);
  w32(0x6A44E4, kStream);
  w8(0x6A44EC, 1);
  w32(kMouse + 0x24, kStream);

  // Replaces the 640 by 480 bounds that construct_mouse set, and the next line lowers the word at
  // +0xC from 0x100 to 0x80.
  call(kMouseSetBounds, {kMouse, 0, 0, 608, 448});                            // 11
  w32(kMouse + 0xC, 0x80);
  run_options_hook(host_links().options_after_input, "boot: options_after_input");

  // The word is read again here, so a value stored by a step since the clear in step 5 is passed
  // on.
  call(kSoundStart, {g32(kSoundStartWord)});                                  // 12

  call(kFrameTick);                                                           // 13
  call(kClearBuffers);
  call(kModelStartup);

  for (std::uint32_t word : {0x54CA38u, 0x54CA34u, 0x54CA30u, 0x29D68ACu, 0x29D68B0u}) w32(word, 0);  // 14
  set_up_texture_record();                                                    // 14, 15

  call(kInitPolyBuffer);                                                      // 16
  // Seven words, 0x549DA0 up to but not including 0x549DBC, get all bits set.
  fill_words(0x549DA0, 7, 0xFFFFFFFF);
  w32(0x6A04C0, 0);
  w32(0x6A04BC, 0);

  init_primitive_dispatch();                                                  // 17
  copy_device_description();                                                  // 18
  set_up_pixel_format();                                                      // 19, 20
  set_up_simulation_timer();                                                  // 21
  // Hands over the routine's address without calling it. An atexit list runs last in, first out,
  // so the timer shutdown comes before the object destructors that the static initializers
  // registered.
  call(kAtExit, {kTimerShutdown});                                            // 22

  call(kNetReset, {kImageBase});                                              // 23
  w8(0x29DA3A5, 0);
  call(kSetControlMode, {1});
  call(kFrameTick);
  call(kControlWord, {0, 0});

  std::printf("boot: %s\n", "main");                                          // 24
  // The main program may run for the whole session, so the line is flushed now and not left in the
  // buffer.
  std::fflush(stdout);
  return call(kMain);
}

}  // namespace plankrun::kitdll::boot
