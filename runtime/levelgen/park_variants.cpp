// The park's theme and size: switching the level generator record to
// another variant, loading the theme's piece models with their regions and
// rails, the sky colours and fog of the theme and size, the fog pulled in
// while the frame's primitive buffer runs full, and the face budget left.

#include <algorithm>
#include <string>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/genobjs/gen_layout.h"
#include "runtime/levelgen/level_gen.h"
#include "runtime/levelgen/level_gen_layout.h"
#include "runtime/levelgen/source_region.h"
#include "runtime/pcplatform/menu_mouse_globals.h"

namespace plankrun::runtime::levelgen {

namespace {

namespace views = core::views;
namespace G = genobjs::layout;
using namespace layout;

// Retail texts.
constexpr std::uint32_t kSizeLogText = 0x52AB10, kThemeLogText = 0x52AAF0;
constexpr std::uint32_t kTooManyDefinitions = 0x52AA00, kTooManyModels = 0x52A9E8;

// Retail routines reached by address.
constexpr std::uint32_t kQueueResource = 0x4B37A0;  // PSX_QueueResource
constexpr std::uint32_t kDrainSpooler = 0x4B3DF0;   // PSX_DrainSpooler
constexpr std::uint32_t kUpdateSky = 0x42FC70;      // Db_UpdateSky
constexpr std::uint32_t kSetFogRange = 0x464710;    // M3D_SetFogRange

constexpr std::uint32_t kKeep = 0xFFFFFFFFu;

// A region name in one of the record's 16-byte name fields: a longer name is
// cut to the field rather than run into the words after it.
std::string field_name(const std::string& name) { return name.substr(0, kRecordNameBytes - 1); }

// Game modes whose play builds take fog column 1.
bool near_fog_mode(std::uint32_t mode) { return mode == 4 || mode == 5 || mode == 8 || mode == 9; }

}  // namespace

// 0x43A280 LevelGen_SelectVariant
void LevelGen::select_variant(std::uint32_t record, std::uint32_t theme, std::uint32_t size_index, std::uint32_t reset) {
  auto& memory = bridge.memory;
  const std::uint32_t old_theme = views::global_word(memory, kTheme);
  const std::uint32_t old_size = views::global_word(memory, kSizeIndex);
  const bool size_changes = size_index != kKeep && size_index != old_size;
  const bool theme_changes = theme != kKeep && theme != old_theme;

  unload_out_psx(1);
  release_pieces(record);
  free_floor_pieces(record);
  free_gaps(record);
  free_starts(record);
  gen_objs->out_cleanup();

  if (!size_changes && !theme_changes) {
    gen_objs->out_init();
    init_statics(reset != 0);
    set_fog(record, 0);
    return;
  }
  free_maps(record);
  const std::uint32_t size = size_index != kKeep ? size_index : old_size;
  views::set_global_word(memory, kSizeIndex, size);
  views::set_global_word(memory, kGridWidth, views::word_at(memory, kSizeTable + 8 * size));
  views::set_global_word(memory, kGridHeight, views::word_at(memory, kSizeTable + 8 * size + 4));
  log(kSizeLogText);
  const std::uint32_t t = theme != kKeep ? theme : old_theme;
  views::set_global_word(memory, kTheme, t);
  put_string(kLevelName, "Ed" + std::to_string(t + 1));
  log(kThemeLogText);
  put_string(kModelFileName, "SkEd" + std::to_string(t + 1));
  load_models(record, kModelFileName);
  gen_objs->out_init();
  alloc_maps(record);
  init_statics(reset != 0);
  translate_references(t);
  set_fog(record, 0);
}

// 0x439B70 LevelGen_LoadModels. More than 250 object definitions or models
// are reported, and only the first 250 are bound: the record has no more
// input model slots. Unloading the models first always leaves the source
// region unloaded, so the load never finds one still there.
void LevelGen::load_models(std::uint32_t record, std::uint32_t name) {
  auto& memory = bridge.memory;
  const bool play = views::byte_at(memory, record + kPlayBuild) != 0;
  if (play) views::set_global_byte(memory, kPaletteCreation, 1);
  unload_models(record);
  gen_objs->model_info_clear(false);
  const std::string n = pcplatform::menumouse::text_up_to(memory, name, kNameLimit);

  put_string(record + kLightsName, field_name(n + "_L"));
  views::set_word_at(memory, record + kLightsRegion, engine_value(kQueueResource, {record + kLightsName, 0, 0, 1}));
  engine(kDrainSpooler);
  const std::uint32_t size = views::global_word(memory, kSizeIndex);
  put_string(record + kWorldName, field_name(n + "_W" + std::to_string(size + 1)));
  views::set_word_at(memory, record + kWorldRegion, engine_value(kQueueResource, {record + kWorldName, 0, 0, 0}));
  engine(kDrainSpooler);
  views::set_word_at(memory, record + kSourceRegion, engine_value(kQueueResource, {name, 0, 0, 0}));
  put_string(record + kSourceName, field_name(n));
  engine(kDrainSpooler);

  const std::uint32_t region = source_region_record(memory, record, "LevelGen_LoadModels");
  const std::uint32_t table = views::word_at(memory, region + kRegionImage);
  const std::uint32_t definitions = views::word_at(memory, table + kTableDefinitions);
  if (definitions > kTableLimit) bridge.services.assert_failed(kTooManyDefinitions);
  const std::uint32_t models_at = table + kTableDefinitions + 4 + G::kInModelBytes * definitions;
  const std::uint32_t models = views::word_at(memory, models_at);
  if (models > kTableLimit) bridge.services.assert_failed(kTooManyModels);
  const std::uint32_t bound = std::min(models, kTableLimit);
  views::set_word_at(memory, record + kInputModelCount, bound);

  const std::uint32_t objects = views::word_at(memory, region + kRegionObjects);
  for (std::uint32_t k = 0; k < std::min(definitions, kTableLimit); ++k) {
    const std::uint32_t model = record + kInputModels + G::kInModelBytes * k;
    const std::uint32_t object = objects + kObjectRecordBytes * k + kObjectPosition;
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
      views::set_half_at(memory, model + G::kInPosition + 2 * axis, views::word_at(memory, object + 4 * axis) >> 12);
    }
  }
  for (std::uint32_t k = 0; k < bound; ++k) {
    gen_objs->in_set_data(record + kInputModels + G::kInModelBytes * k, views::word_at(memory, models_at + 4 + 4 * k), k);
  }
  put_string(kTriggerFileName, n + "_T");
  load_rails(record, kTriggerFileName);
  views::set_global_byte(memory, kPaletteCreation, 0);
}

// 0x43F5E0 LevelGen_SetFog
void LevelGen::set_fog(std::uint32_t record, std::uint32_t halve) {
  auto& memory = bridge.memory;
  const std::uint32_t theme = views::global_word(memory, kTheme);
  const bool editor = views::byte_at(memory, record + kPlayBuild) == 0;
  const std::uint32_t sky = kSkyTable + kSkyRowBytes * theme + (editor ? 4 : 0);
  views::set_global_word(memory, kDisplayColour, views::word_at(memory, sky + kSkyDisplayColour));
  views::set_global_word(memory, kSkyColour, views::word_at(memory, sky + kSkyColourWord));
  engine(kUpdateSky);
  const std::uint32_t column = editor ? kEditorFogColumn : near_fog_mode(views::global_word(memory, kGameMode)) ? 1 : 0;
  const std::uint32_t fog = kFogTable + kFogRowBytes * views::global_word(memory, kSizeIndex) + 4 * column;
  std::int32_t start = views::int_at(memory, fog), range = views::int_at(memory, fog + kFogRanges);
  if (halve != 0) start >>= 1, range >>= 1;
  views::set_word_at(memory, record + kFogStart, static_cast<std::uint32_t>(start));
  views::set_word_at(memory, record + kFogRange, static_cast<std::uint32_t>(range));
  engine(kSetFogRange, {kFogChannel, static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(range)});
}

// 0x43F6C0 LevelGen_DimFog: nothing until the next primitive lies past the buffer's end less 64.
void LevelGen::dim_fog(std::uint32_t record) {
  auto& memory = bridge.memory;
  if (views::global_word(memory, kNextPrimitive) <= views::global_word(memory, kPrimitiveEnd) - kPrimitiveMargin) return;
  const std::uint32_t product = views::word_at(memory, record + kFogStart) * 95u;  // the 32-bit product
  const std::int32_t start = static_cast<std::int32_t>(product) / 100;
  views::set_word_at(memory, record + kFogStart, static_cast<std::uint32_t>(start));
  engine(kSetFogRange, {kFogChannel, static_cast<std::uint32_t>(start), views::word_at(memory, record + kFogRange)});
}

// 0x43F710 LevelGen_ZoneRoom
std::uint32_t LevelGen::zone_room() {
  const auto left = static_cast<std::int32_t>(static_cast<std::uint32_t>(kFaceBudget) -
                                              views::global_word(bridge.memory, kFaceTotal));  // 32-bit, as retail
  return left > 0 ? static_cast<std::uint32_t>(left) : 0;
}

}  // namespace plankrun::runtime::levelgen
