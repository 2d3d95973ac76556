/*
 * Builds the tree's image strip. DrawTreeImages fills a 432 x 16 image with the key colour. For
 * each of the 27 cells it moves the painter to x = 16 * i, clips to the cell and runs the matching
 * routine from Icons(). The routines share the Box, Poly, Line and Disc helpers, which set the
 * pen, and all but Line also the brush, on every call. Whatever a helper leaves set carries into
 * later raw QPainter calls in the same routine.
 */
#include "resources/artwork/tree_images_art.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <array>
#include <functional>

namespace res::artwork {
namespace {

// Drawn without anti-aliasing: a blended edge would mix with the key colour
// and show as a pink fringe once the key colour is cut out.
const QColor kInk(40, 40, 40);
const QColor kBlue(30, 100, 200);
const QColor kLightBlue(150, 200, 240);
const QColor kYellow(240, 200, 60);
const QColor kRed(210, 40, 40);
const QColor kGreen(40, 160, 60);
const QColor kGrey(150, 150, 150);
const QColor kPaper(250, 250, 245);

// Passes w - 1 and h - 1 because, without anti-aliasing, an outlined rectangle covers one pixel
// more than its size each way, so the box covers exactly w x h pixels from (x, y).
void Box(QPainter &p, int x, int y, int w, int h, const QColor &fill, const QColor &line = kInk) {
    p.setPen(line);
    p.setBrush(fill);
    p.drawRect(x, y, w - 1, h - 1);
}

void Poly(QPainter &p, std::initializer_list<QPoint> points, const QColor &fill, const QColor &line = kInk) {
    p.setPen(line);
    p.setBrush(fill);
    p.drawPolygon(QPolygon(QList<QPoint>(points)));
}

// Sets only the pen, so a drawPoint that follows in the same routine uses this colour; e.g. the
// warning's dot after its stroke is kInk.
void Line(QPainter &p, int x1, int y1, int x2, int y2, const QColor &colour = kInk) {
    p.setPen(colour);
    p.drawLine(x1, y1, x2, y2);
}

// d - 1 for the same reason as in Box: the outlined disc then fits a d-pixel square at (x, y).
void Disc(QPainter &p, int x, int y, int d, const QColor &fill, const QColor &line = kInk) {
    p.setPen(line);
    p.setBrush(fill);
    p.drawEllipse(x, y, d - 1, d - 1);
}

using Icon = std::function<void(QPainter &)>;

// Built once, on the first call, as a function-local static. Entry i is image i of the strip, so
// the order of the lambdas is the order of the strip. Each lambda draws in a 16 x 16 space whose
// origin DrawTreeImages has moved to its cell.
const std::array<Icon, kTreeImageCount> &Icons() {
    static const std::array<Icon, kTreeImageCount> icons{{
        // 0 folder
        [](QPainter &p) {
            Poly(p, {{1, 3}, {6, 3}, {7, 5}, {14, 5}, {14, 13}, {1, 13}}, kYellow);
        },
        // 1 open folder
        [](QPainter &p) {
            Poly(p, {{1, 3}, {6, 3}, {7, 5}, {13, 5}, {13, 7}, {1, 7}}, kYellow);
            Poly(p, {{1, 13}, {3, 7}, {15, 7}, {13, 13}}, kYellow.lighter(115));
        },
        // 2 document
        [](QPainter &p) {
            Poly(p, {{3, 1}, {10, 1}, {13, 4}, {13, 14}, {3, 14}}, kPaper);
            for (int y = 5; y <= 11; y += 2) Line(p, 5, y, 11, y, kGrey);
        },
        // 3 gear
        [](QPainter &p) {
            Box(p, 7, 1, 2, 14, kGrey, kGrey);
            Box(p, 1, 7, 14, 2, kGrey, kGrey);
            Poly(p, {{3, 4}, {4, 3}, {12, 11}, {11, 12}}, kGrey, kGrey);
            Poly(p, {{11, 3}, {12, 4}, {4, 12}, {3, 11}}, kGrey, kGrey);
            Disc(p, 3, 3, 10, kGrey);
            Disc(p, 6, 6, 4, kPaper);
        },
        // 4 network: two screens on a cable
        [](QPainter &p) {
            Box(p, 1, 1, 7, 6, kLightBlue);
            Box(p, 8, 8, 7, 6, kLightBlue);
            Line(p, 4, 7, 4, 11);
            Line(p, 4, 11, 8, 11);
        },
        // 5 serial connector
        [](QPainter &p) {
            Poly(p, {{1, 4}, {14, 4}, {12, 11}, {3, 11}}, kGrey);
            // Pins use the kInk pen that Poly left: x 4, 6, 8, 10 on the upper row and 5, 7, 9 on
            // the lower.
            for (int x = 4; x <= 11; x += 2) p.drawPoint(x, 6);
            for (int x = 5; x <= 10; x += 2) p.drawPoint(x, 9);
        },
        // 6 bell
        [](QPainter &p) {
            Poly(p, {{8, 1}, {11, 3}, {12, 10}, {14, 12}, {1, 12}, {3, 10}, {4, 3}}, kYellow);
            Disc(p, 6, 12, 4, kYellow);
        },
        // 7 shield
        [](QPainter &p) {
            Poly(p, {{8, 1}, {14, 3}, {13, 10}, {8, 14}, {3, 10}, {2, 3}}, kBlue);
        },
        // 8 padlock, shut
        [](QPainter &p) {
            p.setPen(kInk);
            p.setBrush(Qt::NoBrush);
            // Qt arc angles are in sixteenths of a degree, so 0 to 180 * 16 draws the upper half
            // of the 8 x 10 ellipse as the shackle; the body drawn next covers it from y 7 down.
            p.drawArc(4, 1, 8, 10, 0, 180 * 16);
            Box(p, 3, 7, 10, 8, kYellow);
        },
        // 9 padlock, open
        [](QPainter &p) {
            p.setPen(kInk);
            p.setBrush(Qt::NoBrush);
            // Moved 3 right and 1 up from the shut padlock, while the body moves 1 left, so the
            // shackle's right leg at x 15 stands outside the body's x 2 to 11.
            p.drawArc(7, 0, 8, 10, 0, 180 * 16);
            Box(p, 2, 7, 10, 8, kYellow);
        },
        // 10 key
        [](QPainter &p) {
            Disc(p, 1, 5, 7, kYellow);
            Box(p, 7, 7, 8, 3, kYellow);
            Line(p, 12, 10, 12, 12);
        },
        // 11 monitor
        [](QPainter &p) {
            Box(p, 1, 2, 14, 10, kLightBlue);
            Box(p, 5, 12, 6, 3, kGrey);
        },
        // 12 chip
        [](QPainter &p) {
            // The pins are drawn first as full lines across the cell. The box drawn after covers x
            // and y 3 to 12, so only the ends at 1-2 and 13-14 show.
            for (int i = 4; i <= 11; i += 2) {
                Line(p, i, 1, i, 14);
                Line(p, 1, i, 14, i);
            }
            Box(p, 3, 3, 10, 10, kInk.lighter(150));
        },
        // 13 lightning
        [](QPainter &p) {
            Poly(p, {{9, 0}, {3, 9}, {7, 9}, {5, 15}, {12, 6}, {8, 6}}, kYellow);
        },
        // 14 clock
        [](QPainter &p) {
            Disc(p, 1, 1, 14, kPaper);
            Line(p, 7, 7, 7, 3);
            Line(p, 7, 7, 10, 9);
        },
        // 15 information
        [](QPainter &p) {
            Disc(p, 1, 1, 14, kBlue);
            // White as both fill and outline makes a solid 2-pixel bar with no dark edge.
            Box(p, 7, 6, 2, 6, Qt::white, Qt::white);
            Box(p, 7, 3, 2, 2, Qt::white, Qt::white);
        },
        // 16 settings page: a sheet with three sliders
        [](QPainter &p) {
            Box(p, 1, 1, 14, 14, kPaper, kBlue);
            Box(p, 1, 1, 14, 3, kBlue, kBlue);
            for (int i = 0; i < 3; ++i) {
                // Gives sliders at y 6, 9 and 12, with knobs at x 4, 7 and 10.
                const int y = 6 + 3 * i;
                Line(p, 3, y, 12, y, kGrey);
                Box(p, 4 + 3 * i, y - 1, 3, 3, kGreen, kGreen);
            }
        },
        // 17 command prompt
        [](QPainter &p) {
            Box(p, 1, 2, 14, 12, kInk);
            Line(p, 3, 5, 5, 7, Qt::white);
            Line(p, 5, 7, 3, 9, Qt::white);
            Line(p, 7, 10, 11, 10, Qt::white);
        },
        // 18 tick
        [](QPainter &p) {
            Poly(p, {{1, 8}, {4, 5}, {6, 8}, {12, 2}, {15, 5}, {6, 14}}, kGreen);
        },
        // 19 cross
        [](QPainter &p) {
            Poly(p,
                 {{2, 4},
                  {4, 2},
                  {8, 6},
                  {12, 2},
                  {14, 4},
                  {10, 8},
                  {14, 12},
                  {12, 14},
                  {8, 10},
                  {4, 14},
                  {2, 12},
                  {6, 8}},
                 kRed);
        },
        // 20 warning
        [](QPainter &p) {
            Poly(p, {{8, 1}, {15, 14}, {1, 14}}, kYellow);
            Line(p, 8, 5, 8, 9);
            p.drawPoint(8, 12);
        },
        // 21 flag
        [](QPainter &p) {
            Line(p, 3, 1, 3, 15);
            Poly(p, {{4, 2}, {14, 2}, {11, 5}, {14, 8}, {4, 8}}, kRed);
        },
        // 22 star
        [](QPainter &p) {
            Poly(p, {{8, 0}, {10, 6}, {15, 6}, {11, 9}, {13, 15}, {8, 11}, {3, 15}, {5, 9}, {1, 6}, {6, 6}}, kYellow);
        },
        // 23 signal bars
        [](QPainter &p) {
            // Bar i is 3 wide at x 1 + 4i and starts at y 11 - 3i with height 4 + 3i, so every bar
            // ends at y 14; e.g. i = 3 gives x 13, y 2, height 13.
            for (int i = 0; i < 4; ++i) Box(p, 1 + 4 * i, 11 - 3 * i, 3, 4 + 3 * i, kGreen);
        },
        // 24 relay switch
        [](QPainter &p) {
            Line(p, 1, 11, 5, 11);
            Line(p, 11, 11, 14, 11);
            Line(p, 5, 11, 11, 6);
            Disc(p, 4, 10, 3, kPaper);
            Disc(p, 10, 10, 3, kPaper);
            Box(p, 2, 1, 12, 4, kGrey);
        },
        // 25 refresh
        [](QPainter &p) {
            p.setPen(QPen(kGreen, 2));
            p.setBrush(Qt::NoBrush);
            // Starts at 30 degrees and sweeps 300, leaving a 60-degree gap on the right where the
            // arrowhead is drawn next.
            p.drawArc(2, 2, 11, 11, 30 * 16, 300 * 16);
            Poly(p, {{10, 1}, {14, 5}, {9, 6}}, kGreen, kGreen);
        },
        // 26 globe
        [](QPainter &p) {
            Disc(p, 1, 1, 14, kLightBlue, kBlue);
            // Disc left the blue pen set; clearing the brush makes the narrow ellipse a meridian
            // drawn over the filled disc.
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(4, 1, 7, 13);
            Line(p, 1, 7, 14, 7, kBlue);
            Line(p, 7, 1, 7, 14, kBlue);
        },
    }};
    return icons;
}

} // namespace

QImage DrawTreeImages() {
    // RGB32 has no alpha channel, so the only transparency is the key colour, which fill puts
    // behind every cell.
    QImage strip(kTreeImageSize * kTreeImageCount, kTreeImageSize, QImage::Format_RGB32);
    strip.fill(kKeyColour);
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < kTreeImageCount; ++i) {
        // save and restore undo the translation and the clip, so cell i + 1 starts from the same
        // painter state. The clip keeps any stroke past the cell edge out of the next cell.
        painter.save();
        painter.translate(i * kTreeImageSize, 0);
        painter.setClipRect(0, 0, kTreeImageSize, kTreeImageSize);
        // Cell i covers x 16i to 16i + 15; e.g. image 3, the gear, fills x 48 to 63.
        Icons()[static_cast<std::size_t>(i)](painter);
        painter.restore();
    }
    return strip;
}

} // namespace res::artwork
