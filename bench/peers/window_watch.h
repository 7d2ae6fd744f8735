#pragma once
// Watches an X server for the first mapped top-level window whose name holds a text: the moment
// a program's start-up ends for its user. Kept apart from Qt, whose headers clash with Xlib's.

#include <chrono>
#include <memory>
#include <string>

namespace brindle {

class WindowWatch {
 public:
  WindowWatch();  // opens the display DISPLAY names
  ~WindowWatch();
  bool Ready() const;
  // Forgets the windows seen so far, before the next program starts.
  void Forget();
  // Waits at most the timeout; false if no such window was mapped.
  bool WaitFor(const std::string& title, std::chrono::milliseconds timeout);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace brindle
