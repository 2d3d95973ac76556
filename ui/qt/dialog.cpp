#include "ui/qt/dialog.h"

#include <QAbstractButton>
#include <QKeyEvent>

#include "ui/qt/classic_style.h"
#include "ui/qt/control_identity.h"
#include "ui/qt/dialog_builder.h"
#include "ui/qt/placement.h"

namespace ui {
namespace {

Qt::WindowFlags PopupFlags()
{
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowCloseButtonHint;
}

QFont FontFor(const DialogTemplate& dialogTemplate)
{
    return DialogFont(dialogTemplate.fontFace, dialogTemplate.pointSize);
}

} // namespace

Dialog::Dialog(const DialogTemplate& dialogTemplate, QWidget* parent)
    : QDialog(parent, PopupFlags()),
      m_template(dialogTemplate),
      m_units(DialogUnits::FromFont(FontFor(dialogTemplate)))
{
    setFont(FontFor(dialogTemplate));
    setStyle(ClassicStyle());
    if (dialogTemplate.style == DialogStyle::Child) {
        setWindowFlags(Qt::Widget); // QDialog turns a plain widget flag into a window
        hide();
    } else {
        setWindowTitle(QString::fromStdString(dialogTemplate.caption));
    }
}

Dialog::~Dialog() = default;

bool Dialog::Create()
{
    if (m_created)
        return false;
    m_created = true;
    const QSize client(m_units.X(m_template.cx), m_units.Y(m_template.cy));
    if (m_template.style == DialogStyle::Popup) {
        setFixedSize(client);
        // Placed before its initialisation runs, so that a message box shown
        // from there opens over the dialog and not where it was made.
        PlaceCentred(this, parentWidget());
    } else {
        resize(client);
    }
    m_controls = BuildControls(this, m_template.controls, m_units);
    for (QWidget* control : m_controls) {
        auto* button = qobject_cast<QAbstractButton*>(control);
        if (button && ControlId(control) == IDOK)
            connect(button, &QAbstractButton::clicked, this, [this] { OnOK(); });
        else if (button && ControlId(control) == IDCANCEL)
            connect(button, &QAbstractButton::clicked, this, [this] { OnCancel(); });
    }
    OnInitDialog();
    return true;
}

int Dialog::DoModal()
{
    Create();
    const int result = exec();
    OnDestroy();
    DestroyControls();
    return result;
}

QWidget* Dialog::Control(int id) const
{
    for (QWidget* control : m_controls) {
        if (ControlId(control) == id)
            return control;
    }
    return nullptr;
}

void Dialog::DestroyControls()
{
    for (QWidget* control : m_controls)
        delete control;
    m_controls.clear();
    m_created = false;
}

void Dialog::keyPressEvent(QKeyEvent* event)
{
    // A child dialog leaves Enter and Escape to the dialog it sits in.
    if (m_template.style == DialogStyle::Child)
        QWidget::keyPressEvent(event);
    else
        QDialog::keyPressEvent(event);
}

} // namespace ui
