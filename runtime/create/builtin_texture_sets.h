#pragma once
// The three texture sets added after the texture-set list file: hidden face
// sets of body group 0 that only their ids reach.
//
// The set names and the helmet texture are the game's. The labels and face
// bitmap names are game content that is not known here: the values below are
// placeholders in this one place until the game's own are filled in.

#include <array>
#include <string>

namespace plankrun::runtime::create {

struct BuiltinTextureSet {
  std::string set_name;
  std::string label;
  std::string first_texture;
  std::string second_texture;  // empty: none
};

inline const std::array<BuiltinTextureSet, 3> kBuiltinTextureSets = {{
    {"slick", "Face A", "facea_2.bmp", ""},
    {"caphelmet", "Face B", "faceb_2.bmp", "helmet_0.bmp"},
    {"afrowhite", "Face C", "facec_2.bmp", ""},
}};

}  // namespace plankrun::runtime::create
