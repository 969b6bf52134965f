#pragma once
// Texture-set list files made in code: six sections of NUL-terminated texts
// and single bytes, each section ended by an empty text. Section 1 the face
// sets, 2 the body sets, 3 a flag list, 4 the head sets, 5 and 6 one texture
// and a label each.

#include <cstdint>
#include <string>
#include <vector>

namespace plankrun::testing {

struct FaceSet {
  std::string set_name, first_texture, second_texture, label;
  std::uint8_t hidden = 0;
};

struct BodySet {
  std::string set_name;
  std::uint8_t continues = 0;  // non-zero: the set continues the current run
  std::string first_texture, second_texture, third_texture, unused, label;
};

struct SetFlag {
  std::string set_name;
  std::uint8_t flag = 0;
};

struct HeadSet {
  std::string set_name, texture, label;
};

struct PlainSet {
  std::string texture, label;
};

struct TextureSetList {
  std::vector<FaceSet> faces;
  std::vector<BodySet> bodies;
  std::vector<SetFlag> flags;
  std::vector<HeadSet> heads;
  std::vector<PlainSet> fifth, sixth;
};

std::vector<std::uint8_t> build_texture_set_list(const TextureSetList& list);

}  // namespace plankrun::testing
