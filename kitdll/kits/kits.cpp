/*
 * Constructs the aggregate in two stages. The initializer list hands each kit the same guest
 * memory and service bridge, and gives some a pointer to an earlier member. The body then joins
 * the maths precision settings, which needs those members to exist already.
 */
#include "kitdll/kits/kits.h"

#include "kitdll/natives/caller_precision.h"

namespace plankrun::kitdll {

// C++ initializes members in the header's declaration order, whatever the order here, so a linked
// member must stay declared above its user. Near-twins are not interchangeable: custom_skaters
// takes custom_skater_manager, not skater_manager, and level_gen takes level_gen_objs, not
// gen_objs.
Kits::Kits(runtime::flat_memory::RetailMemory& memory, runtime::RetailServices& services)
    : skater_kit(memory, services),
      m3d_kit(memory, services),
      math_kit(memory, services),
      core_kit(memory, services, false),
      heap_kit(memory, services),
      rail_kit(memory, services),
      camera_kit(memory, services),
      world_kit(memory, services),
      bit_kit(memory, services),
      skater_manager(memory, services),
      career(memory, services, &skater_manager),
      competition(memory, services),
      panel(memory, services),
      create_color(memory, services),
      texture_sets(memory, services),
      custom_skater_manager(memory, services),
      custom_skaters(memory, services, &custom_skater_manager, &texture_sets),
      create_parts(memory, services),
      create_spool(memory, services),
      create_palette(memory, services, &create_color, &texture_sets),
      create_stitch(memory, services),
      create_obj_kit(memory, services),
      font_tools(memory, services),
      mess(memory, services, &font_tools),
      window_base(memory, services, &font_tools),
      text_effects(memory, services, &font_tools),
      render_kit(memory, services),
      psx_spool(memory, services),
      player_spooler(memory, services),
      skater_spool(memory, services, &player_spooler, &psx_spool),
      pre_manager(memory, services),
      file_loader(memory, services),
      audio_game(memory, services),
      mmu_kit(memory, services),
      net_game(memory, services),
      video_kit(memory, services),
      gen_objs(memory, services),
      pad_input(memory, services),
      pc_system(memory, services, &pad_input),
      screens_kit(memory, services),
      level_editor(memory, services),
      level_gen_objs(memory, services),
      level_gen(memory, services, &level_gen_objs),
      resource_kit(memory, services),
      texture_kit(memory, services),
      psx_env_kit(memory, services),
      draw_kit(memory, services) {
  // These are addresses inside this object, one reason it must not be copied or moved. A maths kit
  // left off the list, such as bit_kit.core.math, does not follow the word.
  caller_precision_word.follow({&skater_kit.math.precision, &m3d_kit.math.precision, &math_kit.precision,
                                &core_kit.math.precision, &bit_kit.geometry.math.precision,
                                &create_obj_kit.geometry.math.precision, &render_kit.geometry.math.precision});
  // Both kits get the flag's address instead of its value, so they can see later changes to it.
  camera_kit.caller_precision = &caller_precision_flag;
  world_kit.caller_precision_source = &caller_precision_flag;
}

}  // namespace plankrun::kitdll
