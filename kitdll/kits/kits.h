#pragma once
// Kits: the one object that holds every kit of the game library, each exactly
// once, in a fixed member order that is also the construction order. Only the
// entry thunks address it: a thunk runs one method of one member, or of a kit
// embedded in a member. Kits that need each other at run time call through
// retail addresses; the only direct links are the pointers the constructor
// wires, each to a member declared before the one that holds it.
//
// Built from the library's one guest memory and one service bridge; no other
// input, and no guest memory is touched. Not copyable: members point into the
// object itself.

#include "runtime/bitkit/bit_kit.h"
#include "runtime/bridge/retail_memory.h"
#include "runtime/bridge/retail_services.h"
#include "runtime/camerakit/camera_kit.h"
#include "runtime/career/career.h"
#include "runtime/competition/competition.h"
#include "runtime/core/core_kit.h"
#include "runtime/create/create_color.h"
#include "runtime/create/create_palette.h"
#include "runtime/create/create_parts.h"
#include "runtime/create/create_spool.h"
#include "runtime/create/create_stitch.h"
#include "runtime/create/custom_skaters.h"
#include "runtime/create/texture_sets.h"
#include "runtime/createobj/create_obj_kit.h"
#include "runtime/drawkit/draw_kit.h"
#include "runtime/fileio/file_loader.h"
#include "runtime/frontend/text/font_tools.h"
#include "runtime/frontend/text/mess.h"
#include "runtime/frontend/text/text_effects.h"
#include "runtime/frontend/elements/window_base.h"
#include "runtime/genobjs/gen_objs.h"
#include "runtime/heap/heap_kit.h"
#include "runtime/hud/panel.h"
#include "runtime/leveleditor/level_editor.h"
#include "runtime/levelgen/level_gen.h"
#include "runtime/m3d/m3d_kit.h"
#include "runtime/mathkit/math_kit.h"
#include "runtime/mmu/mmu_kit.h"
#include "runtime/pcplatform/audio_game.h"
#include "runtime/pcplatform/net_game.h"
#include "runtime/pcplatform/pad_input.h"
#include "runtime/pcplatform/pc_system.h"
#include "runtime/pre/pre_manager.h"
#include "runtime/psx/psx_spool.h"
#include "runtime/psxenvkit/psx_env_kit.h"
#include "runtime/pspool/player_spooler.h"
#include "runtime/rail/rail_kit.h"
#include "runtime/renderkit/render_kit.h"
#include "runtime/resourcekit/resource_kit.h"
#include "runtime/screenskit/screens_kit.h"
#include "runtime/skater/skater_manager.h"
#include "runtime/skaterkit/skater_kit.h"
#include "runtime/skaterspool/skater_spool.h"
#include "runtime/texturekit/texture_kit.h"
#include "runtime/videokit/video_kit.h"
#include "runtime/worldkit/world_kit.h"

namespace plankrun::kitdll {

class Kits {
 public:
  Kits(runtime::flat_memory::RetailMemory& memory, runtime::RetailServices& services);
  Kits(const Kits&) = delete;
  Kits& operator=(const Kits&) = delete;

  // The precision word that seven maths kits below follow (precision_flags.h).
  runtime::mathkit::SharedPrecision caller_precision_word;
  runtime::skaterkit::SkaterKit skater_kit;                 // 1
  runtime::m3d::M3dKit m3d_kit;                             // 2
  runtime::mathkit::MathKit math_kit;                       // 3
  runtime::core::CoreKit core_kit;                          // 4
  runtime::heap::HeapKit heap_kit;                          // 5
  runtime::rail::RailKit rail_kit;                          // 6
  runtime::camerakit::CameraKit camera_kit;                 // 7
  runtime::worldkit::WorldKit world_kit;                    // 8
  runtime::bitkit::BitKit bit_kit;                          // 9
  runtime::skater::SkaterManager skater_manager;            // 10
  runtime::career::Career career;                           // 11: uses 10
  runtime::competition::Competition competition;            // 12
  runtime::hud::Panel panel;                                // 13
  runtime::create::CreateColor create_color;                // 14
  runtime::create::TextureSets texture_sets;                // 15
  runtime::skater::SkaterManager custom_skater_manager;     // 16: the custom skaters' own roster
  runtime::create::CustomSkaters custom_skaters;            // 17: uses 16 and 15
  runtime::create::CreateParts create_parts;                // 18
  runtime::create::CreateSpool create_spool;                // 19
  runtime::create::CreatePalette create_palette;            // 20: uses 14 and 15
  runtime::create::CreateStitch create_stitch;              // 21
  runtime::createobj::CreateObjKit create_obj_kit;          // 22
  runtime::frontend::FontTools font_tools;                  // 23
  runtime::frontend::Mess mess;                             // 24: uses 23
  runtime::frontend::WindowBase window_base;                // 25: uses 23
  runtime::frontend::TextEffects text_effects;              // 26: uses 23
  runtime::renderkit::RenderKit render_kit;                 // 27
  runtime::psx::PsxSpool psx_spool;                         // 28
  runtime::pspool::PlayerSpooler player_spooler;            // 29
  runtime::skaterspool::SkaterSpool skater_spool;           // 30: uses 29
  runtime::pre::PreManager pre_manager;                     // 31
  runtime::fileio::FileLoader file_loader;                  // 32
  runtime::pcplatform::AudioGame audio_game;                // 33
  runtime::mmu::MmuKit mmu_kit;                             // 34
  runtime::pcplatform::NetGame net_game;                    // 35
  runtime::videokit::VideoKit video_kit;                    // 36
  runtime::genobjs::GenObjs gen_objs;                       // 37
  runtime::pcplatform::PadInput pad_input;                  // 38
  runtime::pcplatform::PcSystem pc_system;                  // 39: uses 38
  runtime::screenskit::ScreensKit screens_kit;              // 40
  runtime::leveleditor::LevelEditor level_editor;           // 41
  runtime::genobjs::GenObjs level_gen_objs;                 // 42: the level generator's own
  runtime::levelgen::LevelGen level_gen;                    // 43: uses 42
  runtime::resourcekit::ResourceKit resource_kit;           // 44
  runtime::texturekit::TextureKit texture_kit;              // 45
  runtime::psxenvkit::PsxEnvKit psx_env_kit;                // 46
  runtime::drawkit::DrawKit draw_kit;                       // 47
};

// The guest memory every member works on (the same for all of them).
inline runtime::flat_memory::RetailMemory& memory_of(Kits& kits) { return kits.skater_kit.bridge.memory; }

}  // namespace plankrun::kitdll
