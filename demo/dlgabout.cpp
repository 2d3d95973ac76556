/*
 * Builds the about box from its template, then shows the program icon inside the box and as its
 * window icon.
 */
#include "demo/dlgabout.h"

#include "resources/dialog_templates.h"
#include "resources/dialogs/demo_about_ids.h"
#include "resources/resource_ids.h"

DlgAbout::DlgAbout(ui::Dialog *parent) : ui::Dialog(res::DialogTemplate(res::IDD_ABOUTBOX), parent) {}

bool DlgAbout::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    SetItemIcon(res::demo_about::IDC_ABOUT_ICON, res::IDR_MAINFRAME);
    SetIcon(res::IDR_MAINFRAME);
    return true;
}
