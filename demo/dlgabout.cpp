#include "demo/dlgabout.h"

#include <QLabel>

#include "resources/dialog_templates.h"
#include "resources/icons.h"
#include "resources/resource_ids.h"

DlgAbout::DlgAbout(QWidget* parent) : ui::Dialog(res::DialogTemplate(res::IDD_ABOUTBOX), parent) {}

bool DlgAbout::OnInitDialog()
{
    ui::Dialog::OnInitDialog();
    auto* picture = Item<QLabel>(res::IDC_ABOUT_ICON);
    picture->setPixmap(res::Icon(res::IDR_MAINFRAME).pixmap(32, 32));
    setWindowIcon(res::Icon(res::IDR_MAINFRAME));
    return true;
}
