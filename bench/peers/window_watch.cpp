/*
 * Keeps one X connection that hears of windows created and mapped directly under the root, and
 * works through its events until a mapped window bears the wanted title. The constructor
 * subscribes, so it must run before the program to be timed starts. WaitFor adds mapped windows to
 * a list that outlasts the call until Forget empties it. It needs an open connection, so Ready
 * must be true first.
 */
#include "window_watch.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/select.h>

#include <algorithm>
#include <vector>

namespace brindle {

struct WindowWatch::State {
  Display* Connection = nullptr;
  std::vector<Window> Mapped;

  bool NameHolds(Window window, const std::string& title) const {
    XTextProperty property{};
    if (XGetWMName(Connection, window, &property) == 0 || property.value == nullptr) return false;
    const std::string name(reinterpret_cast<const char*>(property.value), property.nitems);
    XFree(property.value);
    return name.find(title) != std::string::npos;
  }
};

WindowWatch::WindowWatch() : state_(std::make_unique<State>()) {
  state_->Connection = XOpenDisplay(nullptr);
  if (state_->Connection == nullptr) return;
  XSelectInput(state_->Connection, DefaultRootWindow(state_->Connection), SubstructureNotifyMask);
  // Waits until the server has handled the subscription; left in Xlib's output buffer, it could
  // miss a window mapped soon after.
  XSync(state_->Connection, False);
}

WindowWatch::~WindowWatch() {
  if (state_->Connection != nullptr) XCloseDisplay(state_->Connection);
}

bool WindowWatch::Ready() const { return state_->Connection != nullptr; }

void WindowWatch::Forget() { state_->Mapped.clear(); }

bool WindowWatch::WaitFor(const std::string& title, std::chrono::milliseconds timeout) {
  Display* display = state_->Connection;
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      Window window = 0;
      if (event.type == CreateNotify) {
        // Title changes of the new window arrive from now on; one set before is read below.
        window = event.xcreatewindow.window;
        XSelectInput(display, window, PropertyChangeMask);
      } else if (event.type == MapNotify) {
        window = event.xmap.window;
        state_->Mapped.push_back(window);
      } else if (event.type == PropertyNotify) {
        window = event.xproperty.window;
      }
      const auto& mapped = state_->Mapped;
      // Title and mapping can come in either order, so each event about a window tests both and
      // the later one completes the match.
      if (window != 0 && std::find(mapped.begin(), mapped.end(), window) != mapped.end() &&
          state_->NameHolds(window, title)) {
        return true;
      }
    }
    fd_set read;
    FD_ZERO(&read);
    FD_SET(ConnectionNumber(display), &read);
    // Sleeps at most 2000 microseconds, so the deadline is looked at again even when no event
    // comes.
    timeval wait{0, 2000};
    select(ConnectionNumber(display) + 1, &read, nullptr, nullptr, &wait);
  }
  return false;
}

}  // namespace brindle
