/*
 * Finds game files by name, either loose in the game folder or inside MIX archives, which may
 * themselves lie in other archives. Mount lists the loose files, then mounts the registered
 * archives and enters their contents in one index by id. Find tries the loose files first and the
 * index second. File bytes are views into a shared Storage, so whoever keeps a view has to keep
 * its owner too.
 */
#include "gamedata/game_files.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <set>
#include <system_error>

namespace brindle::gamedata {
namespace {

// A loose file larger than this is no picture or archive of the game.
constexpr uintmax_t kLargestFile = uintmax_t{4} << 30;

std::string Upper(std::string_view name) {
  std::string text(name);
  // toupper is undefined for negative values, which a plain char above 0x7F can be; hence the
  // cast.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Owns one mapping and unmaps it when destroyed. Copies are forbidden because two objects would
// unmap the same address.
class MappedStorage : public Storage {
 public:
  MappedStorage(void* address, size_t size) : address_(address), size_(size) {}
  ~MappedStorage() override {
    if (address_ != nullptr) munmap(address_, size_);
  }
  MappedStorage(const MappedStorage&) = delete;
  MappedStorage& operator=(const MappedStorage&) = delete;
  Bytes Data() const override { return {static_cast<const uint8_t*>(address_), size_}; }

 private:
  void* address_;
  size_t size_;
};

}  // namespace

// The order matters: the first archive mounted with an id keeps it in the index, so earlier names
// win within a pass. Names are in upper case to match the keys of the loose files.
const std::vector<std::string>& RegisteredArchives() {
  static const std::vector<std::string> names{
      "EXPAND2.MIX", "HIRES1.MIX",   "LORES1.MIX", "EXPAND.MIX",  "REDALERT.MIX",
      "LOCAL.MIX",   "HIRES.MIX",    "LORES.MIX",  "MAIN.MIX",    "CONQUER.MIX",
      "GENERAL.MIX", "TEMPERAT.MIX", "SNOW.MIX",   "INTERIOR.MIX"};
  return names;
}

Result<std::shared_ptr<const Storage>> MapFile(const std::filesystem::path& path) {
  using R = Result<std::shared_ptr<const Storage>>;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    return R::Fail(path.string() + " is not a file");
  }
  const uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return R::Fail(path.string() + ": " + error.message());
  if (size > kLargestFile) return R::Fail(path.string() + " is too large");
  // mmap rejects a length of zero, so an empty file gets empty storage here.
  if (size == 0) return StorageOf({});
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // The mapping outlives its descriptor. If opening or mapping fails, the file is read into memory
  // instead, and a read that comes up short is a failure.
  if (fd >= 0) {
    void* address = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (address != MAP_FAILED) {
      return std::shared_ptr<const Storage>(
          std::make_shared<MappedStorage>(address, static_cast<size_t>(size)));
    }
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    return R::Fail(path.string() + " cannot be read");
  }
  return StorageOf(std::move(bytes));
}

Result<GameFiles> GameFiles::Mount(const std::filesystem::path& folder, const MixKey& key) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    return Result<GameFiles>::Fail("the game folder " + folder.string() + " does not exist");
  }
  GameFiles files;
  files.folder_ = folder;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    // Of names that differ only in case, the first one listed is kept.
    files.loose_.try_emplace(Upper(it->path().filename().string()), it->path());
  }
  if (error) {
    return Result<GameFiles>::Fail("the game folder " + folder.string() +
                                   " cannot be listed: " + error.message());
  }
  // An archive may lie in one registered after it: passes go on while they mount something.
  std::set<std::string> done;
  // If LOCAL.MIX lay in MAIN.MIX, which comes after it, the first pass would mount MAIN.MIX and
  // the second LOCAL.MIX. Every pass that makes progress adds a name to `done`, so the loop ends.
  for (bool progress = true; progress;) {
    progress = false;
    for (const std::string& name : RegisteredArchives()) {
      if (done.count(name) != 0) continue;
      // A loose archive hides one of the same name inside another. Its name is done even if
      // mapping fails, so the inner one is not tried then.
      if (const auto loose = files.loose_.find(name); loose != files.loose_.end()) {
        done.insert(name);
        progress = true;
        auto storage = MapFile(loose->second);
        if (!storage) {
          files.problems_.push_back(name + ": " + storage.Error());
          continue;
        }
        files.MountArchive(name, {}, *storage, (*storage)->Data(), key);
        continue;
      }
      const auto inside = files.index_.find(MixFileId(name));
      if (inside == files.index_.end()) continue;
      done.insert(name);
      progress = true;
      // These references point into archives_, which MountArchive may reallocate; its parameters
      // are taken by value, so nothing there depends on them once the call begins.
      const MountedArchive& parent = files.archives_[inside->second.Archive];
      const MixEntry& entry = parent.Archive.Entries[inside->second.Entry];
      files.MountArchive(name, parent.Name, parent.Archive.Owner, parent.Archive.Of(entry), key);
    }
  }
  return files;
}

void GameFiles::MountArchive(std::string name, std::string parent,
                             std::shared_ptr<const Storage> owner, Bytes whole, const MixKey& key) {
  auto archive = ReadMixArchive(std::move(owner), whole, key);
  if (!archive) {
    problems_.push_back(name + (parent.empty() ? "" : " in " + parent) + ": " + archive.Error());
    return;
  }
  // The archive's place in archives_, taken before it is appended: the index entries below refer
  // to it, so nothing else may be appended in between.
  const auto number = static_cast<uint32_t>(archives_.size());
  const uint32_t self = MixFileId(name);
  for (size_t e = 0; e < archive->Entries.size(); ++e) {
    if (archive->Entries[e].Id == self) {
      problems_.push_back(name + " holds an archive of its own name; it is not mounted again");
    }
    // Keeps an existing entry, so a later archive cannot replace a file of an earlier one.
    index_.try_emplace(archive->Entries[e].Id, Location{number, static_cast<uint32_t>(e)});
  }
  archives_.push_back({std::move(name), std::move(parent), std::move(*archive)});
}

std::optional<GameFile> GameFiles::Find(std::string_view name) const {
  if (const auto loose = loose_.find(Upper(name)); loose != loose_.end()) {
    auto storage = MapFile(loose->second);
    // A loose file that can no longer be mapped falls through to the archives.
    if (storage) return GameFile{*storage, (*storage)->Data()};
  }
  const auto found = index_.find(MixFileId(name));
  if (found == index_.end()) return std::nullopt;
  const MixArchive& archive = archives_[found->second.Archive].Archive;
  return GameFile{archive.Owner, archive.Of(archive.Entries[found->second.Entry])};
}

// Looks at names and ids only and opens nothing, so a true answer does not promise that Find can
// read a loose file.
bool GameFiles::Has(std::string_view name) const {
  return loose_.count(Upper(name)) != 0 || index_.count(MixFileId(name)) != 0;
}

}  // namespace brindle::gamedata
