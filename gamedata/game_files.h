#pragma once
// The files of an installed game: loose files in its folder first, then the MIX archives in
// the order the game registers them, archives inside archives included. Every name is found
// across all of them with one hash lookup.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "gamedata/mix_archive.h"
#include "gamedata/result.h"

namespace brindle::gamedata {

// The archives the game registers, in its order; theater archives last.
const std::vector<std::string>& RegisteredArchives();

struct MountedArchive {
  std::string Name;    // upper case, as registered
  std::string Parent;  // the archive it lies in; empty for a file of the folder
  MixArchive Archive;
};

// One file's bytes, kept alive by their owner.
struct GameFile {
  std::shared_ptr<const Storage> Owner;
  Bytes Data;
};

class GameFiles {
 public:
  // Mounts what `folder` holds. Fails when the folder cannot be listed; a damaged archive is
  // left out and named in Problems().
  static Result<GameFiles> Mount(const std::filesystem::path& folder,
                                 const MixKey& key = GamePublicKey());

  std::optional<GameFile> Find(std::string_view name) const;
  bool Has(std::string_view name) const;
  const std::vector<MountedArchive>& Archives() const { return archives_; }
  const std::vector<std::string>& Problems() const { return problems_; }
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  struct Location {
    uint32_t Archive = 0;
    uint32_t Entry = 0;
  };
  void MountArchive(std::string name, std::string parent, std::shared_ptr<const Storage> owner,
                    Bytes whole, const MixKey& key);

  std::filesystem::path folder_;
  std::unordered_map<std::string, std::filesystem::path> loose_;  // upper-case name
  std::vector<MountedArchive> archives_;
  std::unordered_map<uint32_t, Location> index_;  // first registered wins
  std::vector<std::string> problems_;
};

// The bytes of a file, mapped when the system can, read otherwise.
Result<std::shared_ptr<const Storage>> MapFile(const std::filesystem::path& path);

}  // namespace brindle::gamedata
