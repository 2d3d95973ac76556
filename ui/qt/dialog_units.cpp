#include "ui/qt/dialog_units.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QString>
#include <QStringList>

namespace ui {
namespace {

// Windows' MulDiv: the product rounded half away from zero.
int MulDiv(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    const long long half    = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

// Character cell height per em of the Windows faces the templates name. The
// stand-in CJK face has a much taller cell (16 px at 9 points against 宋体's
// 12), which would stretch every dialog vertically; the templates were laid
// out for these cells.
struct FaceCell {
    const char *face;
    int cell;
    int em;
};
constexpr FaceCell kTemplateFaceCells[] = {
    {"MS Shell Dlg", 13, 11}, // 13 px at 8 points (11 px)
    {"宋体", 1, 1},           // 12 px at 9 points (12 px)
};

} // namespace

DialogUnits DialogUnits::FromFont(const QFont &font) {
    const QFontMetrics metrics(font);
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    const int baseX = (letters / 26 + 1) / 2;
    const int em    = QFontInfo(font).pixelSize();
    for (const FaceCell &face : kTemplateFaceCells) {
        if (font.family() == QString::fromUtf8(face.face)) return DialogUnits(baseX, MulDiv(em, face.cell, face.em));
    }
    return DialogUnits(baseX, metrics.height());
}

int DialogUnits::X(int du) const { return MulDiv(du, m_baseX, 4); }

int DialogUnits::Y(int du) const { return MulDiv(du, m_baseY, 8); }

QRect DialogUnits::Rect(int x, int y, int cx, int cy) const { return QRect(X(x), Y(y), X(cx), Y(cy)); }

QFont DialogFont(const std::string &face, int pointSize) {
    // The templates name Windows faces ("MS Shell Dlg", "宋体"); their texts are
    // Chinese, so every dialog face maps to a CJK face that has Latin too.
    static const bool substituted = [] {
        const QStringList cjk{QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC")};
        QFont::insertSubstitutions(QStringLiteral("MS Shell Dlg"), cjk);
        QFont::insertSubstitutions(QStringLiteral("宋体"), cjk);
        return true;
    }();
    (void)substituted;
    QFont font(QString::fromStdString(face));
    font.setPointSize(pointSize);
    return font;
}

} // namespace ui
