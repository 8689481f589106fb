#pragma once
// UiRenderer: draws the UI canvas with OpenGL on top of the 3D frame. Needs a current GL
// context; the window layer calls Draw once per frame after the scene.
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
