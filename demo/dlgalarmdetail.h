// One alarm row with every text whole, one line per column: the viewer opens
// it on a double click, for reports longer than their column.
#pragma once

#include <QString>
#include <QStringList>

#include "ui/qt/dialog.h"

// "header: text" for each column, one per line.
QString AlarmRowDetail(const QStringList& headers, const QStringList& texts);

class DlgAlarmDetail : public ui::Dialog {
    Q_OBJECT
public:
    DlgAlarmDetail(QWidget* parent, QString text);

    // The text shown, as the read-only box holds it.
    QString Text() const;

protected:
    bool OnInitDialog() override;

private:
    QString m_text;
};
