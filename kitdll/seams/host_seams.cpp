#include "kitdll/seams/host_seams.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "kitdll/files/guest_file_records.h"
#include "kitdll/files/guest_streams.h"
#include "kitdll/platform_seams/platform_seams.h"
#include "kitdll/seams/crt_seams.h"
#include "shared/text_format/text_format.h"

namespace plankrun::kitdll {

namespace {

using namespace seams;

constexpr SeamRow kHostSeams[] = {
    {0x500260, crt_atexit},            // CRT_atexit
    {0x50030C, crt_vector_destruct},   // vector destructor iterator
    {0x5005D3, crt_stat},              // CRT_stat
    {0x50246F, crt_findfirst},         // _findfirst
    {0x50253C, crt_findnext},          // _findnext
    {0x502604, crt_findclose},         // _findclose
    {0x5009D1, crt_isspace},           // isspace
    {0x5013F9, crt_open_package},      // PKR2_OpenPackageStream (the guest's fopen)
    {0x501439, crt_exit},              // CRT_exit
    {0x502688, crt_log_error},         // CRT_log_error
    {0x500E7B, crt_fclose},            // fclose
    {0x502358, crt_fread},             // fread
    {0x50195D, crt_fwrite},            // fwrite
    {0x501FA0, crt_remove},            // remove
    {0x4F9D30, zlib_compress_seam},    // zlib_compress
    {0x4F9D50, zlib_uncompress_seam},  // zlib uncompress
    // The retail WinMain module, the display, the input devices.
    {0x4F6CA0, winmain_load_setting},        // WINMAIN_LoadSetting
    {0x4F6CD0, winmain_save_setting},        // WINMAIN_SaveSetting
    {0x4F6560, winmain_find_files},          // WINMAIN_FindFiles
    {0x4F7A70, winmain_enum_display_modes},  // WINMAIN_EnumDisplayModes
    {0x4F6E60, winmain_switch_resolution},   // WINMAIN_SwitchResolution
    {0x4F6D20, winmain_switch_renderer},     // WINMAIN_SwitchRenderer
    {0x4F6550, winmain_sleep},               // WINMAIN_Sleep
    {0x4E73F0, pcinit_seam},                 // PCinit
    {0x4F6510, cd_recheck},                  // CD_Recheck
    {0x4D0F80, d3d_shutdown},                // D3D_Shutdown
    {0x4DAB80, d3d_timer_shutdown},          // D3DTimer_Shutdown
    {0x4F2700, has_mmx},                     // processor feature test
    {0x4F23D0, soft_renderer_shutdown},      // software renderer shut-down
    {0x4E4A60, input_nothing},               // PCInput_Shutdown
    {0x4E4C40, input_actuator_on},           // PCInput_ActuatorOn
    {0x4E4CF0, input_actuator_off},          // PCInput_ActuatorOff
    {0x4EBFE0, release_member},              // input device release
    // The network session layer.
    {0x4DB1A0, net_nothing},
    {0x4DB1C0, net_nothing},                 // NetGame_PollMessages
    {0x4DB200, net_nothing},                 // NetGame_NextMessage
    {0x4DB2D0, net_nothing},                 // NetGame_Latency
    {0x4DB350, net_nothing},                 // NetGame_SendPacket
    {0x4DBA20, net_nothing},
    {0x4DBC50, net_connect_refused},         // connect
    {0x4DBCC0, net_nothing},
    {0x4DD980, net_nothing},                 // NetGame_SessionStart
    {0x4DDBF0, net_nothing},
    {0x4DDD60, net_nothing},
    {0x4DE6D0, net_nothing},
    {0x4DE790, net_nothing},
    {0x4DEA30, net_nothing},
    {0x4DEC50, net_nothing},
    {0x4DEFF0, net_nothing},                 // NetGame_LinkLost
    {0x4DF170, net_nothing},
    {0x4DF420, net_nothing},
    {0x4E00C0, net_nothing},                 // NetGame_EventSend
    {0x4E0120, net_nothing},
    {0x4E0180, net_nothing},                 // NetGame_SendLevel
    {0x4E0210, net_nothing},                 // NetGame_SendSkater
    {0x4E0DD0, net_nothing},                 // NetGame_HandleMessage
    // Scalar deleting destructors of the input objects.
    {0x4EC4C0, sdx_scalar_delete},
    {0x4EC720, sdx_scalar_delete},
    {0x4ECCA0, sdx_scalar_delete},
    {0x4ED490, sdx_scalar_delete},
    // Internals of the retail C runtime and zlib.
    {0x4FA990, replaced_internal},
    {0x4FAC60, replaced_internal},
    {0x500182, replaced_internal},
    {0x500199, replaced_internal},
    {0x500374, replaced_internal},
    {0x50046A, replaced_internal},
    {0x50144A, replaced_internal},
    {0x502D0E, replaced_internal},
    {0x503B54, replaced_internal},
    {0x506162, replaced_internal},
    {0x50A808, replaced_internal},
    {0x50B5A4, replaced_internal},
    {0x50E02E, replaced_internal},
};
static_assert(std::size(kHostSeams) == 73);

}  // namespace

std::span<const SeamRow> host_seams() { return kHostSeams; }

bool has_host_seam(std::uint32_t address) { return find_seam_row(kHostSeams, address) != nullptr; }

bool call_host_seam(std::uint32_t address, const SeamWords& words, const std::string& text, std::uint32_t& result) {
  return call_seam_row(kHostSeams, address, words, text, result);
}

void pn_log(const char* format, ...) {
  std::string line = "game: ";
  std::va_list arguments;
  va_start(arguments, format);
  text::append_vformat(line, format, arguments);
  va_end(arguments);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace plankrun::kitdll
