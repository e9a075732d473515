#include "engine/platform/x11_window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace Engine {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// Past this many, one more line says the rest go unlogged: a request repeated every frame
// must not fill the log.
constexpr int kLoggedErrors = 8;
std::atomic<int> errorsSeen{0};
// Set while asking about windows that may be gone (a window manager that ended leaves its
// check window's number behind): those errors are expected.
std::atomic<bool> errorsExpected{false};

int LogXError(Display* display, XErrorEvent* error) {
  if (errorsExpected) return 0;
  const int seen = ++errorsSeen;
  if (seen > kLoggedErrors + 1) return 0;
  if (seen == kLoggedErrors + 1) {
    Log::Warning("X: further errors from the display server are not logged");
    return 0;
  }
  // Only local look-ups are allowed in here: no request may go to the server.
  char text[256] = {};
  XGetErrorText(display, error->error_code, text, sizeof text);
  Log::Warning(std::string("X: the display server refused a request (") + text + ", request " +
               std::to_string(error->request_code) + "." + std::to_string(error->minor_code) + "); going on");
  return 0;
}

Display* AsDisplay(void* display) { return static_cast<Display*>(display); }

// The 32-bit items of a property of type `type`, at most `most` of them; none when it is not
// set, of another type or not readable.
std::vector<unsigned long> PropertyItems(Display* display, Window window, Atom property, Atom type, long most) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, window, property, 0, most, False, type, &actualType, &format,
                                        &count, &after, &data);
  std::vector<unsigned long> items;
  if (status == Success && actualType == type && format == 32 && data != nullptr) {
    // Xlib hands 32-bit items over as longs.
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    items.assign(values, values + count);
  }
  if (data != nullptr) XFree(data);
  return items;
}

// The one window a WINDOW property names; none when it is not set or not readable.
std::optional<Window> WindowProperty(Display* display, Window window, Atom property) {
  const std::vector<unsigned long> items = PropertyItems(display, window, property, XA_WINDOW, 1);
  if (items.size() != 1) return std::nullopt;
  return static_cast<Window>(items[0]);
}

bool AtomListed(Display* display, Window window, Atom property, Atom wanted) {
  const std::vector<unsigned long> atoms = PropertyItems(display, window, property, XA_ATOM, 4096);
  return std::find(atoms.begin(), atoms.end(), static_cast<unsigned long>(wanted)) != atoms.end();
}

}  // namespace

std::unique_ptr<X11Window> X11Window::Of(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return nullptr;
  return std::unique_ptr<X11Window>(new X11Window(info.info.x11.display, info.info.x11.window));
}

X11Window::X11Window(void* display, unsigned long window) : display_(display), window_(window) {
  // SDL's own handler hands every error on to Xlib's, which ends the process.
  previousHandler_ = reinterpret_cast<void*>(XSetErrorHandler(LogXError));
}

X11Window::~X11Window() { XSetErrorHandler(reinterpret_cast<XErrorHandler>(previousHandler_)); }

WindowSize X11Window::Size() const {
  Window root = None;
  int x = 0;
  int y = 0;
  unsigned int width = 0;
  unsigned int height = 0;
  unsigned int border = 0;
  unsigned int depth = 0;
  if (XGetGeometry(AsDisplay(display_), window_, &root, &x, &y, &width, &height, &border, &depth) == 0) return {};
  return WindowSize{static_cast<int>(width), static_cast<int>(height)};
}

std::optional<WindowSize> X11Window::Resized(const SDL_SysWMmsg& message) const {
  if (message.subsystem != SDL_SYSWM_X11) return std::nullopt;
  const XEvent& event = message.msg.x11.event;
  if (event.type != ConfigureNotify || event.xconfigure.window != window_) return std::nullopt;
  return WindowSize{event.xconfigure.width, event.xconfigure.height};
}

bool X11Window::FullscreenManaged() const {
  Display* display = AsDisplay(display_);
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window_, &attributes) == 0) return false;
  const Window root = attributes.root;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  const std::optional<Window> manager = WindowProperty(display, root, check);
  if (!manager) return false;
  // A manager that is running names its check window on the window itself as well.
  errorsExpected = true;
  const std::optional<Window> confirmed = WindowProperty(display, *manager, check);
  XSync(display, False);
  errorsExpected = false;
  if (confirmed != manager) return false;
  return AtomListed(display, root, XInternAtom(display, "_NET_SUPPORTED", False),
                    XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
}

#else

std::unique_ptr<X11Window> X11Window::Of(SDL_Window*) { return nullptr; }
X11Window::X11Window(void* display, unsigned long window) : display_(display), window_(window) {}
X11Window::~X11Window() = default;
WindowSize X11Window::Size() const { return {}; }
std::optional<WindowSize> X11Window::Resized(const SDL_SysWMmsg&) const { return std::nullopt; }
bool X11Window::FullscreenManaged() const { return true; }

#endif

}  // namespace Engine
