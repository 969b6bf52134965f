// The synthetic level's files: environment, trigger file, skater model and
// animations, trick file.

#include "tests/support/synthetic_level.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "tests/support/tricks_bin_builder.h"

namespace plankrun::testing {

namespace {

using Point = std::array<int, 3>;

void put_word(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
void put_half(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// A model of flat quads. The face test takes a quad's outline as V0, V1,
// V3, V2 and counts a crossing only when (V1 - V0) x (V2 - V0) points the
// way the line runs, away from the front; so each quad is given by its
// outline and the side its front faces, and its normal is the unit Q12
// vector on that side.
class Mesh {
 public:
  // Untextured faces take a flat colour (retail order: byte 0 red, byte 1
  // green, byte 2 blue). Flags 0 are drawn opaque: the set-up toggles bit
  // 7 of a face without bit 6, and a face is drawn when bit 6 or bit 7 is
  // set. Flags 0x80 become 0: a face that is never drawn.
  explicit Mesh(std::uint32_t colour, std::uint16_t flags = 0) : colour_(colour), flags_(flags) {}

  std::uint32_t vertex(Point p) {
    const auto found = std::find(points_.begin(), points_.end(), p);
    if (found != points_.end()) return static_cast<std::uint32_t>(found - points_.begin());
    points_.push_back(p);
    return static_cast<std::uint32_t>(points_.size() - 1);
  }

  void quad(Point a, Point b, Point c, Point d, Point front, std::int16_t surface = 0) {
    std::array<std::uint32_t, 4> outline = {vertex(a), vertex(b), vertex(c), vertex(d)};
    auto normal_of = [this](const std::array<std::uint32_t, 4>& o) {
      const Point v0 = points_[o[0]], v1 = points_[o[1]], v2 = points_[o[3]];
      const double e1[3] = {double(v1[0] - v0[0]), double(v1[1] - v0[1]), double(v1[2] - v0[2])};
      const double e2[3] = {double(v2[0] - v0[0]), double(v2[1] - v0[1]), double(v2[2] - v0[2])};
      return std::array<double, 3>{-(e1[1] * e2[2] - e1[2] * e2[1]), -(e1[2] * e2[0] - e1[0] * e2[2]),
                                   -(e1[0] * e2[1] - e1[1] * e2[0])};
    };
    std::array<double, 3> n = normal_of(outline);
    if (n[0] * front[0] + n[1] * front[1] + n[2] * front[2] < 0) {
      std::swap(outline[1], outline[3]);
      n = normal_of(outline);
    }
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    normals_.push_back({static_cast<std::int16_t>(std::lround(4096 * n[0] / length)),
                        static_cast<std::int16_t>(std::lround(4096 * n[1] / length)),
                        static_cast<std::int16_t>(std::lround(4096 * n[2] / length)), 0});
    PsxFaceSpec face;
    face.flags = flags_;  // a four-sided face without texture
    face.word8 = colour_;
    // 20 bytes: the collision reads up to +15; the word at +16 (a textured
    // face's texture index) is 0.
    face.size = 20;
    face.half12 = static_cast<std::int16_t>(normals_.size() - 1);  // the normal index; the set-up multiplies it by 8
    face.half14 = surface;  // 0: a solid face that every query counts; 2: a command-point face
    face.corners = {static_cast<std::uint8_t>(outline[0]), static_cast<std::uint8_t>(outline[1]),
                    static_cast<std::uint8_t>(outline[3]), static_cast<std::uint8_t>(outline[2])};
    faces_.push_back(face);
  }

  // The model record: flag bit 3 (every model has it), bounds and radius
  // enclosing the vertices, and a level of detail of its own: drawn up to
  // the largest view depth (+24 = 0x7FFF, the near formula's widest reach;
  // 0xFFFF would take the loader's default distance instead) with no
  // coarser model after it (+26 = 0xFFFF ends the object pass's chain,
  // which otherwise follows +26 as a model index; with 0 a model of index 0
  // names itself and the chain never ends).
  PsxModelSpec2 model() const {
    PsxModelSpec2 m;
    m.flags = 0x08;
    m.half24 = 0x7FFF;
    m.half26 = 0xFFFF;
    std::array<int, 3> low = points_.front(), high = points_.front();
    double radius = 0;
    for (const Point& p : points_) {
      m.vertices.push_back({static_cast<std::int16_t>(p[0]), static_cast<std::int16_t>(p[1]),
                            static_cast<std::int16_t>(p[2]), 0});
      for (int axis = 0; axis < 3; ++axis) {
        low[axis] = std::min(low[axis], p[axis]);
        high[axis] = std::max(high[axis], p[axis]);
      }
      radius = std::max(radius, std::sqrt(double(p[0]) * p[0] + double(p[1]) * p[1] + double(p[2]) * p[2]));
    }
    for (const auto& n : normals_) m.normals.push_back({n[0], n[1], n[2], 0});
    m.faces = faces_;
    m.radius = static_cast<std::int32_t>(std::ceil(radius)) * 4096;
    m.bounds = {static_cast<std::int16_t>(high[0]), static_cast<std::int16_t>(low[0]),
                static_cast<std::int16_t>(high[1]), static_cast<std::int16_t>(low[1]),
                static_cast<std::int16_t>(high[2]), static_cast<std::int16_t>(low[2])};
    return m;
  }

 private:
  std::vector<Point> points_;
  std::vector<std::array<std::int16_t, 4>> normals_;
  std::vector<PsxFaceSpec> faces_;
  std::uint32_t colour_;
  std::uint16_t flags_;
};

constexpr Point kUp = {0, -1, 0};

// Sixteenths of a world unit: the unit of a skater part's vertices.
constexpr int kSkaterModelScale = 16;

PsxModelSpec2 floor_model() {
  using G = SyntheticGeometry;
  Mesh mesh(kFloorColour);
  const int h = G::kFloorHalf;
  mesh.quad({-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}, kUp);
  return mesh.model();
}

PsxModelSpec2 ramp_model() {
  using G = SyntheticGeometry;
  Mesh mesh(kRampColour);
  const int w = G::kRampHalfWidth;
  mesh.quad({-w, 0, G::kRampNear}, {w, 0, G::kRampNear}, {w, -G::kRampHeight, G::kRampFar},
            {-w, -G::kRampHeight, G::kRampFar}, kUp);
  return mesh.model();
}

// The rail's top, around its item's position: long along z, narrow along x.
PsxModelSpec2 rail_model() {
  using G = SyntheticGeometry;
  Mesh mesh(kRailColour);
  const int l = G::kRailHalfLength, w = G::kRailHalfWidth;
  mesh.quad({-w, 0, -l}, {w, 0, -l}, {w, 0, l}, {-w, 0, l}, kUp);
  return mesh.model();
}

// The gate: its one face faces the skater coming from the restart point
// (towards -z) and only fires the command point of its model; it is never
// drawn.
PsxModelSpec2 gate_model() {
  using G = SyntheticGeometry;
  Mesh mesh(0, 0x80);
  const int w = G::kRampHalfWidth, z = G::kGateZ, h = G::kGateHeight;
  mesh.quad({-w, 0, z}, {w, 0, z}, {w, -h, z}, {-w, -h, z}, {0, 0, -1}, 2);
  return mesh.model();
}

// A box of six outward faces.
PsxModelSpec2 box_model(Point low, Point high) {
  Mesh mesh(kSkaterColour);
  const auto [x0, y0, z0] = low;
  const auto [x1, y1, z1] = high;
  mesh.quad({x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}, {0, -1, 0});
  mesh.quad({x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}, {0, 1, 0});
  mesh.quad({x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}, {0, 0, -1});
  mesh.quad({x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {0, 0, 1});
  mesh.quad({x0, y0, z0}, {x0, y1, z0}, {x0, y1, z1}, {x0, y0, z1}, {-1, 0, 0});
  mesh.quad({x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, {1, 0, 0});
  // Marked (+26 = 0xFFFF, as every model of the mesh): a stripped model
  // file keeps the checksums of its marked models only, and the skater's
  // parts keep theirs.
  return mesh.model();
}

// A part without faces: the skater's parts that only fill its part table.
// It has no vertex either, so its bounds and radius are 0; it keeps the
// level of detail of every model (drawn at any depth, no coarser model,
// which is also the strip's mark: the file keeps its checksum).
PsxModelSpec2 empty_part_model() {
  PsxModelSpec2 m;
  m.flags = 0x08;
  m.half24 = 0x7FFF;
  m.half26 = 0xFFFF;
  return m;
}

// The head: a box whose top face (its first) is textured with the head's
// one texture. The face takes the textured layout: 32 bytes, the texture's
// index (0, the file's one texture) at +16, which the parse turns into the
// scene material, and texture coordinates at +20..+27 (0: every corner on
// texel (0, 0), which holds palette entry 0). The material choice scores
// the textures of the head's faces by the palette entries their texels
// use; any texel counts, so this one scores 1 and the material is chosen.
PsxModelSpec2 head_model(Point low, Point high) {
  PsxModelSpec2 m = box_model(low, high);
  m.faces.front().flags |= 1;
  m.faces.front().size = 32;
  m.faces.front().texture = 0;
  return m;
}

std::uint32_t q12(int units) { return static_cast<std::uint32_t>(units * 4096); }

// Whether the outline [x0, x1] x [z0, z1] reaches into cell (cx, cz).
bool reaches(int cx, int cz, int x0, int x1, int z0, int z1) {
  using G = SyntheticGeometry;
  const int cell_x0 = -G::kFloorHalf + G::kCell * cx, cell_z0 = -G::kFloorHalf + G::kCell * cz;
  return x0 < cell_x0 + G::kCell && x1 > cell_x0 && z0 < cell_z0 + G::kCell && z1 > cell_z0;
}

}  // namespace

std::vector<std::uint32_t> synthetic_cell_items(int cx, int cz) {
  using G = SyntheticGeometry;
  std::vector<std::uint32_t> items = {kSynFloor};
  if (reaches(cx, cz, -G::kRampHalfWidth, G::kRampHalfWidth, G::kRampNear, G::kRampFar)) items.push_back(kSynRamp);
  const int rx = G::kRailPlace[0], rz = G::kRailPlace[2];
  if (reaches(cx, cz, rx - G::kRailHalfWidth, rx + G::kRailHalfWidth, rz - G::kRailHalfLength,
              rz + G::kRailHalfLength)) {
    items.push_back(kSynRail);
  }
  if (reaches(cx, cz, -G::kRampHalfWidth, G::kRampHalfWidth, G::kGateZ, G::kGateZ)) items.push_back(kSynGate);
  return items;
}

std::vector<std::uint8_t> synthetic_blockmap_data() {
  using G = SyntheticGeometry;
  std::vector<std::uint8_t> out;
  // Bounds: x low, z low, x high, z high (Q12); the cell size is derived
  // from the x bounds and the column count.
  put_word(out, q12(-G::kFloorHalf));
  put_word(out, q12(-G::kFloorHalf));
  put_word(out, q12(G::kFloorHalf));
  put_word(out, q12(G::kFloorHalf));
  put_word(out, G::kCells | G::kCells << 16);
  for (int cz = 0; cz < G::kCells; ++cz) {
    for (int cx = 0; cx < G::kCells; ++cx) {
      const std::vector<std::uint32_t> items = synthetic_cell_items(cx, cz);
      // The two words before the count and the one after the entries are
      // read by no routine; 0 here.
      put_word(out, 0);
      put_word(out, 0);
      put_word(out, static_cast<std::uint32_t>(items.size()));
      for (std::uint32_t item : items) put_word(out, item);
      put_word(out, 0);
    }
  }
  return out;
}

PsxFileSpec synthetic_environment_spec() {
  using G = SyntheticGeometry;
  PsxFileSpec spec;
  spec.models = {floor_model(), ramp_model(), rail_model(), gate_model()};
  spec.items = {PsxItemSpec{.model = kSynFloor}, PsxItemSpec{.model = kSynRamp},
                PsxItemSpec{.model = kSynRail,
                            .word4 = q12(G::kRailPlace[0]),
                            .word8 = q12(G::kRailPlace[1]),
                            .word12 = q12(G::kRailPlace[2])},
                PsxItemSpec{.model = kSynGate}};
  spec.model_checksums = {kSyntheticChecksums.begin(), kSyntheticChecksums.end()};
  spec.chunks = {{.type = kBlockmapChunk, .data = synthetic_blockmap_data()}};
  return spec;
}

std::vector<std::uint8_t> synthetic_environment() { return build_psx_file(synthetic_environment_spec()); }

namespace {

// A command stream's inline text: its bytes, the NUL and, when the NUL falls
// on an even offset, one pad byte, as 16-bit words (the interpreter goes on
// at the next even offset after the NUL).
std::vector<std::uint16_t> stream_text(const std::string& text) {
  std::string bytes = text + '\0';
  if (text.size() % 2 == 0) bytes += '\0';
  std::vector<std::uint16_t> words;
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    words.push_back(static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                               static_cast<std::uint8_t>(bytes[i + 1]) << 8));
  }
  return words;
}

}  // namespace

std::vector<std::uint16_t> synthetic_autoexec_stream() {
  std::vector<std::uint16_t> stream = {kLoadEnvironmentCommand};
  const std::vector<std::uint16_t> name = stream_text(kSyntheticLevelName);
  stream.insert(stream.end(), name.begin(), name.end());
  // The restart the skaters start on, chosen by name (the autoexec clears
  // the choice before it runs; without one the level start reports that no
  // restart is chosen and places nobody).
  stream.push_back(kSelectRestartCommand);
  const std::vector<std::uint16_t> restart = stream_text(kSyntheticRestartName);
  stream.insert(stream.end(), restart.begin(), restart.end());
  return stream;
}

std::vector<TrgNode> synthetic_trigger_nodes() {
  using G = SyntheticGeometry;
  const auto rail_node = [](const std::array<int, 3>& at, int link) {
    // The rail's trigger word: rail type 0, in games of any player count
    // (neither bit 4 nor bit 5); the level index is below 10, so it follows
    // the position at once.
    return trg_positioned(10, at, {link}, {0, 0});
  };
  return {
      trg_restart(kSyntheticStart, kSyntheticStartAngles, kSyntheticRestartName),
      trg_checksum_node(6, kSyntheticChecksums[kSynGate], {}, std::vector<std::uint16_t>{}),
      rail_node(G::kRailNear, kSynRailB),
      rail_node(G::kRailFar, kSynRailA),
      trg_stream_node(4, synthetic_autoexec_stream()),
      trg_end(),
  };
}

TrgFile synthetic_triggers() { return build_trg_file(synthetic_trigger_nodes()); }

std::vector<std::uint8_t> synthetic_hierarchy() {
  std::vector<std::uint8_t> hierarchy;
  for (std::uint32_t part = 0; part < kSkaterParts; ++part) put_half(hierarchy, 0);
  hierarchy.resize((hierarchy.size() + 3) & ~std::size_t{3}, 0);  // whole words: the loaders copy size / 4 words
  return hierarchy;
}

PsxFileSpec synthetic_skater_spec() {
  PsxFileSpec spec;
  // The hierarchy chunk: the model's set-up keeps its chunk list below it,
  // and the animation file's compaction moves it.
  spec.chunks = {{.type = kHierarchyChunk, .data = synthetic_hierarchy()}};
  // Pelvis, torso and head (parts 0, 1 and 16), 8 world units wide and 56
  // tall from the feet (y = 0) up. A part is drawn through its bone
  // transform, whose rotation the model state takes over 65536 (a Q12
  // identity becomes 1/16) and its translation over 16: a part's vertices
  // are in sixteenths of a world unit, so each box is given 16 times its
  // world size.
  constexpr int s = kSkaterModelScale;
  spec.models.assign(kSkaterParts, empty_part_model());
  spec.models[kSkaterPelvis] = box_model({-4 * s, -24 * s, -4 * s}, {4 * s, 0, 4 * s});
  spec.models[kSkaterTorso] = box_model({-4 * s, -48 * s, -4 * s}, {4 * s, -24 * s, 4 * s});
  spec.models[kSkaterHead] = head_model({-3 * s, -56 * s, -3 * s}, {3 * s, -48 * s, 3 * s});
  // The head's texture: one 16-colour palette (colours 0) and one texture
  // reference naming it and texture 0, 4 x 4 texels: the 8 pixel bytes the
  // reference carries are exactly its 4-bit texels, so the texture upload
  // reads no byte past the reference. No replacement image has the
  // texture's number, so the upload takes the reference's texels.
  spec.textures = {kSkaterHeadTexture};
  spec.palettes16 = {kSkaterHeadPalette};
  spec.references = {{.colours = 16,
                      .palette = kSkaterHeadPalette,
                      .texture = 0,
                      .width = kSkaterHeadTextureSide,
                      .height = kSkaterHeadTextureSide}};
  for (std::uint32_t part = 0; part < kSkaterParts; ++part) {
    spec.items.push_back(PsxItemSpec{.model = static_cast<std::uint16_t>(part)});
    spec.model_checksums.push_back(0x534B0000 + part);  // "SK" and the part
  }
  return spec;
}

std::vector<std::uint8_t> synthetic_skater_model() { return build_psx_file(synthetic_skater_spec()); }

std::vector<std::uint8_t> synthetic_skater_animations() {
  PsxFileSpec spec = synthetic_skater_spec();
  // Chunk 42: the count, the entries (data offset from the count word; the
  // frame count in the low half of the second word, key step 0), then the
  // plain poses: per frame and part a bone transform of an identity
  // rotation (nine Q12 s16) and a translation (three s16) lifting each part
  // onto the one below it.
  std::vector<std::uint8_t> chunk;
  put_word(chunk, kSkaterAnimations);
  const std::uint32_t pose_bytes = kSkaterFrames * kSkaterParts * kPoseBytes;
  for (std::uint32_t i = 0; i < kSkaterAnimations; ++i) {
    put_word(chunk, 4 + 8 * kSkaterAnimations + i * pose_bytes);
    put_word(chunk, kSkaterFrames);
  }
  for (std::uint32_t i = 0; i < kSkaterAnimations; ++i) {
    for (std::uint32_t f = 0; f < kSkaterFrames; ++f) {
      for (std::uint32_t part = 0; part < kSkaterParts; ++part) {
        for (int r = 0; r < 9; ++r) put_half(chunk, r % 4 == 0 ? 4096 : 0);
        put_half(chunk, 0);
        put_half(chunk, static_cast<std::uint16_t>(part == 0 ? 0 : -24));
        put_half(chunk, static_cast<std::uint16_t>(f));  // frames differ by one unit along z
      }
    }
  }
  spec.chunks.insert(spec.chunks.begin(), {.type = kAnimationChunk, .data = chunk});
  return build_psx_file(spec);
}

std::string synthetic_part_manifest(const std::string& key) {
  std::vector<std::pair<std::string, std::string>> entries;
  for (std::uint32_t part = 0; part < kSkaterParts; ++part) {
    entries.emplace_back("part" + std::to_string(part), std::to_string(part));
  }
  return build_part_manifest(key, entries) + "\n";
}

std::vector<std::uint16_t> synthetic_used_animations() {
  std::vector<std::uint16_t> list;
  for (std::uint32_t i = 0; i < kSkaterAnimations; ++i) list.push_back(static_cast<std::uint16_t>(i));
  list.push_back(0xFFFF);
  list.push_back(0xFFFF);
  return list;
}

const std::vector<SyntheticTrick>& synthetic_tricks() {
  // Directions 1..4, closing buttons 9, 10 and 12; each combination is one
  // of the built-in ones, so the tricks are bound rather than generic.
  static const std::vector<SyntheticTrick> tricks = {
      {{3, 10}, "Kickflip", 100, 12, 100},  {{4, 10}, "Heelflip", 100, 8, 125},
      {{1, 9}, "Indy", 150, 14, 150},       {{2, 9}, "Melon", 150, 18, 175},
      {{1, 12}, "Nosegrind", 200, 0, 200},  {{3, 12}, "Boardslide", 200, 3, 250},
  };
  return tricks;
}

std::vector<std::uint8_t> synthetic_trick_script(const SyntheticTrick& trick) {
  std::vector<std::uint8_t> script = script_text(11, trick.name);
  for (const std::vector<std::uint8_t>& command :
       {script_word(81, trick.cost), script_word(10, trick.points), std::vector<std::uint8_t>{12}}) {
    script.insert(script.end(), command.begin(), command.end());
  }
  if (trick.buttons.back() == 12) {
    const std::vector<std::uint8_t> hold = script_word(17, kSyntheticGrindPointRate);
    script.insert(script.end(), hold.begin(), hold.end());
    script.push_back(26);
  } else {
    const std::vector<std::uint8_t> animation = script_word(1, kSyntheticTrickAnimation),
                                    wait = script_word(13, kSyntheticTrickFrame);
    script.insert(script.end(), animation.begin(), animation.end());
    script.push_back(2);
    script.insert(script.end(), wait.begin(), wait.end());
  }
  return script;
}

std::vector<std::uint16_t> synthetic_grind_table(std::uint16_t along, std::uint16_t across) {
  std::vector<std::uint16_t> table;
  for (std::uint32_t index = 0; index < kSyntheticGrindTricks; ++index) {
    table.push_back((index & kGrindAlignedBit) != 0 ? along : across);
  }
  return table;
}

std::vector<std::uint8_t> synthetic_trick_bindings() {
  std::vector<std::uint8_t> block(53, 255);
  const std::vector<SyntheticTrick>& tricks = synthetic_tricks();
  for (std::size_t i = 0; i < tricks.size(); ++i) block[tricks[i].slot] = static_cast<std::uint8_t>(i);
  return block;
}

std::vector<std::uint8_t> synthetic_tricks_bin() {
  TricksBinBuilder builder;
  std::vector<TrickKey> stream;
  std::vector<std::uint16_t> scripts;
  for (const SyntheticTrick& trick : synthetic_tricks()) {
    const std::uint16_t script = builder.add_script(synthetic_trick_script(trick));
    builder.add_all_tricks_entry({trick.buttons, script, 0});
    stream.push_back({trick.buttons, script, 0});
    scripts.push_back(script);
  }
  builder.set_grind_table(synthetic_grind_table(scripts[kSynNosegrind], scripts[kSynBoardslide]));
  // Both bail scripts (the plain and the hard bail) end at once.
  const std::uint16_t bail = builder.add_script({});
  builder.set_bail_table({bail, bail});
  // Every character of the roster knows every trick (the career's reset
  // walks each character's key stream).
  for (std::uint32_t c = 0; c < kSyntheticCharacters; ++c) builder.add_character(stream);
  return builder.build();
}

std::vector<Pkr2File> synthetic_level_files() {
  const auto text = [](const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); };
  return {
      pkr2_raw(std::string(kSyntheticLevelName) + ".psx", text(synthetic_environment())),
      pkr2_raw(std::string(kSyntheticTriggerName) + ".TRG", text(synthetic_triggers().bytes)),
      pkr2_raw(std::string(kSyntheticSkaterName) + ".psx", text(synthetic_skater_model())),
      pkr2_raw(std::string(kSyntheticAnimationName) + ".psx", text(synthetic_skater_animations())),
      pkr2_raw(kSyntheticTricksName, text(synthetic_tricks_bin())),
  };
}

void add_synthetic_level(std::vector<Pkr2File>& files) {
  for (Pkr2File& file : synthetic_level_files()) {
    const auto same = std::find_if(files.begin(), files.end(), [&](const Pkr2File& f) { return f.name == file.name; });
    if (same != files.end()) {
      *same = std::move(file);
    } else {
      files.push_back(std::move(file));
    }
  }
}

}  // namespace plankrun::testing
