#pragma once
// The file layer: reading a scenario file whole, the few system calls a save goes through,
// replaceable by tests (a disk that fills up, a rename that fails), and a registry of temporary
// paths that a signal handler removes before the process dies.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace brindle {

// Reads the whole file into text; kPackedOk, or the Windows number of the system's error (with
// the folder checked to tell a missing file from a missing folder), as the packed map codec's
// result codes (packed_map.h) number them.
int ReadScenarioText(const std::filesystem::path& path, std::string& text);
// As above, with the reason in words. Only a regular file is read, and at most limit bytes
// (kPackedOutOfMemory beyond); text in UTF-16 or UTF-32 is refused (kPackedWideText).
inline constexpr uintmax_t kScenarioSizeLimit = 64u << 20;
int ReadScenarioText(const std::filesystem::path& path, std::string& text, std::string& reason,
                     uintmax_t limit = kScenarioSizeLimit);

// "UTF-16 (little-endian)" and the like when the text is UTF-16 or UTF-32, told by a byte order
// mark or by the NUL bytes of its first characters; empty for 8-bit text.
std::string WideTextKind(std::string_view text);

class FileLayer {
 public:
  virtual ~FileLayer() = default;
  virtual ssize_t Write(int fd, const void* data, size_t size);
  virtual int Fsync(int fd);
  virtual int Rename(const char* from, const char* to);
};

// The layer saves use; the system's unless a test set another.
FileLayer& CurrentFileLayer();
// nullptr restores the system's layer. Not thread-safe: for tests.
void SetFileLayer(FileLayer* layer);

// Temporary paths to remove when SIGINT, SIGTERM or SIGHUP ends the process. Files are unlinked
// first, then folders (which must be empty by then) removed. Returns a slot, -1 when full.
int RegisterTemporaryPath(const char* path, bool isFolder = false);
void UnregisterTemporaryPath(int slot);
// Installs the handlers; each removes the registered paths, then dies of the signal as usual.
void RemoveTemporaryPathsOnSignals();

}  // namespace brindle
