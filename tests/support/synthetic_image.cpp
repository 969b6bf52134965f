// The retail data words of the synthetic installation, grouped by the part
// of the road that reads them. Made-up texts, tables and blocks lie in a pool
// from 0x508000, inside the code section's range, whose bytes no routine
// reads as data (the natives stand in for the code).

#include <array>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/guest_image.h"
#include "tests/support/synthetic_checks.h"
#include "tests/support/synthetic_install.h"
#include "tests/support/synthetic_level_image.h"
#include "tests/support/synthetic_render_image.h"

namespace plankrun::testing {

namespace {

constexpr std::uint32_t kPool = 0x508000;

// Natives that serve the virtual slots below, by retail address.
namespace natives {
constexpr std::uint32_t kNothing = 0x473220;          // MenuWrapper_Nothing: does nothing, answers 0
constexpr std::uint32_t kAnswerZero = 0x473230;       // MenuWrapper_False: answers 0
constexpr std::uint32_t kElementPick = 0x4DC9F0;      // ScreenElement_PickByMouse
constexpr std::uint32_t kElementDelete = 0x4AC490, kElementUpdate = 0x4AC4D0;
constexpr std::uint32_t kElementSnapX = 0x4AC570, kElementSnapY = 0x4AC580;
constexpr std::uint32_t kWindowDelete = 0x4AC5F0, kWindowUpdate = 0x4AC730, kWindowDraw = 0x4AC770;
constexpr std::uint32_t kWindowSnapX = 0x4AC7C0, kWindowSnapY = 0x4AC800;
}  // namespace natives

void vtable(GuestImage& image, std::uint32_t address, const std::vector<std::uint32_t>& slots) {
  image.words(address, slots);
}

// The 69 initializer slots: the 27 transcribed slots hold their retail
// initializers; the constructor stubs and the two video-menu start-up
// initializers fill free slots in address order (which slot holds which of
// them is this fixture's choice: any order runs them all before the main
// program).
void initializer_table(GuestImage& image) {
  const std::array<std::pair<std::uint32_t, std::uint32_t>, 27> transcribed = {{
      {0x524004, 0x406010}, {0x524008, 0x406040}, {0x524054, 0x40B470}, {0x524068, 0x41C000}, {0x52406C, 0x41C040},
      {0x52408C, 0x462450}, {0x524090, 0x467990}, {0x524094, 0x4679E0}, {0x524098, 0x467A30}, {0x52409C, 0x467A80},
      {0x5240A0, 0x467AD0}, {0x5240A4, 0x467B30}, {0x5240A8, 0x467B80}, {0x5240AC, 0x467BD0}, {0x5240B0, 0x467C30},
      {0x5240B8, 0x47C6E0}, {0x5240BC, 0x47C880}, {0x5240C0, 0x47CA10}, {0x5240C4, 0x47CAB0}, {0x5240C8, 0x47CB50},
      {0x5240CC, 0x47FCD0}, {0x5240D0, 0x47FD00}, {0x5240D4, 0x48EA50}, {0x5240D8, 0x48EB10}, {0x5240DC, 0x48EB40},
      {0x5240E0, 0x4ADCB0}, {0x5240E4, 0x4ADCE0},
  }};
  for (const auto& [slot, initializer] : transcribed) image.u32(slot, initializer);
  const std::vector<std::uint32_t> others = {
      0x40B560, 0x40B5B0, 0x40B600, 0x4195A0, 0x423B00, 0x44B170, 0x44B1B0, 0x4B0B10,
      0x4C43A0,
      0x4CDF60,  // VideoMenu_InitState: the third display choice list
      0x4CDFA0,  // VideoMenu_InitOptions: the display option table
      0x4E3D20, 0x4E3D60, 0x4E3DA0, 0x4E3DE0, 0x4E3E20,
  };
  std::size_t next = 0;
  for (std::uint32_t slot = 0x524004; slot <= 0x524114 && next < others.size(); slot += 4) {
    if (!image.written(slot)) image.u32(slot, others[next++]);
  }
}

// Start-up: the display choices, the option defaults and the file layer.
void startup_words(GuestImage& image) {
  // Display option choice lists: renderer names (the second is cleared on a
  // processor without MMX) and the two texture choices.
  image.text_word(0x548564, "HARDWARE");
  image.text_word(0x548568, "SOFTWARE");
  image.text_word(0x52EA20, "SMOOTH");
  image.text_word(0x52E498, "PLAIN");
  image.text_word(0x52EA2C, "RENDERER");
  image.text_word(0x52EA30, "RESOLUTION");
  image.text_word(0x52EA34, "BRIGHTNESS");
  image.text_word(0x52EB10, "TEXTURES");
  image.text_word(0x52EA98, "HORSE");  // the default HORSE word
  // The file layer's path template: every resource is "DATA\<name>".
  image.text_word(0x52B9E8, std::string(kSyntheticDataFolder) + "\\?");
  // The timer's tick factors: a tick of R milliseconds is R / 1000 seconds
  // of 60 frames each (the fixture's choice; it keeps the frame-tick
  // word counting frames of 1/60 second).
  image.f64(0x519980, 0.001);
  image.f64(0x519978, 60.0);
  // The default high-score initials, ended by 0.
  for (std::uint32_t i = 0; i < 3; ++i) image.text_word(0x524ED8 + 4 * i, std::string(3, static_cast<char>('A' + i)));
  image.u32(0x524ED8 + 12, 0);
  image.text(0x536C4C, "TRICKS.BIN");
  // One player: the ordering table holds 4096 entries a player, and the
  // full-screen pictures are linked at its last one.
  image.u32(0x533F3C, 1);
}

// The settings file's sections, keys and value texts of the start-up and
// video options, and the formats they are written with. The written forms
// of the renderer and texture switches equal the names of the choice lists
// they are read back against; the fog factor is written as factor x 100 and
// read back as value / 100.
void settings_texts(GuestImage& image) {
  image.text(0x5256DC, "%s");
  image.text(0x5486D0, "%d");
  image.text(0x549FC8, "%s%s");
  image.text(0x55BF28, "1");  // the start-up setting once the first run is over
  image.text(0x55BF2C, "SETUP");
  image.text(0x55BF34, "0");
  image.text(0x5486E0, "VIDEO");
  image.text(0x5486E8, "RENDERER");
  image.text(0x5486D4, "MODE");
  image.text(0x5313E8, "GAMMA");
  image.text(0x5486C0, "TEX");
  image.text(0x5486B4, "FOG");
  image.text(0x531434, "HARDWARE");
  image.text(0x531428, "SOFTWARE");
  image.text(0x531420, "SMOOTH");
  image.text(0x5486C8, "PLAIN");
  image.f32(0x519728, 100.0f);
  image.f32(0x519934, 0.01f);
  // The display mode names, one per resolution.
  const struct {
    std::uint32_t word;
    const char* name;
  } modes[] = {{0x548588, "1280X1024"}, {0x54858C, "1024X768"}, {0x548590, "800X600"},
               {0x548594, "640X480"},   {0x548598, "512X384"},  {0x54859C, "320X240"}};
  for (const auto& mode : modes) image.text_word(mode.word, mode.name);
}

// Retail float constants of the drawing and the options screen, the
// fixture's choice of values that leave colours and
// sizes as they are: a unit scale (texture coordinates, the fog range's end,
// the brightest level) of 1, a gamma ramp that maps channel i to i (base and
// options gamma 1, input scale 1/255, output scale 255, offset 0), a gamma
// step of 1/20 a brightness step, polygon size limits far beyond the screen,
// full-screen sprite scales of 1 and a back-depth factor of 1.
void float_constants(GuestImage& image) {
  const struct {
    std::uint32_t address;
    float value;
  } floats[] = {
      {0x518D70, 1.0f},          {0x518D74, 1.0f / 255.0f}, {0x519938, 255.0f}, {0x519948, 0.0f},
      {0x51890C, 1.0f},          {0x519910, 0.05f},         {0x519960, 2048.0f}, {0x51995C, 2048.0f},
      {0x519970, 1.0f},          {0x51996C, 1.0f},          {0x519968, 1.0f},    {0x519964, 1.0f},
      {0x518D64, 1.0f},
  };
  for (const auto& f : floats) image.f32(f.address, f.value);
}

// The character table: characters 0..7 playable, each with a display name,
// a picture and base stats of 5; the other twelve locked.
void characters(GuestImage& image) {
  constexpr std::uint32_t kStride = 368;
  for (std::uint32_t c = 0; c < 8; ++c) {
    const std::uint32_t r = kStride * c;
    image.text_word(0x53A3F8 + r, "SKATER " + std::to_string(c + 1));
    image.put(0x53A4FC + r, std::string(10, '\x05'));
    image.text_word(0x53A508 + r, "FACE.BMP");
    image.u32(0x53A510 + r, 1);
  }
}

// The intro: three movies whose files are absent, so each is skipped. The
// records' other fields stay 0 (no title, type 0); the fourth record's zero
// first word ends the table.
void movies(GuestImage& image) {
  constexpr std::uint32_t kRecord = 36;
  const std::uint32_t table = image.pooled(4 * kRecord);
  for (std::uint32_t k = 0; k < 3; ++k) image.text_word(table + kRecord * k, "INTRO" + std::to_string(k + 1) + ".BIK");
  image.u32(0x52D4A8, table);
}

// The screens' files, fonts and texts.
void screen_files(GuestImage& image) {
  image.text(0x53442C, "LOGO.BMP");       // the logo screen
  image.text(0x534574, "TITLE.BMP");      // the main menu's title picture
  image.text(0x534580, "MAINMENU.PRE");   // the main menu's archive (absent: nothing is embedded)
  image.text(0x5345BC, "WHEELTOP.BMP");
  image.text(0x5345CC, "WHEEL.BMP");
  image.text(0x525458, "TITLE.FNT");
  image.text(0x52544C, "SMALL.FNT");
  image.text(0x5254E0, "SYSTEM.FNT");     // the closing message's font
  image.text(0x525464, "OPTIONS.BMP");    // the options screen's background
  image.text(0x535CC0, "SMALL.BMP");
  image.text(0x527C20, "UPARROW.BMP");
  image.text(0x527C10, "DNARROW.BMP");
  image.text(0x535EF4, "LOCKED.BMP");     // the cheat page's character pictures
  image.text(0x535F04, "CUSTOM.BMP");
  image.text(0x52CE64, "FRONTEND");       // the front end's sound bank
  image.text(0x53802C, ".PSX");           // the model files' suffix
  image.text(0x535C84, "OPTA");           // the options screen's three models
  image.text(0x535C7C, "OPTB");
  image.text(0x535C74, "OPTC");
  image.text_word(0x52EB20, "PARK");      // the custom park's default name (a format without fields)
  image.text_word(0x52EB14, "GOODBYE");   // the closing message
  image.text(0x5252F0, "GO");             // the button prompts' caption (an empty one is refused)
  image.text(0x535D58, "OPTIONS.PRE");    // the options screen's archive
  image.text(0x525A0C, "CRETEX.TXT");     // the custom skaters' texture-set list
  // Button prompts by key name: the main menu's three, the options screen's four.
  image.text(0x534568, "CROSS");
  image.text(0x52B714, "TRIANGLE");
  image.text(0x534558, "START");
  image.text(0x535CB0, "CROSS");
  image.text(0x535CA0, "TRIANGLE");
  image.text(0x535C90, "START");
  image.text(0x525400, "CROSS");
  // Log lines that name the front end's steps in the output.
  image.text(0x52CCA0, "front end: next screen");
  image.text(0x52CBA4, "front end: quit");
}

// The key-name table of the button prompts: {u16 pad buttons, 2 bytes, key
// name, button picture}.
void prompt_keys(GuestImage& image) {
  const struct {
    std::uint16_t buttons;
    const char* key;
    const char* picture;
  } rows[] = {{0x40, "CROSS", "BUTX.BMP"}, {0x10, "TRIANGLE", "BUTT.BMP"}, {0x800, "START", "BUTS.BMP"}};
  std::uint32_t at = 0x54A3A8;
  for (const auto& row : rows) {
    image.u16(at, row.buttons);
    image.text_word(at + 4, row.key);
    image.text_word(at + 8, row.picture);
    at += 12;
  }
}

// Key names, the keyboard bindings table and the key sets. Slot order of the
// key sets: Triangle, Cross, Square, Circle, Up, Down, Left, Right, L1, L2,
// R1, R2, Start, Select.
void key_tables(GuestImage& image) {
  std::array<std::string, 256> names;
  for (int code = 0; code < 256; ++code) {
    char name[8];
    std::snprintf(name, sizeof name, "K%02X", code);
    names[code] = name;
  }
  names[0] = "NONE";
  const char* rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  const int firsts[] = {0x10, 0x1E, 0x2C};
  for (int r = 0; r < 3; ++r) {
    for (int i = 0; rows[r][i] != '\0'; ++i) names[firsts[r] + i] = std::string(1, rows[r][i]);
  }
  for (int i = 0; i < 9; ++i) names[0x02 + i] = std::string(1, static_cast<char>('1' + i));
  names[0x0B] = "0";
  names[0x01] = "ESCAPE";
  names[0x1C] = "RETURN";
  names[0x39] = "SPACE";
  names[0xC8] = "UPARROW";
  names[0xD0] = "DOWNARROW";
  names[0xCB] = "LEFTARROW";
  names[0xCD] = "RIGHTARROW";
  for (int code = 0; code < 256; ++code) image.text_word(0x52EFF0 + 4 * static_cast<std::uint32_t>(code), names[code]);

  // The play set (and its defaults) as the keyboard bindings table names it.
  const struct {
    const char* key;
    std::uint32_t slot;
    std::array<std::uint8_t, 3> codes;
  } play[] = {
      {"UP", 4, {0xC8, 0, 0}},    {"DOWN", 5, {0xD0, 0, 0}},     {"LEFT", 6, {0xCB, 0, 0}},
      {"RIGHT", 7, {0xCD, 0, 0}}, {"JUMP", 1, {0x1E, 0x39, 0}},  {"GRIND", 0, {0x1F, 0, 0}},
      {"GRAB", 3, {0x20, 0, 0}},  {"KICK", 2, {0x21, 0, 0}},     {"SPINLEFT", 8, {0x10, 0, 0}},
      {"NOLLIE", 9, {0x11, 0, 0}}, {"SPINRIGHT", 10, {0x12, 0, 0}}, {"SWITCH", 11, {0x13, 0, 0}},
      {"PAUSE", 12, {0x01, 0x1C, 0}}, {"CAMERA", 13, {0x2E, 0, 0}},
  };
  std::uint32_t record = 0x54AE28;
  for (const auto& row : play) {
    const std::string chord{static_cast<char>(row.codes[0]), static_cast<char>(row.codes[1]),
                            static_cast<char>(row.codes[2]), '\0'};
    image.text_word(record, row.key);
    image.u32(record + 4, 0x54AD94 + 4 * row.slot);
    image.put(0x54AD94 + 4 * row.slot, chord);
    image.put(0x54ACE8 + 4 * row.slot, chord);
    record += 8;
  }
  image.words(record, {0, 0});
  // The menu set (retail data): Escape backs out, Space chooses (Return is
  // the front end's own Cross), the arrows move.
  const std::array<std::uint8_t, 14> menu = {0x01, 0x39, 0, 0, 0xC8, 0xD0, 0xCB, 0xCD, 0, 0, 0, 0, 0, 0};
  for (std::uint32_t slot = 0; slot < menu.size(); ++slot) {
    const std::uint32_t at = slot < 2 ? 0x54AD20 + 4 * slot : 0x54AD2C + 4 * (slot - 2);
    image.put(at, std::string{static_cast<char>(menu[slot]), '\0', '\0', '\0'});
  }
  // The joystick bindings and their setting keys.
  const struct {
    std::uint32_t word, key;
    std::int32_t button;
    const char* name;
  } joystick[] = {
      {0x54AE04, 0x54AED0, 1, "JUMP"},     {0x54AE08, 0x531370, 4, "GRIND"},  {0x54AE0C, 0x54AEC8, 2, "GRAB"},
      {0x6A6984, 0x54AEC0, 0, "KICK"},     {0x54AE10, 0x54AEB4, 3, "SPINLEFT"}, {0x54AE18, 0x5330D4, 6, "NOLLIE"},
      {0x54AE14, 0x54AEA8, 5, "SPINRIGHT"}, {0x54AE1C, 0x54AEA0, 7, "SWITCH"}, {0x54AE20, 0x531310, -1, "PAUSE"},
      {0x54AE24, 0x531308, -1, "CAMERA"},
  };
  for (const auto& row : joystick) {
    image.u32(row.word, static_cast<std::uint32_t>(row.button));
    image.text(row.key, row.name);
  }
  image.text(0x531138, "KEYBOARD");
  image.text(0x54B08C, "JOYPAD");
}

// The main menu's wheel: seven entries {angle, first-pad answer, second-pad
// answer}, a seventh of a turn apart. Entry 0's answers are rewritten at
// every poll; the others choose career (33), single play (32), two players
// (40), free skating (38), create-a-skater (35) and the options (43).
void main_menu_entries(GuestImage& image) {
  const std::array<std::uint32_t, 7> answers = {39, 33, 32, 40, 38, 35, 43};
  for (std::uint32_t i = 0; i < answers.size(); ++i) {
    image.words(0x534504 + 12 * i, {585 * i, answers[i], answers[i]});
  }
}

// Retail virtual tables, slot by slot. Slots of a screen element: 0 delete,
// 1 update, 2 draw, 3 width, 4 load, 5 snap x, 6 snap y, 7 mouse hook. A
// window has no width of its own: its slot 3 answers 0, so the mouse hook
// finds nothing in its own rectangle (these two slots are the fixture's
// choice).
void vtables(GuestImage& image) {
  using namespace natives;
  vtable(image, 0x519828, {0x4BB770});                  // trick manager: deleting destructor
  vtable(image, 0x5189F4, {0x449CB0, 0x44A070});        // font: delete, draw
  vtable(image, 0x5196A8, {kElementDelete, kElementUpdate, 0, kAnswerZero, 0, kElementSnapX, kElementSnapY,
                           kElementPick});
  vtable(image, 0x5196C8, {kWindowDelete, kWindowUpdate, kWindowDraw, kAnswerZero, 0, kWindowSnapX, kWindowSnapY,
                           kElementPick});
  vtable(image, 0x5196E8, {0x4AC970, kElementUpdate, 0x4ACB50, 0x4ACBD0, 0, kElementSnapX, kElementSnapY,
                           0x4DCA60});  // text element
  vtable(image, 0x519708, {0x4ACD60, kElementUpdate, 0x4ACE20, 0x4ACE60, 0, kElementSnapX, kElementSnapY,
                           0x4DCB30});  // picture element
  vtable(image, 0x519560, {0x4A1DD0, kWindowUpdate, kWindowDraw, 0x4A1E00, 0, kWindowSnapX, kWindowSnapY,
                           0x4DCC20});  // button prompt
  vtable(image, 0x518D78, {0x46B4F0, 0x46B690, 0x46B5D0, kAnswerZero, 0, kWindowSnapX, kWindowSnapY,
                           kElementPick});  // main menu window
  vtable(image, 0x518D98, {0x46B9A0, 0x46BA50, 0x46BCE0, kAnswerZero, 0, kWindowSnapX, kWindowSnapY,
                           kElementPick});  // main menu wheel
  vtable(image, 0x518DB8, {0x46C080, 0x46C120, 0x46C3D0, kAnswerZero, 0, kWindowSnapX, kWindowSnapY,
                           kElementPick});  // card check window
  // 2-D images: 0 delete, 3 draw, 4 mouse pick.
  vtable(image, 0x518A54, {0x456CF0, 0, 0, 0x457160, 0x4DCB70});
  vtable(image, 0x518A68, {0x457520, 0, 0, 0x457160, 0x4DCB70});
  vtable(image, 0x518A7C, {0x4578A0, 0, 0, 0x457160, 0x4DCB70});
  // Stepper row: delete, position, draw, highlight, value, step, snap (none).
  vtable(image, 0x51854C, {0x418B20, 0x418B60, 0x418B80, 0x46F6D0, 0x46F6E0, 0x418D30, kNothing});
  // Menu lists: delete, arrows, layout, draw, snap, navigate, add; slot 7,
  // called after every move with its answer unused, does nothing.
  vtable(image, 0x518EF8, {0x470CF0, 0x470A70, 0x470D20, 0x470EC0, 0x470F50, 0x470F80, 0x471050, kNothing});
  vtable(image, 0x518F18, {0x471180, 0x470A70, 0x4711B0, 0x471370, 0x471550, 0x471650, 0x471750, kNothing});
  // The options screen and its pages: delete, update, draw, then a window's.
  const struct {
    std::uint32_t vtable, remove, update, draw;
  } pages[] = {
      {0x5193C4, 0x482460, 0x482A40, 0x482950},  // the options menu
      {0x5193E4, 0x484AF0, 0x484C10, 0x4850F0},  // gap checklist
      {0x519404, 0x485C90, 0x485D80, 0x485F90},  // high scores
      {0x519424, 0x4866E0, 0x486790, 0x4867A0},  // movie list
      {0x519444, 0x486E80, 0x486F80, 0x487130},  // sound levels
      {0x519464, 0x487330, 0x487360, 0x487370},  // card page
      {0x519484, 0x487410, 0x487440, 0x487450},  // replay page
      {0x5194A4, 0x487C10, 0x487DC0, 0x487DD0},  // controls menu
      {0x5194C4, 0x488D50, 0x488E30, 0x488E40},  // cheats page
  };
  for (const auto& page : pages) {
    vtable(image, page.vtable, {page.remove, page.update, page.draw, kAnswerZero, 0, kWindowSnapX, kWindowSnapY,
                                kElementPick});
  }
  // The 3-D model view, a screen element: delete, update, draw.
  vtable(image, 0x518594, {0x419140, 0x4191F0, 0x419220, kAnswerZero, 0, kElementSnapX, kElementSnapY, kElementPick});
  vtable(image, 0x519388, {0x47FE00});  // PSX object record: delete
  vtable(image, 0x51938C, {0x480140});  // object: delete
}

// The texts table: every word from 0x52E2E8 to 0x52EB20 names a text (menu
// entries, headings, cheat names); the ones no step above set get a made-up
// text naming their own word.
void texts_table(GuestImage& image) {
  for (std::uint32_t word = 0x52E2E8; word <= 0x52EB20; word += 4) {
    if (image.written(word)) continue;
    char text[12];
    std::snprintf(text, sizeof text, "T%06X", word);
    image.text_word(word, text);
  }
}

}  // namespace

std::vector<ImageBlock> synthetic_image_blocks() {
  GuestImage image(kPool);
  initializer_table(image);
  startup_words(image);
  float_constants(image);
  synthetic_render_words(image);
  settings_texts(image);
  characters(image);
  movies(image);
  screen_files(image);
  prompt_keys(image);
  key_tables(image);
  main_menu_entries(image);
  synthetic_level_words(image);
  synthetic_checked_words(image);
  vtables(image);
  texts_table(image);
  return image.blocks();
}

std::string synthetic_static_image() { return build_static_image(synthetic_image_blocks()); }

}  // namespace plankrun::testing
