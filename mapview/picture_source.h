#pragma once
// Where the renderer's pictures come from: the program's embedded art, the user's installed
// game, or pictures built in code by tests and benchmarks.

#include <QByteArray>
#include <QImage>
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "mapview/owner_colours.h"

namespace brindle {

enum class Theater { Temperate = 0, Snow = 1 };
constexpr int kTheaterCount = 2;

struct PictureSource {
  virtual ~PictureSource() = default;
  // A picture of one theater (template, background tile, object list strip) by resource name,
  // compared without case; a null image when it cannot be loaded.
  virtual QImage Load(Theater theater, std::string_view name) = 0;
  // A picture shared by all theaters ("Hintergr", the BASE marker).
  virtual QImage LoadShared(std::string_view name) = 0;
  // An object list (UList1..UList5) in an owner's colours when the source has its own
  // colouring; null to have the plain list recoloured.
  virtual QImage LoadOwned(Theater theater, std::string_view name, RemapColour colour) {
    (void)theater, (void)name, (void)colour;
    return {};
  }
  // The pictures of object type `type` by facing, north first and counter-clockwise, each the
  // size of its list's pictures side by side, in an owner's colours; null when the source has
  // none.
  virtual QImage LoadFacings(Theater theater, int type, RemapColour colour) {
    (void)theater, (void)type, (void)colour;
    return {};
  }
  // A smudge (crater, scorch mark, bib) by its ident, the size of its box; null to have the
  // generated one.
  virtual QImage LoadSmudge(Theater theater, std::string_view ident) {
    (void)theater, (void)ident;
    return {};
  }
  // An interior template by number, laid out as GeneratedInteriorTemplate's; null to have the
  // generated one.
  virtual QImage LoadInterior(int number) {
    (void)number;
    return {};
  }
};

// The art embedded as Qt resources: ":/art/<theater>/<NAME>.png" and ":/art/<NAME>.png".
// A theater's pictures also come decoded, linked into the program (DecodedTheaterPictures);
// they are indexed on the first request and handed out without a copy, and a name they lack
// falls back to the PNG.
class ResourcePictureSource : public PictureSource {
 public:
  ResourcePictureSource();
  QImage Load(Theater theater, std::string_view name) override;
  QImage LoadShared(std::string_view name) override;

 private:
  struct DecodedPicture {
    qsizetype Offset = 0;
    int Width = 0;
    int Height = 0;
    qsizetype BytesPerLine = 0;
    QImage::Format Format = QImage::Format_Invalid;
  };
  struct DecodedTheater {
    bool Read = false;
    QByteArray Bytes;
    std::unordered_map<std::string, DecodedPicture> Pictures;  // by upper-case name
  };
  const DecodedTheater& Decoded(Theater theater);

  std::mutex mutex_;
  std::array<DecodedTheater, kTheaterCount> decoded_;
};

struct Catalogue;
namespace gamedata {
class GameFiles;
}

// The user's installed game: templates, the clear ground, units, infantry, ships, structures,
// trees and overlays read from its archives, in the theater's palette and the houses' remap
// colours, the shadow index darkening what lies beneath. A picture the archives lack comes
// from `fallback`, so each picture falls back on its own.
class GamePictureSource : public PictureSource {
 public:
  GamePictureSource(std::shared_ptr<const gamedata::GameFiles> files, const Catalogue& catalogue,
                    PictureSource& fallback);
  ~GamePictureSource() override;
  // Mounts `folder`; null when it holds no archive with a theater's palette, with the reason.
  static std::unique_ptr<GamePictureSource> FromFolder(const std::filesystem::path& folder,
                                                       const Catalogue& catalogue,
                                                       PictureSource& fallback,
                                                       std::string* reason = nullptr);

  QImage Load(Theater theater, std::string_view name) override;
  QImage LoadShared(std::string_view name) override;
  QImage LoadOwned(Theater theater, std::string_view name, RemapColour colour) override;
  QImage LoadFacings(Theater theater, int type, RemapColour colour) override;
  QImage LoadSmudge(Theater theater, std::string_view ident) override;
  QImage LoadInterior(int number) override;
  const gamedata::GameFiles& Files() const { return *files_; }
  // The mounted archives, for sources of their own on other threads (a source is not shared).
  std::shared_ptr<const gamedata::GameFiles> SharedFiles() const { return files_; }
  // Pictures taken from the game so far (the rest came from the fallback).
  int GamePictureCount() const { return gamePictures_; }

 private:
  struct Impl;
  QImage Template(Theater theater, int slot, const QImage& fallback);
  QImage ObjectStrip(Theater theater, int list, const QImage& fallback,
                     std::optional<RemapColour> owner);
  std::shared_ptr<const gamedata::GameFiles> files_;
  const Catalogue& catalogue_;
  PictureSource& fallback_;
  std::unique_ptr<Impl> impl_;
  int gamePictures_ = 0;
};

// The pictures the editor draws with: its own, or the installed game's with its own as the
// fallback; switched while the program runs.
class SwitchablePictures : public PictureSource {
 public:
  // Draws with the game in `folder` from now on; false (and the reason) when the folder holds
  // no game graphics, the pictures then stay as they were.
  bool UseGameFolder(const std::filesystem::path& folder, const Catalogue& catalogue,
                     std::string* reason = nullptr);
  void UseBuiltIn() { game_.reset(); }
  bool UsingGame() const { return game_ != nullptr; }
  // "Game graphics from DIR" or "Built-in graphics", for the status bar.
  std::string Description() const;

  QImage Load(Theater theater, std::string_view name) override;
  QImage LoadShared(std::string_view name) override;
  QImage LoadOwned(Theater theater, std::string_view name, RemapColour colour) override;
  QImage LoadFacings(Theater theater, int type, RemapColour colour) override;
  QImage LoadSmudge(Theater theater, std::string_view ident) override;
  QImage LoadInterior(int number) override;

 private:
  PictureSource& Current() { return game_ ? static_cast<PictureSource&>(*game_) : own_; }
  ResourcePictureSource own_;
  std::unique_ptr<GamePictureSource> game_;
  std::filesystem::path folder_;
};

// Pictures in the extended overlay list of the game's art: ore and gems by how many of their
// eight neighbours hold ore or gems (0..8) follow the 21 plain overlay pictures.
constexpr int kPlainOverlayPictures = 21;
constexpr int kOreByNeighbours = kPlainOverlayPictures;
constexpr int kGemsByNeighbours = kPlainOverlayPictures + 9;
// Then the walls by their type (sandbags, chain link, concrete, barbed wire, wood, barbed wire
// fence), 16 connection pictures each.
constexpr int kWallsByType = kPlainOverlayPictures + 18;
constexpr int kWallTypes = 6;
constexpr int kExtendedOverlayPictures = kWallsByType + kWallTypes * 16;

}  // namespace brindle
