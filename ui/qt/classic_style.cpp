#include "ui/qt/classic_style.h"

#include <QApplication>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace ui {

QStyle *ClassicStyle() {
    // A program may run one QApplication after another (qmrConfig called
    // from a C program makes one per call); the style dies with each.
    static QPointer<QStyle> style;
    if (style.isNull()) {
        style = QStyleFactory::create(QStringLiteral("Windows"));
        if (style.isNull()) // a Qt built without it: the program's own style
            return QApplication::style();
        style->setParent(qApp);
    }
    return style;
}

void UseClassicStyle(QWidget *widget) {
    QStyle *style = ClassicStyle();
    widget->setStyle(style);
    for (QWidget *inner : widget->findChildren<QWidget *>()) inner->setStyle(style);
}

} // namespace ui
