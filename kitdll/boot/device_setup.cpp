/*
 * Fills the guest records for a test-pattern texture, the primitive dispatch table, the device
 * description, the pixel format and the simulation timer. The five functions keep no host state
 * and do not call one another; their results live in guest memory, reached through the boot_memory
 * helpers. set_up_pixel_format also calls two retail routines, so guest code must be callable by
 * then.
 */
#include "kitdll/boot/device_setup.h"

#include "kitdll/boot/boot_memory.h"
#include "runtime/mathkit/x87.h"

namespace plankrun::kitdll::boot {

namespace {

namespace x87 = runtime::mathkit::x87;

constexpr std::uint32_t kTextureRecord = 0x6A9690;  // 11 words
constexpr std::uint32_t kTexels = 0x6A7690;
constexpr std::uint32_t kTextureSide = 64;
// Bytes per row: 64 texels of 2 bytes.
constexpr std::uint32_t kTexelRow = 128;

constexpr std::uint32_t kDispatchTable = 0x65F82C;
constexpr std::uint32_t kNoPrimitive = 0x4D7420;

struct Primitive {
  std::uint8_t code;
  std::uint32_t routine;
};

// The code is the index into the dispatch table, so 0x20 lands at 0x65F82C + 4 * 0x20 = 0x65F8AC.
constexpr Primitive kPrimitives[] = {
    {0x20, 0x4D42F0},  // D3D_DrawSolidTriangle
    {0x24, 0x4D45F0},  // D3D_DrawTexturedTriangle
    {0x28, 0x4D49E0},  // D3D_DrawSolidQuad
    {0x2C, 0x4D4BF0},  // D3D_DrawTexturedQuad
    {0x30, 0x4D5040},  // D3D_DrawGouraudTriangle
    {0x34, 0x4D5280},  // D3D_DrawTexturedGouraudTriangle
    {0x38, 0x4D56C0},  // D3D_DrawGouraudQuad
    {0x3C, 0x4D5960},  // D3D_DrawTexturedGouraudQuad
    {0x40, 0x4D6560},  // D3D_DrawLine
    {0x48, 0x4D6120},  // D3D_DrawLineStrip
    {0x4C, 0x4D6320},  // D3D_DrawClosedLineStrip
    {0x50, 0x4D66F0},  // D3D_DrawColoredLine
    {0x60, 0x4D5E40},  // D3D_DrawSolidRectangle
    {0x68, 0x4D6090},  // D3D_DrawUnitRectangle
    {0x70, 0x4D60C0},  // D3D_DrawEightRectangle
    {0x78, 0x4D60F0},  // D3D_DrawSixteenRectangle
    {0xB0, 0x4D68B0},  // D3D_DrawGeneralPolygon
};

constexpr std::uint32_t kDeviceDescriptionAddress = 0x61D740;

constexpr std::uint32_t kTextureFormat = 0x6A04D0;
constexpr std::uint32_t kPixelFormat = 0x6A04D8;
constexpr std::uint32_t kMaskBits = 0x6A04F8;    // four bit counts
constexpr std::uint32_t kMaskShifts = 0x6A0508;  // four lowest bits
constexpr std::uint32_t kBitCount = 0x4D0A20;    // D3D_BitCount
constexpr std::uint32_t kLowestBit = 0x4D0A40;   // D3D_LowestBit

// The simulation timer record.
constexpr std::uint32_t kTimerWord = 0x6A05A0;
constexpr std::uint32_t kTimerPeriod = 0x6A05A4;
constexpr std::uint32_t kMinimumPeriod = 0x6A0588;
constexpr std::uint32_t kMaximumPeriod = 0x6A058C;
constexpr std::uint32_t kChosenPeriod = 0x6A05A8;
constexpr std::uint32_t kTimerEvent = 0x6A05AC;
constexpr std::uint32_t kTimerCallback = 0x6A05B0;
constexpr std::uint32_t kTickLength = 0x6A05B8;       // double
constexpr std::uint32_t kFirstTickFactor = 0x519980;  // double, retail data
constexpr std::uint32_t kSecondTickFactor = 0x519978;  // double, retail data
constexpr std::uint32_t kSimulationTimeTimerCallback = 0x4DACE0;
constexpr std::uint32_t kLongestPeriod = 16;

}  // namespace

void set_up_texture_record() {
  // Clearing comes first, so the flag word read back below is 0 and ends up as 0x10.
  fill_words(kTextureRecord, 11, 0);
  w16(kTextureRecord + 0x18, kTextureSide);  // 0x6A96A8 width
  w16(kTextureRecord + 0x1A, kTextureSide);  // 0x6A96AA height
  w32(kTextureRecord + 0x10, g32(kTextureRecord + 0x10) | 0x10);
  w32(kTextureRecord + 0x8, kTexels);
  for (std::uint32_t row = 0; row < kTextureSide; ++row) {
    for (std::uint32_t column = 0; column < kTextureSide; ++column) {
      // Every fourth row and column is white, which leaves 3 by 3 blocks of 0x801F. Row 1, column
      // 2 is inside a block, at byte offset 128 + 4 = 132.
      const bool white = row % 4 == 0 || column % 4 == 0;
      w16(kTexels + kTexelRow * row + 2 * column, white ? 0xFFFF : 0x801F);
    }
  }
}

void init_primitive_dispatch() {
  // The default must go in before the listed routines, or it would overwrite them. With 256
  // entries, any 8-bit code has a routine.
  fill_words(kDispatchTable, 256, kNoPrimitive);
  for (const Primitive& primitive : kPrimitives) w32(kDispatchTable + 4 * primitive.code, primitive.routine);
}

void copy_device_description() {
  for (std::uint32_t i = 0; i < kDeviceDescription.size(); ++i) w32(kDeviceDescriptionAddress + 4 * i, kDeviceDescription[i]);
}

void set_up_pixel_format() {
  w32(kTextureFormat, 14);
  // The last four words are the channel masks, which the loop below reads as kFormat[4 + i]. They
  // cover 5, 5, 5 and 1 bits, together the 16 bits given in the fourth word.
  constexpr std::uint32_t kFormat[8] = {32, 0x41, 0, 16, 0x7C00, 0x3E0, 0x1F, 0x8000};
  for (std::uint32_t i = 0; i < 8; ++i) w32(kPixelFormat + 4 * i, kFormat[i]);
  for (std::uint32_t i = 0; i < 4; ++i) {
    const std::uint32_t mask = kFormat[4 + i];
    // For the first mask, 0x7C00, five bits are set and the lowest is bit 10. The retail routines'
    // answers are stored as they come.
    w32(kMaskBits + 4 * i, call(kBitCount, {mask}));
    w32(kMaskShifts + 4 * i, call(kLowestBit, {mask}));
  }
}

void set_up_simulation_timer() {
  for (std::uint32_t word : {kTimerWord, kTimerPeriod, kMinimumPeriod, kChosenPeriod, kTimerEvent, kMaximumPeriod,
                             kTimerCallback}) {
    w32(word, 0);
  }
  w32(kMinimumPeriod, 1);
  w32(kMaximumPeriod, 0xFFFF);
  const std::uint32_t maximum = g32(kMaximumPeriod);
  // The limits just written, 1 and 0xFFFF, give 16. A maximum of 10 would be chosen itself, and a
  // minimum of 20 would give 20, since the period may not fall below what the timer allows.
  const std::uint32_t period = maximum <= kLongestPeriod           ? maximum
                               : g32(kMinimumPeriod) <= kLongestPeriod ? kLongestPeriod
                                                                        : g32(kMinimumPeriod);
  w32(kChosenPeriod, period);
  w32(kTimerCallback, kSimulationTimeTimerCallback);
  // This word is never below 16, even where a smaller maximum lowers the chosen period.
  w32(kTimerPeriod, period > kLongestPeriod ? period : kLongestPeriod);
  w32(kTimerWord, 16);
  // Each product is rounded to double before the next step. Multiplying all three values first and
  // rounding once could change the last bits of the tick length.
  x87::Extended length = x87::round_double(static_cast<x87::Extended>(g32(kTimerPeriod)) *
                                           static_cast<x87::Extended>(g64(kFirstTickFactor)));
  length = x87::round_double(length * static_cast<x87::Extended>(g64(kSecondTickFactor)));
  w64(kTickLength, static_cast<double>(length));
}

}  // namespace plankrun::kitdll::boot
