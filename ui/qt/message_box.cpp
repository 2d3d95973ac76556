#include "ui/qt/message_box.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStyle>

#include "ui/qt/classic_style.h"
#include "ui/qt/dialog_native.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/placement.h"
#include "ui/toolkit_message_box.h"

namespace ui {
namespace {

// QMessageBox sizes itself to its text, which can cut the caption short in
// the title bar. Its sizing keeps to its layout's minimum, so a row as wide
// as the caption needs makes room for it.
void KeepCaptionWhole(QMessageBox &box) {
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (grid == nullptr) return;
    const int width = MessageBoxCaptionWidth(box.windowTitle(), box.font(), *box.style());
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

// Qt centres a box over its owner before the box has its final size on some
// platforms (X11); placed again once sized, it opens centred.
class CentredMessageBox : public QMessageBox {
public:
    explicit CentredMessageBox(QWidget *owner) : QMessageBox(owner), m_owner(owner) {}

protected:
    void showEvent(QShowEvent *event) override {
        QMessageBox::showEvent(event);
        PlaceCentred(this, m_owner);
    }

private:
    QWidget *m_owner;
};

} // namespace

int ShowToolkitMessageBox(const MessageBoxRequest &request) {
    CentredMessageBox box(request.owner != nullptr ? qt::Widget(*request.owner) : nullptr);
    box.setText(QString::fromStdString(request.text));
    box.setWindowTitle(QString::fromStdString(request.caption));
    switch (request.icon) {
    case MessageIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case MessageIcon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case MessageIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MessageIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    switch (request.buttons) {
    case MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        break;
    }
    UseClassicStyle(&box);
    KeepCaptionWhole(box);
    box.exec();
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Yes:
        return kIdYes;
    case QMessageBox::No:
        return kIdNo;
    case QMessageBox::Cancel:
        return kIdCancel;
    default:
        return request.buttons == MessageButtons::YesNo ? kIdNo : kIdOk;
    }
}

int MessageBoxCaptionWidth(const QString &caption, const QFont &font, const QStyle &style) {
    // Title bars set their caption in bold; beside it sit the window icon
    // and up to three buttons, each about as wide as the bar is high, with
    // margins of about two more.
    QFont bold = font;
    bold.setBold(true);
    const int titleBarHeight = style.pixelMetric(QStyle::PM_TitleBarHeight);
    return QFontMetrics(bold).horizontalAdvance(caption) + 6 * titleBarHeight;
}

} // namespace ui
