#include "demo/demomessage.h"

#include <QString>

#include "ui/qt/message_box.h"

void ShowDemoError(QWidget* owner, const QString& text)
{
    ui::MessageBox(owner, text, QStringLiteral("zalAlarmHostDemo"), ui::MessageIcon::Error, ui::MessageButtons::Ok);
}
