// The configuration dialog. The dialog lays its controls out itself
// when it opens, so their positions here are only a starting point.
#include "resources/dialogs/config_main_ids.h"
#include "resources/dialogs/template_tables.h"
#include "resources/resource_ids.h"
#include "ui/dialog_result.h"

namespace res::tables {

const ui::DialogTemplate &ConfigMain() {
    using enum ui::ControlKind;
    using namespace res::config_main;
    static const ui::DialogTemplate dialog{
        IDD_CONFIG_MAIN,
        ui::DialogStyle::Popup,
        "Dialog",
        "MS Shell Dlg",
        8,
        552,
        321,
        {
            {IDC_PAGE_TREE, Tree, "", 5, 5, 93, 311,
             ui::kBorder | ui::kLinesAtRoot | ui::kShowSelAlways | ui::kNoScroll | ui::kNoHScroll},
            {IDC_HINT, StaticLeft, "运行时显示提示信息", 100, 302, 340, 12},
            {ui::kIdOk, DefPushButton, "OK", 495, 300, 50, 14},
        }};
    return dialog;
}

} // namespace res::tables
