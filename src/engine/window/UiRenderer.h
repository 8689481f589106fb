#pragma once
// UiRenderer: draws the UI canvas with OpenGL on top of the 3D frame. Needs a current GL
// context; the window layer calls Draw once per frame after the scene.
//
// Each kind of drawing (square or rounded rectangle, image, distance-field glyph, each with
// or without a radial fill) has its own small shader program, and the canvas's draw list
// arrives already cut into batches of one program in painter's order (UiDrawList), so a
// frame costs one draw per batch and each pixel runs only its own kind's code. It does no
// reordering: interleaved kinds cost one draw each.
namespace eng {

class Canvas;

class UiRenderer {
 public:
  UiRenderer();
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Builds shaders and buffers; false (with an error logged) when GL refuses.
  bool Init();
  // Draws the canvas into the bound framebuffer of the given pixel size.
  void Draw(const Canvas& canvas, int framebufferWidth, int framebufferHeight);
  void Shutdown();

 private:
  struct Impl;
  Impl* impl_ = nullptr;
};

}  // namespace eng
