// The model data writer of piece objects, by retail address: the size with
// and without covered faces, the turned bounds, vertices and normals, the
// covered faces dropped or kept without transparency, the theme's face
// classes, the vertex shades from the park lights and the header bits.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "runtime/genobjs/gen_layout.h"
#include "runtime/guest/hex_text.h"
#include "tests/support/fault_text.h"
#include "tests/support/native_rows.h"
#include "tests/support/park_arena.h"

namespace plankrun::testing {
namespace {

namespace L = runtime::genobjs::layout;
using Words = std::vector<std::uint32_t>;
using Vertex = std::array<int, 4>;

constexpr std::uint32_t kDataSize = 0x440920, kCreateData = 0x4409E0;
constexpr int kNoInfo = -1, kHidden = 0, kShown = 1;  // a face's output node

struct Face {
  int flags;
  int length;
  std::array<int, 4> vertices;
  int word;      // the face word at +14
  int node;      // kNoInfo, kHidden or kShown
};

class ModelData : public ParkArena {
 protected:
  ModelData() {
    falloff = block(1024);
    for (std::uint32_t i = 0; i < 1024; ++i) a.put<std::uint8_t>(falloff + i, static_cast<std::uint8_t>((i & 127) + 1));
    put_u32(L::kFalloffTableWord, falloff);
    shades = block(256);
    for (std::uint32_t j = 0; j < 256; ++j) a.put<std::uint8_t>(shades + j, static_cast<std::uint8_t>(255 - j));
    put_u32(L::kShadeTableWord, shades);
    put_u32(L::kLightCount, 0);
    put_u32(L::kLightStrength, 100);
    put_u32(L::kTheme, 0);
  }

  // A piece object over an input model whose data holds the vertices, the
  // normals and the faces given; a face with a node has a model info and an
  // output node, in face order. Face bytes past the header are 0x5A, the
  // shade bytes 0xEE and the word at +12 0x1234.
  std::uint32_t piece(const std::vector<Vertex>& vertices, const std::vector<Vertex>& normals,
                      const std::vector<Face>& faces, int kind = 0) {
    std::uint32_t bytes = 28 + 8 * static_cast<std::uint32_t>(vertices.size() + normals.size());
    for (const Face& f : faces) bytes += static_cast<std::uint32_t>(f.length);
    const std::uint32_t data = block(bytes + 16, 0);  // room for a short face's fields
    a.put_i16s(data, {0x0008, static_cast<int>(vertices.size()), static_cast<int>(normals.size()),
                      static_cast<int>(faces.size())});
    put_u32(data + 8, 0xAABBCCDD);
    a.put_i16s(data + 12, {100, -20, 5, -60, 50, -30, 77, -1});
    std::uint32_t at = data + 28;
    for (const auto* list : {&vertices, &normals}) {
      for (const Vertex& v : *list) {
        a.put_i16s(at, {v[0], v[1], v[2], v[3]});
        at += 8;
      }
    }
    const std::uint32_t o = block(L::kPieceObjectBytes, 0), m = block(L::kInModelBytes, 0);
    put_u32(o + L::kObjInModel, m);
    put_u32(m + L::kInData, data);
    a.put<std::uint8_t>(m + L::kInKind, static_cast<std::uint8_t>(kind));
    a.put<std::uint16_t>(o + L::kObjVertices, static_cast<std::uint16_t>(vertices.size()));
    a.put<std::uint16_t>(o + L::kObjNormals, static_cast<std::uint16_t>(normals.size()));
    std::uint32_t info_link = m + L::kInInfos, node_link = o + L::kObjFirstNode;
    for (const Face& f : faces) {
      for (int k = 0; k < f.length; ++k) a.put<std::uint8_t>(at + k, 0x5A);
      a.put_i16s(at, {f.flags, f.length});
      for (int k = 0; k < 4; ++k) a.put<std::uint8_t>(at + 4 + k, static_cast<std::uint8_t>(f.vertices[k]));
      for (int k = 0; k < 4; ++k) a.put<std::uint8_t>(at + 8 + k, 0xEE);
      a.put_i16s(at + 12, {0x1234, f.word});
      if (f.node != kNoInfo) {
        const std::uint32_t info = block(L::kInfoBytes, 0), node = block(L::kNodeBytes, 0);
        put_u32(info + L::kInfoFace, at);
        a.put<std::uint8_t>(node + L::kNodeVisible, static_cast<std::uint8_t>(f.node));
        put_u32(info_link, info);
        put_u32(node_link, node);
        info_link = info + L::kInfoNext;
        node_link = node + L::kNodeNext;
      }
      at += static_cast<std::uint32_t>(f.length);
    }
    return o;
  }
  // A piece of one quad face over four vertices.
  std::uint32_t quad(const std::vector<Vertex>& vertices, int flags = 0, int word = 0) {
    return piece(vertices, {}, {{flags, 16, {0, 1, 2, 3}, word, kShown}});
  }

  // Both calls, as region finalisation makes them, into a fresh 0xCD block.
  std::uint32_t write(std::uint32_t o, int drop, std::uint32_t room = 512) {
    destination = block(room, 0xCD);
    const std::uint32_t size = method(kDataSize, o, drop);
    EXPECT_EQ(method(kCreateData, o, destination, drop), size);
    return size;
  }
  std::uint32_t face_at(int k) const {
    std::uint32_t at = destination + 28 + 8 * (a.get<std::uint16_t>(destination + 2) + a.get<std::uint16_t>(destination + 4));
    for (int i = 0; i < k; ++i) at += a.get<std::uint16_t>(at + 2);
    return at;
  }
  std::vector<int> shade_bytes(int k) const {
    std::vector<int> out;
    for (int i = 0; i < 4; ++i) out.push_back(a.get<std::uint8_t>(face_at(k) + 8 + i));
    return out;
  }
  void light(std::uint32_t i, int x, int z) {
    a.put_i32s(L::kLightPositions + 12 * i, {x, -1000, z});
    put_u32(L::kLightCount, std::max(u32(L::kLightCount), i + 1));
  }
  int falloff_at(int index) const { return (index & 127) + 1; }

  std::uint32_t falloff = 0, shades = 0, destination = 0;
};

TEST(ModelDataNatives, EveryRoutineAnswersAtItsRetailAddress) {
  expect_native_rows({{0x440920, "EditorOutModel_SetModelDataSize", 2, 1},
                      {0x4409E0, "LevelGen_LoadModelDescriptor", 2, 2}});
}

TEST_F(ModelData, TheSizeCountsTheFacesKept) {
  // Four vertices, one normal; faces of 16, 20, 16 and 24 bytes. The second face has no model info,
  // so the third's info stays current over it; the third is covered.
  const std::vector<Vertex> v = {{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {1, 0, 1, 0}};
  const std::vector<Face> faces = {{0, 16, {0, 1, 2, 3}, 0, kShown},
                                   {0, 20, {0, 1, 2, 3}, 0, kNoInfo},
                                   {0, 16, {0, 1, 2, 3}, 0, kHidden},
                                   {0, 24, {0, 1, 2, 3}, 0, kShown}};
  struct Case {
    int drop;
    bool all_shown;
    std::uint32_t faces, size;
  };
  // The drop flag is the word's low byte: 0x100 keeps every face.
  for (const Case& c : {Case{0, false, 4, 144}, Case{1, false, 3, 128}, Case{1, true, 4, 144}, Case{255, false, 3, 128},
                        Case{0x100, false, 4, 144}}) {
    std::vector<Face> f = faces;
    if (c.all_shown) f[2].node = kShown;
    const std::uint32_t o = piece(v, {{0, 4096, 0, 0}}, f);
    EXPECT_EQ(method(kDataSize, o, c.drop), c.size) << c.drop;
    EXPECT_EQ((Words{a.get<std::uint16_t>(o + L::kObjFaces), a.get<std::uint16_t>(o + L::kObjDataSize)}),
              (Words{c.faces, c.size}))
        << c.drop;
  }
  // A model info whose node was released covers nothing.
  const std::uint32_t o = piece(v, {}, faces);
  put_u32(o + L::kObjFirstNode, 0);
  EXPECT_EQ(method(kDataSize, o, 1), 28u + 32u + 76u);
}

TEST_F(ModelData, CoveredFacesAreDroppedInPlayAndKeptWithoutTransparencyInTheEditor) {
  const std::vector<Vertex> v = {{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {1, 0, 1, 0}};
  const std::vector<Face> faces = {{0x00C1, 16, {0, 1, 2, 3}, 0, kShown},
                                   {0x00C2, 20, {0, 1, 2, 3}, 0, kHidden},
                                   {0x0043, 16, {0, 1, 2, 3}, 0, kShown}};
  const std::uint32_t editor = piece(v, {}, faces);
  EXPECT_EQ(write(editor, 0), 28u + 32u + 52u);
  EXPECT_EQ(a.get<std::uint16_t>(destination + 6), 3u);
  EXPECT_EQ((Words{a.get<std::uint16_t>(face_at(0)), a.get<std::uint16_t>(face_at(1)), a.get<std::uint16_t>(face_at(2))}),
            (Words{0x08C1, 0x0802, 0x0843}));
  // The rest of a face is copied as it is: the word at +12 and the bytes past the header.
  EXPECT_EQ((Words{a.get<std::uint16_t>(face_at(1) + 2), a.get<std::uint16_t>(face_at(1) + 12), a.get<std::uint8_t>(face_at(1) + 19)}),
            (Words{20, 0x1234, 0x5A}));
  EXPECT_EQ(a.get<std::uint8_t>(destination + 112), 0xCDu);  // nothing written past the data

  const std::uint32_t play = piece(v, {}, faces);
  EXPECT_EQ(write(play, 1), 28u + 32u + 32u);
  EXPECT_EQ(a.get<std::uint16_t>(destination + 6), 2u);
  EXPECT_EQ((Words{a.get<std::uint16_t>(face_at(0)), a.get<std::uint16_t>(face_at(1)), a.get<std::uint16_t>(face_at(1) + 2)}),
            (Words{0x08C1, 0x0843, 16}));
  EXPECT_EQ(u32(play + L::kObjModelData), destination);
  EXPECT_EQ(a.get<std::uint8_t>(destination + 92), 0xCDu);
  // The header and the rest of the model are copied: counts, the word at +8, the y bounds and the tail.
  EXPECT_EQ((Words{a.get<std::uint16_t>(destination), a.get<std::uint16_t>(destination + 2), u32(destination + 8)}),
            (Words{0x0008, 4, 0xAABBCCDD}));
  EXPECT_EQ(a.i16s(destination + 16, 2), (std::vector<int>{5, -60}));
  EXPECT_EQ(a.i16s(destination + 24, 2), (std::vector<int>{77, -1}));
}

TEST_F(ModelData, BoundsVerticesAndNormalsTurnWithThePiece) {
  struct Case {
    int rotation;
    std::vector<int> bounds;  // x+, x-, then z+, z-
    std::vector<int> vertex, normal;
  };
  // The model's bounds: x+ 100, x- -20, z+ 50, z- -30; the vertex (100, 7, 50, 9), the normal (4096, 1, 0, 2).
  for (const Case& c : {Case{0, {100, -20, 50, -30}, {100, 7, 50, 9}, {4096, 1, 0, 2}},
                        Case{1, {30, -50, 100, -20}, {-50, 7, 100, 9}, {0, 1, 4096, 2}},
                        Case{2, {20, -100, 30, -50}, {-100, 7, -50, 9}, {-4096, 1, 0, 2}},
                        Case{3, {50, -30, 20, -100}, {50, 7, -100, 9}, {0, 1, -4096, 2}},
                        Case{4, {100, -20, 50, -30}, {100, 7, 50, 9}, {4096, 1, 0, 2}}}) {
    const std::uint32_t o = piece({{100, 7, 50, 9}}, {{4096, 1, 0, 2}}, {});
    a.put<std::uint8_t>(o + L::kObjRotation, static_cast<std::uint8_t>(c.rotation));
    write(o, 1);
    std::vector<int> bounds = a.i16s(destination + 12, 2);
    for (int z : a.i16s(destination + 20, 2)) bounds.push_back(z);
    EXPECT_EQ(bounds, c.bounds) << c.rotation;
    EXPECT_EQ(a.i16s(destination + 16, 2), (std::vector<int>{5, -60})) << c.rotation;
    EXPECT_EQ(a.i16s(destination + 28, 4), c.vertex) << c.rotation;
    EXPECT_EQ(a.i16s(destination + 36, 4), c.normal) << c.rotation;
  }
  // All in 16 bits: -32768 turned stays -32768.
  const std::uint32_t o = piece({{-32768, 0, 3, 0}}, {}, {});
  a.put<std::uint8_t>(o + L::kObjRotation, 2);
  write(o, 0);
  EXPECT_EQ(a.i16s(destination + 28, 3), (std::vector<int>{-32768, 0, -3}));
}

TEST_F(ModelData, ThemeDependentFaceClassesTakeTheThemesClass) {
  // Rows of the six classes: theme t's byte is 10 * row number + t.
  const std::uint32_t rows[] = {0x52A410, 0x52A414, 0x52A418, 0x52A41C, 0x52A420, 0x52A424};
  for (std::uint32_t r = 0; r < 6; ++r) {
    for (std::uint32_t t = 0; t < 4; ++t) a.put<std::uint8_t>(rows[r] + t, static_cast<std::uint8_t>(10 * r + t));
  }
  struct Case {
    int face_class;
    int row;  // -1: the class stays
  };
  const std::vector<Vertex> v = {{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {1, 0, 1, 0}};
  for (std::uint32_t theme = 0; theme < 4; ++theme) {
    put_u32(L::kTheme, theme);
    for (const Case& c : {Case{1, 0}, Case{4, 1}, Case{8, 2}, Case{6, 3}, Case{5, 4}, Case{14, 5}, Case{0, -1},
                          Case{2, -1}, Case{3, -1}, Case{7, -1}, Case{9, -1}, Case{13, -1}, Case{15, -1}}) {
      const std::uint32_t o = quad(v, 0, 0xE1A5 | (c.face_class << 9));
      write(o, 0);
      const int expected = c.row < 0 ? c.face_class : 10 * c.row + static_cast<int>(theme);
      EXPECT_EQ(a.get<std::uint16_t>(face_at(0) + 14), static_cast<std::uint16_t>(0xE1A5 | (expected << 9)))
          << "theme " << theme << " class " << c.face_class;
    }
  }
}

TEST_F(ModelData, VertexShadesSumTheFalloffOfEveryLight) {
  // The piece at (1000, 2000); its vertices at offsets (0, 0), (30, 40), (-30, -40) and (300, 400).
  const std::vector<Vertex> v = {{0, 0, 0, 0}, {30, 0, 40, 0}, {-30, 0, -40, 0}, {300, 0, 400, 0}};
  const auto lit = [&](int flags, std::array<int, 4> slots) {
    const std::uint32_t o = piece(v, {}, {{flags, 16, slots, 0, kShown}});
    a.put_i16s(o + L::kObjWorldX, {1000, 0, 2000});
    write(o, 0);
    return shade_bytes(0);
  };
  // No lights: every slot takes the shade table's byte 0.
  EXPECT_EQ(lit(0, {0, 1, 2, 3}), (std::vector<int>{255, 255, 255, 255}));
  // One light on vertex 0: index 1023 there; 102400 / 2500 = 40 at distance 50; 102400 / 250000 = 0 at 500.
  light(0, 1000, 2000);
  EXPECT_EQ(lit(0, {0, 1, 2, 3}), (std::vector<int>{255 - falloff_at(1023), 255 - falloff_at(40), 255 - falloff_at(40),
                                                     255 - falloff_at(0)}));
  // A triangle gets three shades; its fourth byte stays as copied.
  EXPECT_EQ(lit(0x10, {1, 0, 3, 0}), (std::vector<int>{255 - falloff_at(40), 255 - falloff_at(1023), 255 - falloff_at(0), 0xEE}));
  // A second light on vertex 0 adds its falloff; the sum 256 is clamped to 255.
  light(1, 1000, 2000);
  EXPECT_EQ(lit(0, {0, 1, 3, 3}), (std::vector<int>{0, 255 - 2 * falloff_at(40), 255 - 2 * falloff_at(0), 255 - 2 * falloff_at(0)}));
  // Strength 40000: 40960000 / 2500 = 16384, capped at 1023; a negative strength gives index 0.
  put_u32(L::kLightCount, 1);
  put_u32(L::kLightStrength, 40000);
  EXPECT_EQ(lit(0, {1, 1, 1, 1})[0], 255 - falloff_at(1023));
  put_u32(L::kLightStrength, static_cast<std::uint32_t>(-100));
  EXPECT_EQ(lit(0, {1, 1, 1, 1})[0], 255 - falloff_at(0));
  // Distances are taken in 16 bits: the piece at 30000 with a vertex at 30000 is at -5536 from a light at 0.
  put_u32(L::kLightStrength, 100);
  light(0, 0, 0);
  const std::uint32_t o = piece({{30000, 0, 0, 0}}, {}, {{0x10, 16, {0, 0, 0, 0}, 0, kShown}});
  a.put_i16s(o + L::kObjWorldX, {30000, 0, 0});
  write(o, 0);
  EXPECT_EQ(shade_bytes(0)[0], 255 - falloff_at(0));
  EXPECT_EQ(a.reg32(0xB8, 3), (std::vector<int>{5536 * 5536, 0, 0}));  // the squares the last light left
}

TEST_F(ModelData, ThePieceKindSetsTheHeaderBits) {
  struct Case {
    int kind, drop;
    std::uint32_t flags;
  };
  for (const Case& c : {Case{0x08, 0, 0x0208}, Case{0x08, 1, 0x0208}, Case{0x20, 0, 0x0008}, Case{0x20, 1, 0x0028},
                        Case{0x28, 1, 0x0228}, Case{0x00, 1, 0x0008}}) {
    const std::uint32_t o = piece({{0, 0, 0, 0}}, {}, {}, c.kind);
    write(o, c.drop);
    EXPECT_EQ(a.get<std::uint16_t>(destination), c.flags) << c.kind << " " << c.drop;
  }
}

TEST_F(ModelData, MalformedModelsStopTheGameBeforeWritingPastTheirRoom) {
  // A face of 65520 bytes: 65548 bytes of model data, more than the 16-bit size holds.
  const std::uint32_t big = piece({}, {}, {{0, 16, {0, 0, 0, 0}, 0, kNoInfo}});
  a.put<std::uint16_t>(u32(u32(big + L::kObjInModel) + L::kInData) + 28 + 2, 0xFFF0);
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kits->gen_objs.out_data_size(big, 0); }),
            "the model data of the piece object at 0x" + runtime::guest::hex(big) +
                " takes 65548 bytes, more than its 16-bit size holds, in EditorOutModel_SetModelDataSize");
  EXPECT_EQ(a.get<std::uint16_t>(big + L::kObjDataSize), 0u);
  // A face of 8 bytes would have its shades and class word written into the next face.
  const std::uint32_t short_face = piece({{0, 0, 0, 0}}, {}, {{0, 8, {0, 0, 0, 0}, 0, kShown}});
  method(kDataSize, short_face, 0);
  const std::uint32_t face = u32(u32(short_face + L::kObjInModel) + L::kInData) + 36;
  destination = block(64, 0xCD);
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kits->gen_objs.out_create_data(short_face, destination, 0); }),
            "a face of 8 bytes at 0x" + runtime::guest::hex(face) + " is shorter than the 16 bytes of a face in LevelGen_LoadModelDescriptor");
  EXPECT_EQ(a.get<std::uint8_t>(destination + 36), 0xCDu);
}

}  // namespace
}  // namespace plankrun::testing
