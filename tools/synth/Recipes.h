#pragma once
// Recipes: how each of the game's clips is made. Every sound the game plays by name has one
// recipe here, in the folder it is loaded from ("Sounds" for effects, "Musics" for the
// native-pool sounds; the game has no music). A recipe renders into a Buffer; the tool then
// finishes, checks and writes it.
#include <functional>
#include <string>
#include <vector>

#include "Buffer.h"
#include "Noise.h"

namespace tt::synth {

struct Recipe {
  std::string folder;  // "Sounds" or "Musics"
  std::string name;    // file name without ".wav"
  bool loop = false;   // loops are not faded at the edges and must wrap seamlessly
  std::function<Buffer(Noise&)> render;
};

class Recipes {
 public:
  static const std::vector<Recipe>& All();
};

}  // namespace tt::synth
