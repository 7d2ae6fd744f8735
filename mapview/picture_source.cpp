#include "mapview/picture_source.h"

#include <QFile>
#include <QString>

#if __has_include("art/art_resources.h")
#include "art/art_resources.h"
#define BRINDLE_HAS_ART 1
#else
#define BRINDLE_HAS_ART 0
#endif

namespace brindle {
namespace {

QString ResourceName(std::string_view name) {
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())).toUpper();
}

const char* TheaterFolder(Theater theater) {
  return theater == Theater::Snow ? "snow" : "temperate";
}

QImage LoadPath(const QString& path) {
  if (!QFile::exists(path)) return {};
  return QImage(path);
}

}  // namespace

ResourcePictureSource::ResourcePictureSource() {
#if BRINDLE_HAS_ART
  EnsureArtResources();
#endif
}

QImage ResourcePictureSource::Load(Theater theater, std::string_view name) {
  return LoadPath(QStringLiteral(":/art/%1/%2.png")
                      .arg(QLatin1String(TheaterFolder(theater)), ResourceName(name)));
}

QImage ResourcePictureSource::LoadShared(std::string_view name) {
  return LoadPath(QStringLiteral(":/art/%1.png").arg(ResourceName(name)));
}

bool ArtResourcesAvailable() { return BRINDLE_HAS_ART != 0; }

}  // namespace brindle
