#pragma once
// The drawing set-up blocks that the retail WinMain writes before the main
// program: the placeholder texture, the primitive dispatch table, the
// drawing device description, the texture pixel format with its derived bit
// counts and shifts, and the simulation timer record.

#include <array>
#include <cstdint>

namespace plankrun::kitdll::boot {

// The texture record at 0x6A9690 and its 64 by 64 16-bit texels at 0x6A7690:
// rows whose index is a multiple of 4 are white, the other rows white every
// fourth texel and 0x801F between.
void set_up_texture_record();

// 0x65F82C: one draw routine address per primitive code byte; codes without
// a routine of their own get 0x4D7420.
void init_primitive_dispatch();

// The drawing device description copied to 0x61D740: a Direct3D 7 device
// description without its four reserved words.
inline constexpr std::array<std::uint32_t, 55> kDeviceDescription{
    0x9AFF1,    0x38,       0x72,       0x3363B9,   0xFF,       0x1FFF,     0x7FF,      0xFF,       0xC528A,
    0xD9F,      0x703073F,  0xFF,       0x1F,       0x20,       0x20,       0x38,       0x72,       0x3363B9,
    0xFF,       0x1FFF,     0x7FF,      0xFF,       0xC528A,    0xD9F,      0x703073F,  0xFF,       0x1F,
    0x20,       0x20,       0x700,      0x600,      0x1,        0x1,        0x4000,     0x4000,     0x8000,
    0x4000,     0x10,       0xC7000000, 0xC7000000, 0x47000000, 0x47000000, 0x0,        0xFF,       0x100008,
    0xFEF7FF,   0x80008,    0x8,        0x501502F9, 0xF5049E78, 0x11D24861, 0xA00007A4, 0xA82906C9, 0x40008,
    0x3F};
void copy_device_description();

// The texture format code and the 1555 pixel format at 0x6A04D8, then the
// bit counts and lowest bits of its four masks through D3D_BitCount and
// D3D_LowestBit by retail address.
void set_up_pixel_format();

// The simulation timer record at 0x6A0588..0x6A05B8 with its 16 ms period.
void set_up_simulation_timer();

}  // namespace plankrun::kitdll::boot
