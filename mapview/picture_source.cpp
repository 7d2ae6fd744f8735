/*
 * Turns a theater and a picture name into a path in the embedded resources and loads the PNG
 * there. A path that does not exist gives a null image.
 */
#include "mapview/picture_source.h"

#include <QFile>
#include <QString>

#include "art/art_resources.h"

namespace brindle {
namespace {

QString ResourceName(std::string_view name) {
  // Resource paths are case-sensitive, so upper-casing is what makes names match without regard to
  // case.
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

// Runs before any load can be asked of this object.
ResourcePictureSource::ResourcePictureSource() { EnsureArtResources(); }

QImage ResourcePictureSource::Load(Theater theater, std::string_view name) {
  // Both values go in with one arg call, so a % in a name is not taken for a place marker.
  return LoadPath(QStringLiteral(":/art/%1/%2.png")
                      .arg(QLatin1String(TheaterFolder(theater)), ResourceName(name)));
}

QImage ResourcePictureSource::LoadShared(std::string_view name) {
  return LoadPath(QStringLiteral(":/art/%1.png").arg(ResourceName(name)));
}

}  // namespace brindle
