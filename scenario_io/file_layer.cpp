/*
 * Passes a save's write, fsync and rename through a replaceable object, and keeps a fixed table of
 * temporary paths that a signal handler empties. Normal code claims a slot, fills it and publishes
 * it through its atomic State, which the handler reads before it touches Path.
 */
#include "scenario_io/file_layer.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>

namespace brindle {

ssize_t FileLayer::Write(int fd, const void* data, size_t size) { return ::write(fd, data, size); }
int FileLayer::Fsync(int fd) { return ::fsync(fd); }
int FileLayer::Rename(const char* from, const char* to) { return ::rename(from, to); }

namespace {

FileLayer systemLayer;
FileLayer* currentLayer = &systemLayer;

// Fixed storage: the handler may neither allocate nor lock.
constexpr int kSlots = 16;
constexpr size_t kPathBytes = 4096;
// kFilling reserves a slot while its path is being copied; the handler skips it and so does not
// see half a path.
enum SlotState : int { kFree = 0, kFilling = 1, kFile = 2, kFolder = 3 };
struct Slot {
  std::atomic<int> State{kFree};
  char Path[kPathBytes];
};
Slot slots[kSlots];

void RemoveAll(int state) {
  for (Slot& slot : slots) {
    if (slot.State.load() != state) continue;
    if (state == kFile) {
      ::unlink(slot.Path);
    } else {
      ::rmdir(slot.Path);
    }
  }
}

extern "C" void OnEndingSignal(int number) {
  RemoveAll(kFile);
  RemoveAll(kFolder);
  // The signal is blocked while its handler runs, so the raised one takes effect on return, and
  // the parent process sees a death by that signal.
  std::signal(number, SIG_DFL);
  std::raise(number);
}

}  // namespace

FileLayer& CurrentFileLayer() { return *currentLayer; }
void SetFileLayer(FileLayer* layer) { currentLayer = layer ? layer : &systemLayer; }

int RegisterTemporaryPath(const char* path, bool isFolder) {
  size_t length = std::strlen(path);
  // A path that does not fit, with its final zero, gives -1 just like a full table.
  if (length >= kPathBytes) return -1;
  for (int i = 0; i < kSlots; ++i) {
    int expected = kFree;
    if (!slots[i].State.compare_exchange_strong(expected, kFilling)) continue;
    std::memcpy(slots[i].Path, path, length + 1);
    slots[i].State.store(isFolder ? kFolder : kFile);
    return i;
  }
  return -1;
}

void UnregisterTemporaryPath(int slot) {
  // Accepts the -1 of a failed registration, so callers need not test for it.
  if (slot >= 0 && slot < kSlots) slots[slot].State.store(kFree);
}

void RemoveTemporaryPathsOnSignals() {
  struct sigaction action {};
  action.sa_handler = OnEndingSignal;
  sigemptyset(&action.sa_mask);
  for (int number : {SIGINT, SIGTERM, SIGHUP}) sigaction(number, &action, nullptr);
}

}  // namespace brindle
