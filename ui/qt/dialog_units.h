// Dialog units to pixels, the way Windows sizes dialogs from their font, so
// that layouts given in dialog units keep their proportions.
#pragma once

#include <QFont>
#include <QRect>

namespace ui {

class DialogUnits {
public:
    DialogUnits(int baseX, int baseY) : m_baseX(baseX), m_baseY(baseY) {}

    // baseX is the average width of the Latin letters (as Windows measures a
    // dialog font), baseY the height of a character cell of the face the
    // font names (see dialog_units.cpp).
    static DialogUnits FromFont(const QFont &font);

    int BaseX() const { return m_baseX; }
    int BaseY() const { return m_baseY; }
    int X(int du) const;
    int Y(int du) const;
    QRect Rect(int x, int y, int cx, int cy) const;

private:
    int m_baseX;
    int m_baseY;
};

// The font a template names, mapped to one this platform has.
QFont DialogFont(const std::string &face, int pointSize);

} // namespace ui
