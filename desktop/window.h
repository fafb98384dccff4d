#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context.

#include <optional>
#include <string>
#include <vector>

struct SDL_Window;

namespace hunt::desktop {

struct WindowOptions {
  std::string title = "Hunt";
  int width = 1280;
  int height = 800;
  bool fullscreen = false;
  bool vsync = true;
};

class Window {
 public:
  ~Window();
  // Nothing (and `error` set) when no window or no OpenGL 3.3 context can be had.
  static std::optional<Window> open(const WindowOptions& options, std::string& error);
  Window(Window&& other) noexcept;
  Window& operator=(Window&&) = delete;

  SDL_Window* sdl() const { return window_; }
  void* glContext() const { return context_; }
  // The drawable size in pixels.
  int width() const;
  int height() const;
  void swap();
  // Fullscreen on the desktop's own mode, or back to a window.
  void setFullscreen(bool on);
  bool fullscreen() const;
  void setVsync(bool on);
  bool vsync() const;
  // The display's refresh rate in hertz; 0 when the system does not say.
  int refreshRate() const;
  // The window's size in screen units (what the player resized it to), not its drawable pixels.
  void windowSize(int& w, int& h) const;
  // The back buffer as 8-bit RGBA rows from the top.
  std::vector<unsigned char> readPixels() const;

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace hunt::desktop
