/*
 * Opens an SDL window with an OpenGL 3.3 core context and keeps both in one movable owner, whose
 * other methods pass settings, sizes and pixels through to SDL and GL. The context made current in
 * open is the one that setVsync, vsync and readPixels work on. Pixel sizes come from width and
 * height, and readPixels sizes its buffers by them.
 */
#include "desktop/window.h"

#include <SDL.h>

#include <algorithm>

#include "desktop/gl.h"

namespace hunt::desktop {

std::optional<Window> Window::open(const WindowOptions& options, std::string& error) {
  // A phone's touches arrive as touches; the desktop's mouse stays the mouse. Neither pretends to be the other.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("no display for a window: ") + SDL_GetError();
    return std::nullopt;
  }
  // With no display SDL falls back to drawing nowhere; a window nobody can see is no window, unless
  // that driver was asked for by name (SDL_VIDEODRIVER).
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  // No Window exists yet whose destructor would shut the subsystems down, so this return does it
  // itself.
  if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    error = "no display for a window (set DISPLAY, or run under xvfb-run)";
    return std::nullopt;
  }
  // SDL reads these attributes when the window and context are created, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  Window w;
  w.window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
  if (!w.window_) {
    error = std::string("the window cannot be opened: ") + SDL_GetError();
    return std::nullopt;
  }
  w.context_ = SDL_GL_CreateContext(w.window_);
  // On this return w's destructor destroys the window and quits the subsystems.
  if (!w.context_) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return std::nullopt;
  }
  SDL_GL_MakeCurrent(w.window_, w.context_);
  // The swap interval belongs to the current context, so this has to follow SDL_GL_MakeCurrent.
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  return w;
}

void Window::setFullscreen(bool on) { SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); }

// SDL's desktop fullscreen flag contains the plain fullscreen bit, so either kind of fullscreen
// counts as on.
bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::setVsync(bool on) { SDL_GL_SetSwapInterval(on ? 1 : 0); }

bool Window::vsync() const { return SDL_GL_GetSwapInterval() != 0; }

int Window::refreshRate() const {
  SDL_DisplayMode mode{};
  if (SDL_GetWindowDisplayMode(window_, &mode) != 0) return 0;
  return mode.refresh_rate;
}

void Window::windowSize(int& w, int& h) const { SDL_GetWindowSize(window_, &w, &h); }

// Emptying the source leaves its destructor nothing to do; otherwise the moved-from Window would
// destroy the window and context now held here.
Window::Window(Window&& other) noexcept : window_(other.window_), context_(other.context_) {
  other.window_ = nullptr;
  other.context_ = nullptr;
}

// The context goes before the window it was made for, and the subsystems last. A moved-from Window
// skips all of it.
Window::~Window() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
}

int Window::width() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int Window::height() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

// Call it after drawing and before swap, since the back buffer's contents are undefined once
// swapped.
std::vector<unsigned char> Window::readPixels() const {
  const int w = width(), h = height();
  std::vector<unsigned char> bottomUp(static_cast<size_t>(w) * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<unsigned char> rows(bottomUp.size());
  const size_t stride = static_cast<size_t>(w) * 4;
  // GL hands over the bottom row first, so rows are copied in reverse: with h = 800, output row 0
  // comes from row 799.
  for (int y = 0; y < h; ++y)
    std::copy_n(bottomUp.data() + static_cast<size_t>(h - 1 - y) * stride, stride, rows.data() + static_cast<size_t>(y) * stride);
  return rows;
}

}  // namespace hunt::desktop
