/*
 * Draws the map tools' icons as vector shapes. ToolIcons pairs each icon with its resource name,
 * and DrawToolIcon makes a transparent picture, scales its painter and hands it to the one helper
 * that matches the icon. The helpers work in fixed 0 to 24 coordinates and know nothing of the
 * real size. Each sets its own pen and brush, and later shapes cover earlier ones, so the order of
 * the drawing calls is part of the picture.
 */
#include "tool_icons.h"

#include <QPainterPath>
#include <memory>

#include "paint_kit.h"

namespace brindle::art {
namespace {

// Shared so that the icons match. Area spells out the numbers of kWater again to add transparency,
// so a new water colour has to be changed there too.
const QColor kInk(34, 38, 46);
const QColor kSteel(92, 110, 130);
const QColor kGrass(92, 150, 70);
const QColor kWater(58, 122, 196);
const QColor kGold(232, 184, 48);
const QColor kRed(200, 48, 40);

void Select(QPainter& p) {
  QPainterPath arrow;
  arrow.moveTo(6, 3);
  arrow.lineTo(6, 19);
  arrow.lineTo(10, 15);
  arrow.lineTo(13, 21);
  arrow.lineTo(15.5, 20);
  arrow.lineTo(12.5, 14);
  arrow.lineTo(18, 14);
  // Draws the last edge from (18, 14) back to the tip at (6, 3) and gives the tip a round join
  // instead of two loose ends.
  arrow.closeSubpath();
  p.setPen(QPen(kInk, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::white);
  p.drawPath(arrow);
}

void PlaceObject(QPainter& p) {
  // A small tank seen from above, and a plus.
  p.setPen(QPen(kInk, 1.1));
  p.setBrush(kSteel);
  p.drawRoundedRect(QRectF(3, 9, 13, 10), 2, 2);
  p.setBrush(kSteel.darker(130));
  p.drawEllipse(QRectF(6.5, 11.5, 6, 5));
  p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap));
  // The barrel starts inside the turret, whose right edge is at x = 12.5, so no gap shows between
  // them.
  p.drawLine(QPointF(12, 14), QPointF(17, 9));
  p.setPen(QPen(QColor(30, 140, 60), 2.4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(19, 2.5), QPointF(19, 9.5));
  // Both strokes cross at (19, 6). The round caps add half the pen width, so the right arm ends at
  // 22.5 + 1.2 = 23.7, just inside the grid.
  p.drawLine(QPointF(15.5, 6), QPointF(22.5, 6));
}

void Paint(QPainter& p) {
  // A brush laying a stripe of grass.
  p.setPen(Qt::NoPen);
  p.setBrush(kGrass);
  p.drawRoundedRect(QRectF(2, 16, 14, 5), 2.5, 2.5);
  p.setPen(QPen(kInk, 1));
  p.setBrush(QColor(168, 112, 60));
  QPainterPath handle;
  handle.moveTo(20.5, 2);
  handle.lineTo(22, 3.5);
  handle.lineTo(13, 12.5);
  handle.lineTo(11.5, 11);
  handle.closeSubpath();
  p.drawPath(handle);
  p.setBrush(kGrass.darker(120));
  QPainterPath tip;
  tip.moveTo(11, 10.5);
  // This edge reaches half a unit past both corners of the handle's lower end, so the tip covers
  // the joint.
  tip.lineTo(13.5, 13);
  tip.cubicTo(12, 17, 8, 18, 5, 18);
  tip.cubicTo(6, 15, 7.5, 11.5, 11, 10.5);
  p.drawPath(tip);
}

void Fill(QPainter& p) {
  // A tipped bucket pouring water.
  p.setPen(QPen(kInk, 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(QColor(200, 204, 210));
  QPolygonF bucket({QPointF(4, 9), QPointF(12, 3), QPointF(18, 11), QPointF(10, 17)});
  p.drawPolygon(bucket);
  p.setBrush(kWater);
  QPainterPath pour;
  pour.moveTo(17, 11);
  pour.cubicTo(20, 13, 21, 16, 20.5, 19);
  pour.cubicTo(20, 21.5, 17.5, 21.5, 17.5, 19);
  pour.cubicTo(17.5, 16, 18.5, 14, 17, 11);
  p.drawPath(pour);
  // Drops the outline but keeps the water brush, so the puddle has the colour of the stream.
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(QRectF(3, 19.5, 12, 2.5), 1.2, 1.2);
}

void Area(QPainter& p) {
  // A dashed selection over a grid of cells.
  p.setPen(QPen(QColor(150, 150, 150), 0.8));
  for (int k = 4; k <= 20; k += 4) {
    p.drawLine(QPointF(k, 2), QPointF(k, 22));
    p.drawLine(QPointF(2, k), QPointF(22, k));
  }
  // Alpha 70 of 255 lets the grid lines drawn before show through the selection.
  p.setBrush(QColor(58, 122, 196, 70));
  p.setPen(QPen(kInk, 1.6, Qt::DashLine));
  p.drawRect(QRectF(4, 6, 14, 11));
}

void TerrainObjects(QPainter& p) {
  // A round tree with its trunk and shadow.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 60));
  p.drawEllipse(QRectF(8, 18, 12, 4));
  p.setBrush(QColor(110, 72, 40));
  p.drawRect(QRectF(10.5, 13, 3, 7));
  p.setPen(QPen(QColor(30, 70, 30), 1));
  p.setBrush(QColor(56, 122, 52));
  // The crown reaches down to y = 16 and hides the top of the trunk, which starts at 13.
  p.drawEllipse(QRectF(4, 2, 16, 14));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(96, 168, 80));
  p.drawEllipse(QRectF(7, 4.5, 7, 6));
}

void Waypoints(QPainter& p) {
  // A numbered flag on a cell.
  p.setPen(QPen(kInk, 1.4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(7, 3), QPointF(7, 21));
  p.setPen(QPen(kRed.darker(140), 0.8));
  p.setBrush(kRed);
  QPainterPath flag;
  flag.moveTo(7.5, 3.5);
  flag.lineTo(19, 7.5);
  flag.lineTo(7.5, 11.5);
  flag.closeSubpath();
  p.drawPath(flag);
  p.setPen(QPen(kGold.darker(150), 1));
  p.setBrush(kGold);
  // Centred on the pole at x = 7 and drawn last, so it covers the pole's foot.
  p.drawEllipse(QRectF(3, 18.5, 8, 3.5));
}

void Smudges(QPainter& p) {
  // A scorched crater on the ground.
  p.setPen(Qt::NoPen);
  p.setBrush(kGrass);
  p.drawRoundedRect(QRectF(2, 4, 20, 16), 4, 4);
  p.setBrush(QColor(60, 48, 36));
  p.drawEllipse(QRectF(5, 7, 14, 10));
  p.setBrush(QColor(28, 22, 18));
  // Shares its centre (12, 12) with the crater and the grass patch; move all three together.
  p.drawEllipse(QRectF(8.5, 9.5, 7, 5));
}

}  // namespace

// A new tool needs an entry here as well as an enum value and a case in DrawToolIcon.
std::vector<std::pair<ToolIcon, QString>> ToolIcons() {
  return {
      {ToolIcon::Select, "TOOL_SELECT"},       {ToolIcon::PlaceObject, "TOOL_PLACEOBJECT"},
      {ToolIcon::Paint, "TOOL_PAINT"},         {ToolIcon::Fill, "TOOL_FILL"},
      {ToolIcon::Area, "TOOL_AREA"},           {ToolIcon::TerrainObjects, "TOOL_TERRAINOBJECTS"},
      {ToolIcon::Waypoints, "TOOL_WAYPOINTS"}, {ToolIcon::Smudges, "TOOL_SMUDGES"}};
}

QImage DrawToolIcon(ToolIcon icon, int side) {
  QImage image = Blank(side, side);
  std::unique_ptr<QPainter> p(Painter(image));
  // Pen widths scale along with the shapes: at side 48 the factor is 2, and a 1.2 outline becomes
  // 2.4 pixels wide.
  p->scale(side / 24.0, side / 24.0);
  // There is no default, so a value without a case would return the picture still fully
  // transparent.
  switch (icon) {
    case ToolIcon::Select:
      Select(*p);
      break;
    case ToolIcon::PlaceObject:
      PlaceObject(*p);
      break;
    case ToolIcon::Paint:
      Paint(*p);
      break;
    case ToolIcon::Fill:
      Fill(*p);
      break;
    case ToolIcon::Area:
      Area(*p);
      break;
    case ToolIcon::TerrainObjects:
      TerrainObjects(*p);
      break;
    case ToolIcon::Waypoints:
      Waypoints(*p);
      break;
    case ToolIcon::Smudges:
      Smudges(*p);
      break;
  }
  return image;
}

}  // namespace brindle::art
