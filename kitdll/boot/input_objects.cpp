// The native constructors of the retail input objects that the static
// initializers build: the keyboard, the mouse, the input device and the two
// effect devices (all guest addresses absolute).

#include "kitdll/boot/boot_memory.h"
#include "kitdll/boot/static_initializers.h"

namespace plankrun::kitdll::boot {

namespace {

constexpr std::uint32_t kKeyboard = 0x6A43E0;
constexpr std::uint32_t kMouse = 0x6A3F20;
constexpr std::uint32_t kInputDevice = 0x6A42E8;
constexpr std::uint32_t kEffectDevices[] = {0x6A3F78, 0x6A412C};

// Retail virtual tables.
constexpr std::uint32_t kKeyboardTable = 0x519A1C;
constexpr std::uint32_t kMouseTable = 0x519A20;
constexpr std::uint32_t kInputDeviceTable = 0x519A24;
constexpr std::uint32_t kEffectDeviceTable = 0x519A28;

// The retail words an effect device starts with.
constexpr std::uint32_t kEffectDefaults = 0x51A4C8;

// 0x4EC930 SDXMouse_SetBounds
constexpr std::uint32_t kMouseSetBounds = 0x4EC930;

}  // namespace

void construct_keyboard() {
  w32(kKeyboard, kKeyboardTable);
  w8(kKeyboard + 0x10C, 0);
  w32(kKeyboard + 0x108, 0);
}

void construct_mouse() {
  w32(kMouse, kMouseTable);
  w32(kMouse + 0x28, 0);
  w8(kMouse + 0x50, 0);
  w32(kMouse + 0x30, 0);
  w32(kMouse + 0x34, 0);
  w32(kMouse + 0x4, 0);
  w32(kMouse + 0x8, 0);
  w32(kMouse + 0x10, 0);
  fill_words(kMouse + 0x38, 6, 0);
  call(kMouseSetBounds, {kMouse, 0, 0, 640, 480});
  w32(kMouse + 0xC, 0x100);
}

void construct_input_device() {
  w32(kInputDevice, kInputDeviceTable);
  w8(kInputDevice + 0xEC, 0);
  w8(kInputDevice + 0x60, 0);
  fill_words(kInputDevice + 0x64, 34, 0);
  w32(kInputDevice + 0x58, 0);
}

void construct_effect_device(std::uint32_t device) {
  w32(device, kEffectDeviceTable);
  w32(device + 4, 0);
  w8(device + 0x1B0, 0);
  fill_words(device + 0x130, 23, 0);
  w32(device + 0x19C, 0);
  for (std::uint32_t i = 0; i < 4; ++i) w32(device + 0x18C + 4 * i, g32(kEffectDefaults + 4 * i));
}

void construct_effect_devices() {
  for (std::uint32_t device : kEffectDevices) construct_effect_device(device);
}

}  // namespace plankrun::kitdll::boot
