#include "demo/dlgalarmdetail.h"

#include <QPlainTextEdit>

#include "resources/dialog_templates.h"
#include "resources/resource_ids.h"

QString AlarmRowDetail(const QStringList& headers, const QStringList& texts)
{
    QStringList lines;
    for (qsizetype i = 0; i < headers.size() && i < texts.size(); ++i)
        lines << headers[i] + QStringLiteral(": ") + texts[i];
    return lines.join(QLatin1Char('\n'));
}

DlgAlarmDetail::DlgAlarmDetail(QWidget* parent, QString text)
    : ui::Dialog(res::DialogTemplate(res::IDD_ALARM_DETAIL), parent), m_text(std::move(text))
{
}

QString DlgAlarmDetail::Text() const
{
    const auto* box = Item<QPlainTextEdit>(res::IDC_ALARM_DETAIL_TEXT);
    return box != nullptr ? box->toPlainText() : QString();
}

bool DlgAlarmDetail::OnInitDialog()
{
    ui::Dialog::OnInitDialog();
    Item<QPlainTextEdit>(res::IDC_ALARM_DETAIL_TEXT)->setPlainText(m_text);
    return true;
}
