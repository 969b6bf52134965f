#pragma once
// GoalScreens: the level preview, loading and goals screens, medals and tapes,
// competition results and the two-player overlays. Its methods, one per
// replaced retail routine, reach guest memory, retail routines and the shared
// widgets through the screen part.

#include <cstdint>
#include <string>

#include "runtime/frontend/framework/screen_kit.h"
#include "runtime/skater/skater_manager.h"

namespace plankrun::runtime::career {
class Career;
}
namespace plankrun::runtime::competition {
class Competition;
}

namespace plankrun::runtime::frontend {

class GoalScreens {
 public:
  GoalScreens(flat_memory::RetailMemory& memory, RetailServices& services, FontTools* fonts, WindowBase* windows,
              MenuToolkit* menus, skater::SkaterManager* skaters)
      : screen(memory, services, fonts, windows, menus), skaters(skaters) {}

  ScreenKit screen;
  skater::SkaterManager* skaters;  // the screens' own roster

  // The screens' own career rules and competition rules, linked by the
  // screens aggregate once those members are built.
  career::Career* career = nullptr;
  competition::Competition* competition = nullptr;

  // --- The loading screen: a picture, a title and body lines, prompts and a
  // progress bar paced by the expected load time.
  // 0x45D830 LoadingScreen_Start: type 0 a level load, 1 from the level
  // select, 2 entering the park editor.
  void loading_start(std::uint32_t type);
  // 0x45D010 LoadingScreen_Show: the picture named by `background`, the
  // text list at `lines` and the prompts of the type, into both buffers.
  void loading_show(std::uint32_t background, std::uint32_t lines, std::uint32_t type);
  // 0x45D5E0 LoadingScreen_BeginProgress: a bar of width x height at
  // (256 - width / 2, y) that fills in `seconds`.
  void loading_begin_progress(std::uint32_t seconds, std::uint32_t y, std::uint32_t width, std::uint32_t height);
  // 0x45D690 LoadingScreen_UpdateProgress: repaints the bar for the time gone.
  void loading_update_progress();
  // 0x45D760 LoadingScreen_Tick: a step of a long computation; a flagged
  // step takes 2 ticks off the remaining time, however long it took.
  void loading_tick(std::uint8_t flag);
  // 0x45D680 LoadingScreen_EndProgress.
  void loading_end_progress();
  // 0x45D7A0 LoadingScreen_CopyFrame: the bar's rectangle copied from the
  // second display buffer's area into the first's.
  void loading_copy_frame();

  // --- The goals screen that ends every load.
  // 0x45DB40 GoalsScreen_Run: until the player confirms or backs out.
  void goals_run();
  // The network driver's frame; without a host the two back buttons' held
  // bytes take its next two scripted values.
  void pad_scan();
  // The on-screen message list emptied (Mess_DeleteAll by address).
  void mess_delete_all();

  // --- The level preview video window (a guest Window of 332 bytes).
  // 0x45B3A0 VideoWindow_ScalarDelete: destroy; bit 0 of the flags frees it.
  std::uint32_t video_delete(std::uint32_t window, std::uint32_t flags);
  // 0x45B3C0 VideoWindow_Destroy.
  void video_destroy(std::uint32_t window);
  // 0x45B470 VideoWindow_Draw: the movie or the still picture, then children.
  void video_draw(std::uint32_t window, std::int32_t x, std::int32_t y);
  // 0x45B750 VideoWindow_Update: one step of the window's states.
  void video_update(std::uint32_t window);
  // 0x45B890 VideoWindow_SetNext: a request taken while the preview shows.
  void video_set_next(std::uint32_t window, std::int32_t level);
  // 0x45B8A0 VideoWindow_LevelAvailable: whether the level may be chosen
  // in the availability mode.
  bool video_level_available(std::int32_t level, std::int32_t mode);

  // --- The level picture panel of the level select (a guest element of
  // 636 bytes).
  // 0x45B950 LevelPic_Construct.
  std::uint32_t levelpic_construct(std::uint32_t picture, std::int32_t level, std::int32_t mode, std::int32_t x,
                                   std::int32_t y, std::int32_t current_x, std::int32_t current_y);
  // 0x45BD30 LevelPic_ScalarDelete.
  std::uint32_t levelpic_delete(std::uint32_t picture, std::uint32_t flags);
  // 0x45BD50 LevelPic_Destroy.
  void levelpic_destroy(std::uint32_t picture);
  // 0x45BE00 LevelPic_Update: arrived pictures, the slide, the cycle.
  void levelpic_update(std::uint32_t picture);
  // 0x45C050 LevelPic_SetLockText: what a locked level still needs.
  void levelpic_lock_text(std::uint32_t picture);
  // 0x45C1E0 LevelPic_Draw.
  void levelpic_draw(std::uint32_t picture, std::int32_t x, std::int32_t y);
  // 0x45C360 LevelPic_Select: direction 1 slides the old picture right.
  void levelpic_select(std::uint32_t picture, std::int32_t level, std::int32_t direction);

  // --- The two-player tag game: who is "it", the catch test, the role swap
  // with its banners and the network start-up that picks the first "it".
  // 0x4B84C0 Tag_ShowBanners: each player's role banner in his viewport.
  void tag_show_banners();
  // 0x4B8500 Tag_SwapRoles: the runner becomes "it"; both counted scores 0.
  void tag_swap_roles();
  // 0x4B8560 Tag_CheckCaught: a catch when "it" comes within its reach,
  // which grows with its counted score.
  void tag_check_caught();
  // 0x4B8B40 Tag_VersusUpdate: the opening message once the session is up,
  // then on the host the first "it" after 601 frames.
  void tag_versus_update();
  // 0x4B8FA0 Tag_PlayerOneFlag / 0x4B8FB0 Tag_PlayerTwoFlag.
  std::uint32_t tag_flag_one();
  std::uint32_t tag_flag_two();

  // --- The retail competition object (the one global at 0x55FE28): its
  // construction, the set-up of a competition, the judges' marquee step and
  // the end logic after a heat and at the end.
  // 0x4195B0 Competition_ConstructGlobal.
  std::uint32_t comp_construct_global();
  // 0x41AD40 Competition_Constructor.
  std::uint32_t comp_construct(std::uint32_t object);
  // 0x41AE30 Competition_Destructor.
  std::uint32_t comp_destroy(std::uint32_t object);
  // 0x41ADD0 Competition_DeletingDestructor: bit 0 of the flags frees it.
  std::uint32_t comp_delete(std::uint32_t object, std::uint32_t flags);
  // The element routines of the record vectors. The retail names are the
  // other way round: 0x41ADF0 and 0x41AE10 construct a participant and a
  // judge record, 0x41AE00 and 0x41AE20 destroy either.
  std::uint32_t comp_participant_destroy(std::uint32_t record);
  std::uint32_t comp_judge_destroy(std::uint32_t record);
  std::uint32_t comp_participant_construct(std::uint32_t record);
  // 0x41AEA0 / 0x41AEC0: destroyed, and freed when bit 0 of the flags is set.
  std::uint32_t comp_participant_delete(std::uint32_t record, std::uint32_t flags);
  std::uint32_t comp_judge_delete(std::uint32_t record, std::uint32_t flags);
  // 0x4195E0 Competition_InitIfActive: the set-up in a replay or a career
  // competition run.
  void comp_init_if_active(std::uint32_t object);
  // 0x419600 Competition_Init: costumes, heat order, scale and judges.
  void comp_init(std::uint32_t object);
  // 0x419F10 Competition_DestroyMedals: the medal objects deleted and the
  // level recorded for the current character.
  void comp_destroy_medals(std::uint32_t object);
  // 0x41A040 Competition_WinLoseLogic: after a heat (front-end status 36).
  void comp_win_lose_logic(std::uint32_t object, std::uint32_t status, std::uint32_t buttons);
  // 0x41A610 Competition_EndGameLogic: the end of the competition (status 23).
  void comp_end_game_logic(std::uint32_t object, std::uint32_t status, std::uint32_t buttons);
  // 0x41B540 Competition_ResetMarquee: judges the run on its first step.
  void comp_reset_marquee(std::uint32_t object);

  // --- The two-player games' overlay: the arrow drawn from a line and a
  // flat triangle in the 512 x 240 screen, and the score boxes.
  // 0x4B8610 Tag_PushTriangle: one flat triangle into the ordering table;
  // dropped when the primitive buffer has no 24 bytes left.
  void tag_push_triangle(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                         std::int32_t y2, std::uint32_t colour);
  // 0x4B8720 Tag_RotatedLine: the line turned by a 12-bit angle about (cx, cy).
  void tag_rotated_line(std::int32_t cx, std::int32_t cy, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                        std::int32_t y2, std::int32_t angle, std::uint32_t colour);
  // 0x4B8800 Tag_RotatedTriangle.
  void tag_rotated_triangle(std::int32_t cx, std::int32_t cy, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                            std::int32_t y2, std::int32_t x3, std::int32_t y3, std::int32_t angle,
                            std::uint32_t colour);
  // 0x4B8930 Tag_DrawArrow: pointing up at angle 0.
  void tag_draw_arrow(std::int32_t cx, std::int32_t cy, std::int32_t length, std::int32_t head_length,
                      std::int32_t half_width, std::int32_t angle, std::uint32_t colour);
  // 0x4B8990 Tag_PointerToSkater: the arrow at (x, y) in the viewer's view,
  // turned towards the target.
  void tag_pointer_to_skater(std::uint32_t viewer, std::uint32_t target, std::int32_t x, std::int32_t y);
  // 0x4B8A90 Tag_DrawPointers: the pointer of "it" towards the runner.
  void tag_draw_pointers();
  // 0x4B8CA0 Tag_PlayerBox: a player's number, three counters and, for
  // role 1 or 0, the pulsing winner or other label.
  void tag_player_box(std::uint32_t skater, std::int32_t x, std::int32_t y, std::uint32_t red, std::uint32_t green,
                      std::uint32_t blue, std::int32_t row1, std::int32_t row2, std::int32_t row3,
                      std::uint32_t spare, std::uint32_t role);
  // 0x4B8EF0 Tag_DrawScoreBoxes: both boxes; the last round's winner labelled.
  void tag_draw_boxes();

  // The message text routines the competition and tag displays draw with.
  void mess_justify(std::uint32_t justification);
  void mess_rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue);
  void mess_scale(std::uint32_t scale);
  void mess_text(std::int32_t x, std::int32_t y, std::uint32_t text);
  void mess_line(std::int32_t x, std::int32_t y, const std::string& line);
  // A score in tenths as "%d.%d" of value / 10 and value % 10 (-15 gives "-1.-5").
  static std::string score_text(std::int32_t value);

 private:
  // The title and body fonts of the loading and goals screens set up from
  // their font files; answers which of the two files this call loaded
  // (bit 0 the title's, bit 1 the body's).
  std::uint32_t setup_text_fonts();
  // The fonts' files that `loaded` names unloaded.
  void unload_text_fonts(std::uint32_t loaded);
  // The title and body lines of the text list at `lines`, in network modes
  // only when `network_ask` is false.
  void draw_text_list(std::uint32_t lines, bool network_ask);
  // The goals screen's pieces.
  void draw_checklist();
  void goals_back_exit(bool checklist, std::uint32_t loaded);
  void goals_clean_up(bool back, bool checklist, std::uint32_t loaded);

 public:
  // --- The trigger light record (light_record.cpp): an invisible bit that
  // keeps a wobbly glow at a light while the first skater is in its range.
  // 0x45C390 TRG_InitializeExtendedRecord: the colours come as six words.
  std::uint32_t light_record_construct(std::uint32_t record, std::uint32_t position, std::uint32_t node,
                                       std::uint32_t range, std::uint32_t radius, std::uint32_t second,
                                       std::uint32_t wobble, std::uint32_t c0, std::uint32_t c1, std::uint32_t c2,
                                       std::uint32_t c3, std::uint32_t c4, std::uint32_t c5);
  // 0x45C420 TRG_ExtendedRecord_ScalarDelete
  std::uint32_t light_record_delete(std::uint32_t record, std::uint32_t flags);
  // 0x45C440 TRG_ExtendedRecord_Destroy
  void light_record_destroy(std::uint32_t record);
  // 0x45C4A0 TRG_ExtendedRecord_Update: the glow made, turned or released.
  void light_record_update(std::uint32_t record);


  // --- The light editor window (light_editor.cpp): 14 values of a front-end
  // light as rows, stepped by 64 with the second pad and written back into
  // the light on every draw.
  // 0x45C5E0 LightEditor_Construct
  std::uint32_t light_editor_construct(std::uint32_t window, std::uint32_t light, std::uint32_t font,
                                       std::uint32_t x, std::uint32_t y);
  // 0x45CC60 LightEditor_ScalarDelete
  std::uint32_t light_editor_delete(std::uint32_t window, std::uint32_t flags);
  // 0x45CC80 LightEditor_Destroy
  void light_editor_destroy(std::uint32_t window);
  // 0x45CD10 LightEditor_Draw
  void light_editor_draw(std::uint32_t window, std::uint32_t x, std::uint32_t y);

  // --- Medal and tape objects (medal_tape.cpp).
  // 0x46E550 Medal_Create: a medal of kind 10 gold, 11 silver or 12 bronze
  // at the camera-space offset (x, y, z); its scale in 4096ths and its rate.
  // 0 for another kind or without object storage.
  std::uint32_t medal_create(std::int32_t kind, std::int32_t x, std::int32_t y, std::int32_t z, std::int32_t scale,
                             std::int32_t rate);
  // 0x4B8FC0 Tape_Construct: a collectible of the level built at `object`,
  // its model chosen by type and its goal state from the career.
  std::uint32_t tape_construct(std::uint32_t object, std::uint32_t type, std::uint32_t position, std::uint32_t second,
                               std::uint32_t scale, std::uint32_t sixth, std::uint32_t third, std::uint32_t ignored,
                               std::uint32_t goal_state);

  // --- The competition's heat displays (competition_heat_displays.cpp),
  // drawn once a frame from the counters in the competition object.
  // 0x41B8B0 Competition_StartDisplay: start sound, player heading and the
  // intro line scrolling in from the right.
  void comp_start_display(std::uint32_t object);
  // 0x41B590 Competition_EndGameDisplay: the judges' scores one by one, the
  // two dropped judges fading, then the heat score.
  void comp_end_game_display(std::uint32_t object);
  // 0x41AF40 Competition_MarqueeDisplay: the standings of all eight with
  // their heats and totals, row by row.
  void comp_marquee_display(std::uint32_t object);

  // --- The competition's result displays (competition_result_displays.cpp).
  // 0x41A780 Competition_ResultsDisplay: the heats completed, the places,
  // the podium or the player's place, the medal and the prize.
  void comp_results_display(std::uint32_t object);
  // 0x419DA0 Competition_WinLoseDisplay: once a competition, the prize of
  // the medal tiers newly reached, the career medal and the medal object.
  void comp_win_lose_display(std::uint32_t object, std::uint32_t kind);
  // 0x41BA50 Competition_PrizeMoneyDisplay: the prize figure counting up
  // column by column; the prize paid on its first frame.
  void comp_prize_money_display(std::uint32_t object, std::int32_t prize);
  // 0x41A270 Competition_MedalsDisplay: the final ceremony with the
  // character's career medals.
  void comp_medals_display(std::uint32_t object);

 private:
  void light_record_release(std::uint32_t record);
  // The overlay's vector steps on the scratch vector (three i32 at the
  // scratch line): a - b, and the view transform of (x, 0, z).
  struct ScratchVector {
    std::int32_t x, y, z;
  };
  ScratchVector scratch_difference(std::uint32_t a, std::uint32_t b);
  ScratchVector scratch_view_transform(std::int32_t x, std::int32_t z);
  // The competition object's pieces.
  bool replay_level_flag() const;
  void menu_line_yes();
  void clear_pads_and_messages();
  // A number in [0, n) from the game's shared generator (the service "rnd").
  std::uint32_t rnd(std::uint32_t n);
  // The prompt banner line at the foot of the competition screens.
  void prompt_banner();
  // The message state for the competition texts: a colour of three values.
  void mess_colour(const std::uint32_t (&colour)[3]);
};

}  // namespace plankrun::runtime::frontend
