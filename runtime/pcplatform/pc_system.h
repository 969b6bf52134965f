#pragma once
// PcSystem: the game's PC system layer: scene begin and end with the frame
// wait, the poly buffer, the frame-rate meter, start-up and video options,
// display modes, install set-up and shut-down, texture records, the gamma
// ramp and small services, custom park files and the video options window.
// Its methods, one per replaced retail routine, work on guest memory through
// the bridge and reach other retail code by retail address.

#include <cstdint>
#include <string>

#include "runtime/pcplatform/pad_input.h"
#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::pcplatform {

class PcSystem {
 public:
  PcSystem(flat_memory::RetailMemory& memory, RetailServices& services, PadInput* pads)
      : bridge(memory, services), pads(pads) {}

  // Scene begin and end, the poly buffer and the frame-rate meter.
  void begin_scene(std::uint32_t first_word, std::uint32_t background);  // 0x4D0BC0 D3D_BeginScene
  void end_scene();                                                      // 0x4D40D0 D3DPOLY_EndScene
  void submit_viewport_rect(std::uint32_t rect);                         // 0x4D3600 D3D_SubmitViewportRect
  void reverse_push(std::uint32_t command);                              // 0x4D3A70 D3D_ReversePush
  void build_reverse_command_list(std::uint32_t first);                  // 0x4D3A40 D3D_BuildReverseCommandList
  void init_list_heap(std::uint32_t base, std::int32_t count);           // 0x4D3AB0 D3D_InitListHeap
  // A copy of the rectangle primitive at `primitive` with its width and
  // height set to `size`, drawn by the solid-rectangle handler.
  void draw_rectangle(std::uint32_t primitive, std::uint16_t size);
  void draw_unit_rectangle(std::uint32_t primitive);     // 0x4D6090 D3D_DrawUnitRectangle
  void draw_eight_rectangle(std::uint32_t primitive);    // 0x4D60C0 D3D_DrawEightRectangle
  void draw_sixteen_rectangle(std::uint32_t primitive);  // 0x4D60F0 D3D_DrawSixteenRectangle
  void init_poly_buffer();                               // 0x4D7430 Init_PolyBuf
  void free_poly_buffer();                               // 0x4D7480 Free_PolyBuf
  std::uint32_t timer_active();                          // 0x4DAB30 D3DTIMER_IsActive
  void frame_rate_meter();                               // 0x4DAE00 FrameRate_Update
  static std::uint32_t bit_count(std::uint32_t mask);    // 0x4D0A20 D3D_BitCount
  static std::uint32_t lowest_bit(std::uint32_t mask);   // 0x4D0A40 D3D_LowestBit

  // Start-up and video options, display modes, install set-up and shut-down.
  void load_options();                // 0x4F6B90 WINMAIN_LoadOptions
  void save_options();                // 0x4F6C60 WINMAIN_SaveOptions
  void load_video_options();          // 0x4CF030 VideoOptions_Load
  void save_video_options();          // 0x4CF300 VideoOptions_Save
  void build_display_mode_list();     // 0x4CF420 WINMAIN_BuildDisplayModeList
  std::uint32_t can_do_mode(std::uint32_t width, std::uint32_t height, unsigned char flag);  // 0x4F6660 WINMAIN_CanDoMode
  void screen_dimensions(std::uint32_t width_out, std::uint32_t height_out);  // 0x4F6D00 WINMAIN_ScreenDimensions
  void install_setup();                                                       // 0x4F6920 WINMAIN_InstallSetup
  std::uint32_t probe_configured_file(std::uint32_t folder, std::uint32_t name);  // 0x4F6850 Setup_ProbeConfiguredFile
  void dump_device_caps(std::uint32_t device);  // 0x4F77F0 D3D_DumpDeviceCaps
  void shut_down();                             // 0x4F86F0 WINMAIN_ShutDown
  void game_shutdown();                         // 0x4E74F0 gameShutdown

  // Texture records.
  void attach_to_material(std::uint32_t material, std::uint32_t texture);  // 0x4DA3E0 D3DTex_AttachToSceneMaterial
  void release_material_texture(std::uint32_t texture);                    // 0x4DA400 D3DTex_ReleaseMaterialTexture
  void destroy_all_textures();                                             // 0x4D8B20 D3DTex_DestroyAll
  void texture_reset();                                                    // 0x4DAB20 D3DTex_Reset
  std::uint32_t bmp4_unsupported(std::uint32_t selector, std::uint32_t, std::uint32_t,
                                 std::uint32_t);  // 0x4D9F10 D3DTex_Bmp4Unsupported
  void load_bitmap(std::uint32_t texture, std::uint32_t bitmap, std::uint32_t material, std::uint32_t fourth,
                   unsigned char kind, unsigned char flag);  // 0x4D8C60 D3DTex_LoadBitmap
  std::uint32_t prepare_texture(std::uint32_t image, std::uint32_t fallback, std::uint32_t material,
                                unsigned char flag);  // 0x4D8CD0 D3DTex_PrepareTexture
  std::uint32_t create_external_record(std::uint32_t texels, std::uint32_t width, std::uint32_t height,
                                       std::uint32_t fourth, std::uint32_t fifth,
                                       std::uint32_t material);  // 0x4D98D0 D3DTex_CreateExternalRecord

  // The gamma ramp, the screen copy and small services.
  void build_gamma_table(std::uint32_t gamma_bits);  // 0x4D4120 D3D_BuildGammaTable
  void copy_screen(std::uint32_t surface, std::uint32_t destination, std::uint32_t pitch);  // 0x4D7DB0 D3D_CopyScreen
  void mouse_set_bounds(std::uint32_t mouse, std::int32_t left, std::int32_t top, std::int32_t right,
                        std::int32_t bottom);       // 0x4EC930 SDXMouse_SetBounds
  std::uint32_t version_tag(std::uint32_t header);  // 0x4BB220 Resource_VersionTag
  void camera_reset(std::uint32_t quaternion);      // the identity rotation into a camera quaternion
  void camera_reset_a();                            // 0x40B5C0 Camera_ResetA
  void camera_reset_b();                            // 0x40B610 Camera_ResetB
  void falling_text_construct();                    // 0x44B1C0 FallingText_ConstructStatic
  // True when the polygon's screen extent is over the retail limits.
  bool polygon_too_large(std::uint32_t vertices, std::int32_t count, bool textured);

  // Custom park files.
  std::uint32_t load_custom_level(std::uint32_t name, std::uint32_t source, unsigned char flag,
                                  std::uint32_t buffer);  // 0x4F6140 ZDSTUB_LoadCustomLevel
  void save_custom_level(std::uint32_t name, unsigned char flag, std::uint32_t data,
                         std::uint32_t size);                 // 0x4F62C0 ZDSTUB_SaveCustomLevel
  void delete_custom_level(std::uint32_t name, unsigned char flag);  // 0x4F6400 ZDSTUB_DeleteCustomLevel
  // The path up to its first '.' (all of it when it has none), then the extension.
  static std::string with_extension(const std::string& path, const std::string& extension);
  std::int32_t slot_free();  // lowest free file slot, or -1
  std::int32_t pc_create(std::uint32_t path);
  std::int32_t pc_write(std::int32_t slot, std::uint32_t data, std::uint32_t size);
  void pc_remove(std::uint32_t path);

  // The video options window (retail methods: the window is the object).
  void video_set_option(std::uint32_t window, std::int32_t row, std::int32_t step,
                        std::uint32_t value);                            // 0x4CEBB0 VideoWin_SetOption
  void video_draw(std::uint32_t window);                                 // 0x4CEC70 VideoWin_Draw
  void video_step(std::uint32_t window);                                 // 0x4CECE0 VideoWin_Step
  void video_build_mode_names(std::uint32_t window, std::uint32_t keep);  // 0x4CED80 VideoWin_BuildModeNames
  std::uint32_t video_pad_choice(std::uint32_t window, std::uint32_t choice);  // 0x4CEFB0 VideoWin_PadChoice

  PcKit bridge;
  PadInput* pads;

 private:
  // The mode-name list rebuilt for the renderer switch; the first
  // `renderer_one_checks` resolutions are tested for renderer 1.
  void fill_mode_list(std::uint32_t renderer, std::size_t renderer_one_checks);
  // The text of setting `key` in `section`, read with `fallback` as its default.
  std::string read_setting(std::uint32_t section, std::uint32_t key, const std::string& fallback,
                           std::uint32_t out = 0);
  void write_setting(std::uint32_t section, std::uint32_t key, const std::string& value);
  // One of the five video settings in its written form.
  std::string video_setting_text(int setting);
  void read_video_setting(int setting);
  // The relative park file name, or nothing when the name is refused.
  bool park_name(std::uint32_t name, unsigned char flag, std::string& relative);
  // The read step of `prepare_texture`.
  void read_image_bytes(std::uint32_t handle, std::uint32_t destination, std::uint32_t count);
  std::uint32_t destroy_record(std::uint32_t texture, std::uint32_t fallback);
};

}  // namespace plankrun::runtime::pcplatform
