// artgen: draws every picture the program carries into PNG files and lists them in a Qt
// resource file. Usage:
//   artgen --templates template_data.tsv --shapes template_shapes.tsv
//          --catalogue init.dat --out DIR [--sheet FILE]
// The catalogue supplies the [Graphics] section (the picture names) and the object names.
//   artgen --icons DIR NAME
// writes the application icon into DIR in the hicolor theme's layout: scalable/apps/NAME.svg and
// SIZExSIZE/apps/NAME.png.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTextStream>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app_icon.h"
#include "art_inputs.h"
#include "misc_art.h"
#include "object_art.h"
#include "terrain_art.h"
#include "tool_icons.h"

namespace art = brindle::art;

namespace {

// Paths from the command line. Shapes and Sheet may stay empty, and main then skips the step that
// uses them.
struct Options {
  std::string Templates, Shapes, Catalogue, Out, Sheet;
};

// Reads name and value pairs in any order; a repeated option keeps its last value, and an unknown
// one fails at once.
bool ParseOptions(int argc, char** argv, Options& o) {
  std::map<std::string, std::string*> names{{"--templates", &o.Templates},
                                            {"--shapes", &o.Shapes},
                                            {"--catalogue", &o.Catalogue},
                                            {"--out", &o.Out},
                                            {"--sheet", &o.Sheet}};
  for (int i = 1; i + 1 < argc; i += 2) {
    auto found = names.find(argv[i]);
    if (found == names.end()) return false;
    *found->second = argv[i + 1];
  }
  // An odd argc means the program name plus whole pairs. With "--out DIR --sheet" argc is 4: the
  // loop stops before the lone "--sheet", and this test rejects the line.
  return argc % 2 == 1 && !o.Templates.empty() && !o.Catalogue.empty() && !o.Out.empty();
}

// A picture whose every pixel is opaque is the same bytes as RGB32, which the program then
// uses without converting it.
QImage::Format OpaqueAs32(const QImage& picture) {
  if (picture.format() != QImage::Format_ARGB32) return picture.format();
  for (int y = 0; y < picture.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    for (int x = 0; x < picture.width(); ++x) {
      if (qAlpha(row[x]) != 255) return picture.format();
    }
  }
  return QImage::Format_RGB32;
}

class Writer {
 public:
  explicit Writer(QString root) : root_(std::move(root)) {}
  bool Save(const QString& alias, const QImage& image) {
    QString path = root_ + "/" + alias;
    QDir().mkpath(QFileInfo(path).path());
    if (!image.save(path, "PNG")) {
      std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(path));
      return false;
    }
    if (std::find(aliases_.begin(), aliases_.end(), alias) == aliases_.end())
      aliases_.push_back(alias);
    return true;
  }
  bool SaveText(const QString& alias, const QByteArray& text) {
    QFile file(root_ + "/" + alias);
    QDir().mkpath(QFileInfo(file.fileName()).path());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size()) {
      std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(file.fileName()));
      return false;
    }
    if (std::find(aliases_.begin(), aliases_.end(), alias) == aliases_.end())
      aliases_.push_back(alias);
    return true;
  }
  // The folder's pictures once more, decoded, in one file the program links in as it is (not a
  // resource, which would be compressed) and reads without decoding: per picture a record of
  // the name (upper case, no suffix) and the QImage format, width, height and bytes per line
  // as Qt's PNG reader gives them (RGB32 where every pixel is opaque), then the rows. Little
  // endian, every record and every pixel block on a 16-byte boundary.
  bool SaveDecoded(const QString& path, const QString& folder) {
    QByteArray bundle("BWPICT01");
    const auto pad = [&bundle] {
      while (bundle.size() % 16 != 0) bundle.append('\0');
    };
    const auto put32 = [&bundle](uint32_t v) {
      for (int i = 0; i < 4; ++i) bundle.append(static_cast<char>(v >> (8 * i)));
    };
    pad();
    for (const QString& a : aliases_) {
      if (!a.startsWith(folder) || !a.endsWith(".png") || a.indexOf('/', folder.size()) >= 0) {
        continue;
      }
      const QImage decoded(root_ + "/" + a);
      if (decoded.isNull() || decoded.depth() != 32) continue;  // left to the PNG
      const QByteArray name =
          a.mid(folder.size(), a.size() - folder.size() - 4).toUpper().toLatin1();
      put32(static_cast<uint32_t>(name.size()));
      bundle.append(name);
      pad();
      put32(static_cast<uint32_t>(OpaqueAs32(decoded)));
      put32(static_cast<uint32_t>(decoded.width()));
      put32(static_cast<uint32_t>(decoded.height()));
      put32(static_cast<uint32_t>(decoded.bytesPerLine()));
      bundle.append(reinterpret_cast<const char*>(decoded.constBits()), decoded.sizeInBytes());
      pad();
    }
    QFile file(root_ + "/" + path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bundle) != bundle.size()) {
      std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(file.fileName()));
      return false;
    }
    return true;
  }
  bool WriteQrc(const QString& path) const {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QTextStream out(&file);
    out << "<RCC>\n  <qresource prefix=\"/\">\n";
    for (const QString& a : aliases_) out << "    <file>" << a << "</file>\n";
    out << "  </qresource>\n</RCC>\n";
    return out.status() == QTextStream::Ok;
  }

 private:
  QString root_;
  std::vector<QString> aliases_;
};

bool WriteTheater(const art::ArtInputs& in, const art::Palette& pal, Writer& w) {
  QString dir = "art/" + pal.Theater + "/";
  bool ok = true;
  for (const art::GraphicsSlot& slot : in.Graphics) {
    auto info = in.Templates.find(slot.TemplateNumber);
    if (info == in.Templates.end()) {
      std::fprintf(stderr, "artgen: template %d (%s) is not in the template table\n",
                   slot.TemplateNumber, slot.Name.c_str());
      return false;
    }
    QImage picture = art::DrawTemplate(info->second, slot.Name, pal);
    ok = w.Save(dir + QString::fromStdString(slot.Name) + ".png", picture) && ok;
  }
  ok = w.Save(dir + "GRSCHNEE.png", art::DrawClearGround(pal)) && ok;
  for (int list = 1; list <= 5; ++list) {
    ok = w.Save(dir + art::ListOf(list).Name + ".png", art::DrawUnitList(list, in)) && ok;
  }
  ok = w.Save(dir + "TREELIST.png", art::DrawTreeList(in, pal)) && ok;
  ok = w.Save(dir + "OVERLAYLIST.png", art::DrawOverlayList()) && ok;
  return ok && w.SaveDecoded(pal.Theater + "_decoded.bin", dir);
}

bool WriteCommon(const art::ArtInputs& in, Writer& w) {
  bool ok = w.Save("art/HINTERGR.png", art::DrawWindowBackground());
  for (int kind = 1; kind <= 4; ++kind) {
    ok = w.Save(QString("art/CHOOSER%1.png").arg(kind), art::DrawChooser(kind, in)) && ok;
  }
  ok = w.Save("art/BASEMARKER.png", art::DrawBaseMarker()) && ok;
  ok = w.Save("art/APPICON.png", art::DrawAppIcon(64)) && ok;
  ok = w.Save("art/STATUS_MISSING.png", art::DrawStatusMissing()) && ok;
  ok = w.Save("art/STATUS_BROKENLINK.png", art::DrawStatusBrokenLink()) && ok;
  ok = w.Save("art/LEVEL_INSTALLED.png", art::DrawLevelInstalled()) && ok;
  // The tool bar's icons, and twice as large for high-density screens.
  for (const auto& [icon, name] : art::ToolIcons()) {
    ok = w.Save("art/" + name + ".png", art::DrawToolIcon(icon, 24)) && ok;
    ok = w.Save("art/" + name + "@2x.png", art::DrawToolIcon(icon, 48)) && ok;
  }
  return w.Save("art/LEVEL_NOTINSTALLED.png", art::DrawLevelNotInstalled()) && ok;
}

// The cells of each template real maps use, for the editor's stamps: "number<TAB>cells".
QByteArray TemplateCells(const art::ArtInputs& in) {
  QByteArray text;
  // The map walks in rising number order, so equal inputs give equal text. Template 5 with cells
  // "1101" becomes "5<TAB>1101", and unknown cells become "-".
  for (const auto& [number, info] : in.Templates) {
    text += QByteArray::number(number) + '\t' +
            (info.Used.empty() ? QByteArray("-") : QByteArray::fromStdString(info.Used)) + '\n';
  }
  return text;
}

// Every template picture of both theaters and the lists on one page, for looking at.
QImage ContactSheet(const art::ArtInputs& in) {
  const int columns = 12, cellW = 150, cellH = 150;
  // Rounds up: 256 slots in 12 columns give (256 + 11) / 12 = 22 rows.
  int rows = (static_cast<int>(in.Graphics.size()) + columns - 1) / columns;
  QImage sheet(columns * cellW * 2 + 8, rows * cellH + 700, QImage::Format_ARGB32);
  sheet.fill(QColor(60, 60, 60));
  QPainter p(&sheet);
  const art::Palette pals[2] = {art::TemperatePalette(), art::SnowPalette()};
  for (int t = 0; t < 2; ++t) {
    for (size_t i = 0; i < in.Graphics.size(); ++i) {
      const art::GraphicsSlot& s = in.Graphics[i];
      // at() throws on an unknown number. main draws the sheet only after both theaters were
      // written, which proves that every slot has its template.
      QImage pic = art::DrawTemplate(in.Templates.at(s.TemplateNumber), s.Name, pals[t]);
      // Slot 13 falls in column 1 of row 1, so it is drawn at 150, 150 for the first theater and
      // at 1958, 150 for the second.
      int x = t * (columns * cellW + 8) + static_cast<int>(i % columns) * cellW;
      int y = static_cast<int>(i / columns) * cellH;
      QImage label = art::Blank(cellW, 8);
      art::DrawLabel(label, s.Name + " " + std::to_string(s.TemplateNumber), 1, 1);
      p.drawImage(x, y, label);
      p.drawImage(x + 2, y + 9, pic);
    }
    int y = rows * cellH + 4 + t * 340;
    for (int list = 1; list <= 7; ++list) {
      QImage strip = list <= 5   ? art::DrawUnitList(list, in)
                     : list == 6 ? art::DrawTreeList(in, pals[t])
                                 : art::DrawOverlayList();
      // The strips have transparent backgrounds, so the theater's land colour goes underneath to
      // show them as they look on a map.
      p.fillRect(0, y, strip.width(), strip.height(), pals[t].Land);
      p.drawImage(0, y, strip);
      y += strip.height() + 2;
    }
  }
  return sheet;
}

}  // namespace

// The icon at the sizes desktops ask for, and as SVG.
int WriteIcons(const QString& dir, const QString& name) {
  const QString svgPath = dir + "/scalable/apps/" + name + ".svg";
  QDir().mkpath(QFileInfo(svgPath).path());
  QFile svg(svgPath);
  const QByteArray text = art::AppIconSvg();
  bool ok = svg.open(QIODevice::WriteOnly | QIODevice::Truncate) && svg.write(text) == text.size();
  svg.close();
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const QString path = QString("%1/%2x%2/apps/%3.png").arg(dir).arg(size).arg(name);
    ok = QDir().mkpath(QFileInfo(path).path()) && art::DrawAppIcon(size).save(path, "PNG") && ok;
  }
  if (!ok) std::fprintf(stderr, "artgen: cannot write the icons into %s\n", qPrintable(dir));
  return ok ? 0 : 1;
}

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--icons") return WriteIcons(argv[2], argv[3]);
  Options o;
  if (!ParseOptions(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: artgen --templates FILE --shapes FILE --catalogue FILE "
                 "--out DIR [--sheet FILE]\n");
    return 2;
  }
  art::ArtInputs in;
  std::optional<std::string> error = art::ReadTemplateTable(o.Templates, in);
  if (!error && !o.Shapes.empty()) error = art::ReadTemplateShapes(o.Shapes, in);
  if (!error) error = art::ReadGraphics(o.Catalogue, in);
  if (error) {
    std::fprintf(stderr, "artgen: %s\n", error->c_str());
    return 1;
  }
  art::ReadCatalogueNames(o.Catalogue, in);
  Writer w(QString::fromStdString(o.Out));
  bool ok = WriteTheater(in, art::TemperatePalette(), w) && WriteTheater(in, art::SnowPalette(), w);
  ok = WriteCommon(in, w) && ok;
  ok = w.SaveText("art/TEMPLATE_CELLS.tsv", TemplateCells(in)) && ok;
  ok = ok && w.WriteQrc(QString::fromStdString(o.Out) + "/brindle_art.qrc");
  if (ok && !o.Sheet.empty()) ok = ContactSheet(in).save(QString::fromStdString(o.Sheet));
  if (!ok) std::fprintf(stderr, "artgen: failed\n");
  return ok ? 0 : 1;
}
