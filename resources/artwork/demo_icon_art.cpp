/*
 * Paints the program icon in a 64-unit design space. DrawDemoIcon scales the painter so the same
 * coordinates fill any pixel size. It then draws the tile, the rays and the beacon in that order,
 * so each later shape is painted over the earlier ones. Every shape takes its colours from the
 * fixed palette below.
 */
#include "resources/artwork/demo_icon_art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace res::artwork {
namespace {

const QColor kTileTop(40, 110, 210);
const QColor kTileBottom(15, 55, 130);
const QColor kBeaconLight(255, 120, 100);
const QColor kBeaconDark(190, 20, 20);
const QColor kBase(70, 70, 80);
const QColor kBaseTop(140, 140, 150);
const QColor kRay(255, 215, 70);

void Tile(QPainter &p) {
    QLinearGradient fill(0, 2, 0, 62);
    fill.setColorAt(0, kTileTop);
    fill.setColorAt(1, kTileBottom);
    p.setPen(QPen(kTileBottom.darker(130), 1.5));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
}

// Three short strokes on each side of the beacon: the light turning.
void Rays(QPainter &p) {
    p.setPen(QPen(kRay, 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(32, 7), QPointF(32, 12));
    // side is -1 for the left and 1 for the right, so each stroke is mirrored about the centre
    // column x = 32; e.g. the first pair runs from x 17 to 13 on the left and from x 47 to 51 on
    // the right.
    for (const int side : {-1, 1}) {
        p.drawLine(QPointF(32 + side * 15, 14), QPointF(32 + side * 19, 10));
        p.drawLine(QPointF(32 + side * 20, 26), QPointF(32 + side * 25, 25));
        p.drawLine(QPointF(32 + side * 19, 37), QPointF(32 + side * 24, 39));
    }
}

void Beacon(QPainter &p) {
    QPainterPath dome;
    dome.moveTo(18, 44);
    dome.lineTo(18, 31);
    // Starts at 180 degrees, the left end of the rectangle at (18, 31), and sweeps -180 over the
    // top to (46, 31), giving a half circle of radius 14 centred at (32, 31).
    dome.arcTo(QRectF(18, 17, 28, 28), 180, -180);
    dome.lineTo(46, 44);
    dome.closeSubpath();
    QRadialGradient glow(QPointF(27, 26), 22);
    glow.setColorAt(0, kBeaconLight);
    glow.setColorAt(1, kBeaconDark);
    p.setPen(QPen(kBeaconDark.darker(150), 1.5));
    p.setBrush(glow);
    p.drawPath(dome);

    // The highlight on the glass.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawEllipse(QRectF(23, 23, 5, 9));

    QLinearGradient base(0, 44, 0, 54);
    base.setColorAt(0, kBaseTop);
    base.setColorAt(1, kBase);
    p.setPen(QPen(kBase.darker(150), 1.5));
    p.setBrush(base);
    p.drawRoundedRect(QRectF(13, 44, 38, 10), 2.5, 2.5);
}

} // namespace

QImage DrawDemoIcon(int size) {
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps the 64 x 64 design onto the image, with pen widths scaled too; e.g. size 32 halves
    // every coordinate.
    p.scale(size / double(kDemoIconSize), size / double(kDemoIconSize));
    Tile(p);
    Rays(p);
    Beacon(p);
    return icon;
}

} // namespace res::artwork
