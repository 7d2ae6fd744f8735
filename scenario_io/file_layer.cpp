/*
 * Reads scenario text under a size limit, routes writing, syncing and renaming through a
 * replaceable layer, and removes registered temporary paths when a signal ends the process.
 * ReadScenarioText turns a failure into a code and a reason and leaves the text empty. Temporary
 * paths live in fixed slots whose atomic state tells the signal handler which ones are complete.
 * The handler runs only once RemoveTemporaryPathsOnSignals has installed it.
 */
#include "scenario_io/file_layer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <system_error>

#include "scenario_io/packed_map.h"

namespace brindle {
namespace {

bool FolderExists(const std::filesystem::path& path) {
  // A bare file name has no parent path; it means the working folder.
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  return std::filesystem::is_directory(folder, ec);
}

// The Windows error numbers the messages are worded for.
int OpenErrorCode(int error, const std::filesystem::path& path) {
  switch (error) {
    case ENOENT:
      // The system reports ENOENT for a missing file and for a missing folder alike, so the folder
      // is tested to tell them apart.
      return FolderExists(path) ? kPackedFileNotFound : kPackedPathNotFound;
    case ENOTDIR:
      return kPackedPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
      return kPackedAccessDenied;
    case ENOMEM:
      return kPackedOutOfMemory;
    case EBADF:
      return kPackedInvalidHandle;
    default:
      return kPackedUnknownOsError;
  }
}

}  // namespace

int ReadScenarioText(const std::filesystem::path& path, std::string& text) {
  std::string reason;
  return ReadScenarioText(path, text, reason);
}

int ReadScenarioText(const std::filesystem::path& path, std::string& text, std::string& reason,
                     uintmax_t limit) {
  text.clear();
  reason.clear();
  auto failed = [&](int number) {
    int code = OpenErrorCode(number, path);
    reason = number == EISDIR ? "is a folder, not a file" : std::strerror(number);
    // Assigning a new string gives the buffer back, which clear() need not do.
    text = std::string();
    return code;
  };
  // Without O_NONBLOCK, opening a pipe would wait for a writer before the check below.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return failed(errno);
  // Closes the descriptor on every way out, exceptions included.
  std::unique_ptr<int, void (*)(int*)> closer(&fd, [](int* f) { ::close(*f); });
  struct stat info {};
  if (::fstat(fd, &info) != 0) return failed(errno);
  if (S_ISDIR(info.st_mode)) return failed(EISDIR);
  if (!S_ISREG(info.st_mode)) {
    reason = "is not a regular file (a device, a pipe or a socket); only files are read";
    return kPackedAccessDenied;
  }
  auto tooLarge = [&] {
    reason = "larger than " + std::to_string(limit >> 20) + " MB, too large for a scenario";
    text = std::string();
    return kPackedOutOfMemory;
  };
  if (static_cast<uintmax_t>(info.st_size) > limit) return tooLarge();
  try {
    // A file may grow while it is read: never more than the limit is taken from it.
    text.resize(static_cast<size_t>(info.st_size) + 1);
    // The extra byte lets the end be seen without growing: for 1000 bytes the buffer has 1001, the
    // first read fills 1000 and the next returns 0.
    size_t done = 0;
    for (;;) {
      if (done == text.size()) {
        // A full buffer of limit + 1 bytes proves that the file is over the limit. Growth doubles
        // up to that size and no further.
        if (text.size() > limit) return tooLarge();
        text.resize(std::min<size_t>(text.size() * 2, limit + 1));
      }
      ssize_t n = ::read(fd, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return failed(errno);
      if (n == 0) break;
      done += static_cast<size_t>(n);
    }
    text.resize(done);
    if (std::string kind = WideTextKind(text); !kind.empty()) {
      reason = "is " + kind + " text; a scenario is 8-bit text (save it as ANSI, Windows-1252)";
      text = std::string();
      return kPackedWideText;
    }
    return kPackedOk;
  } catch (const std::bad_alloc&) {
    text = std::string();
    reason = "not enough memory";
    return kPackedOutOfMemory;
  }
}

std::string WideTextKind(std::string_view text) {
  auto starts = [&](std::string_view mark) { return text.starts_with(mark); };
  using namespace std::string_view_literals;
  // UTF-32's marks first: the little-endian one begins with UTF-16's.
  if (starts("\xFF\xFE\0\0"sv)) return "UTF-32 (little-endian)";
  if (starts("\0\0\xFE\xFF"sv)) return "UTF-32 (big-endian)";
  if (starts("\xFF\xFE"sv)) return "UTF-16 (little-endian)";
  if (starts("\xFE\xFF"sv)) return "UTF-16 (big-endian)";
  // Without a mark: the NULs of the first characters, in the places ASCII leaves them. A few
  // NULs in 8-bit text (damaged values) never make such a pattern.
  const size_t sample = std::min<size_t>(text.size(), 256) / 4 * 4;
  // Below two groups of four bytes the pattern would prove too little.
  if (sample < 8) return {};
  std::array<size_t, 4> nuls{};
  for (size_t i = 0; i < sample; ++i) nuls[i % 4] += text[i] == '\0';
  const size_t units = sample / 4;  // per place
  // For a sample of 256 bytes units is 64: mostly needs at least 58 NULs in a place, hardly allows
  // at most 6.
  auto mostly = [&](size_t n) { return n * 10 >= units * 9; };
  auto hardly = [&](size_t n) { return n * 10 <= units; };
  if (mostly(nuls[1]) && mostly(nuls[2]) && mostly(nuls[3]) && hardly(nuls[0])) {
    return "UTF-32 (little-endian)";
  }
  if (mostly(nuls[0]) && mostly(nuls[1]) && mostly(nuls[2]) && hardly(nuls[3])) {
    return "UTF-32 (big-endian)";
  }
  if (mostly(nuls[1]) && mostly(nuls[3]) && hardly(nuls[0]) && hardly(nuls[2])) {
    return "UTF-16 (little-endian)";
  }
  if (mostly(nuls[0]) && mostly(nuls[2]) && hardly(nuls[1]) && hardly(nuls[3])) {
    return "UTF-16 (big-endian)";
  }
  return {};
}

ssize_t FileLayer::Write(int fd, const void* data, size_t size) { return ::write(fd, data, size); }
int FileLayer::Fsync(int fd) { return ::fsync(fd); }
int FileLayer::Rename(const char* from, const char* to) { return ::rename(from, to); }

namespace {

FileLayer systemLayer;
FileLayer* currentLayer = &systemLayer;

// Fixed storage: the handler may neither allocate nor lock.
constexpr int kSlots = 16;
constexpr size_t kPathBytes = 4096;
enum SlotState : int { kFree = 0, kFilling = 1, kFile = 2, kFolder = 3 };
struct Slot {
  // Written last when a slot is filled and read first by the handler.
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
  // Files go before folders because rmdir removes only empty folders.
  RemoveAll(kFile);
  RemoveAll(kFolder);
  // Restoring the default action and raising the signal again lets the process end by that signal,
  // as its parent expects to see.
  std::signal(number, SIG_DFL);
  std::raise(number);
}

}  // namespace

FileLayer& CurrentFileLayer() { return *currentLayer; }
// Null restores the system layer. Only the pointer is kept, so the layer must outlive its use.
void SetFileLayer(FileLayer* layer) { currentLayer = layer ? layer : &systemLayer; }

int RegisterTemporaryPath(const char* path, bool isFolder) {
  size_t length = std::strlen(path);
  // The terminating NUL needs a byte too, so the longest path has 4095.
  if (length >= kPathBytes) return -1;
  for (int i = 0; i < kSlots; ++i) {
    // Set afresh for each slot, since a failed exchange overwrites it with the state found.
    int expected = kFree;
    if (!slots[i].State.compare_exchange_strong(expected, kFilling)) continue;
    std::memcpy(slots[i].Path, path, length + 1);
    // Stored after the copy, so a signal in between finds kFilling and skips the half-written
    // path.
    slots[i].State.store(isFolder ? kFolder : kFile);
    return i;
  }
  return -1;
}

void UnregisterTemporaryPath(int slot) {
  // The -1 of a failed registration is accepted and does nothing.
  if (slot >= 0 && slot < kSlots) slots[slot].State.store(kFree);
}

void RemoveTemporaryPathsOnSignals() {
  struct sigaction action {};
  action.sa_handler = OnEndingSignal;
  sigemptyset(&action.sa_mask);
  for (int number : {SIGINT, SIGTERM, SIGHUP}) sigaction(number, &action, nullptr);
}

}  // namespace brindle
