// 1002: the configuration dialog. The dialog lays its controls out itself
// when it opens, so their positions here are only a starting point.
#include "resources/dialogs/template_tables.h"

namespace res::tables {

const ui::DialogTemplate& ConfigMain()
{
    using enum ui::ControlKind;
    static const ui::DialogTemplate dialog{
        1002, ui::DialogStyle::Popup, "Dialog", "MS Shell Dlg", 8, 552, 321,
        {
            {1000, Tree, "", 5, 5, 93, 311,
             ui::kBorder | ui::kLinesAtRoot | ui::kShowSelAlways | ui::kNoScroll | ui::kNoHScroll},
            {1002, StaticLeft, "运行时显示提示信息", 100, 302, 340, 12},
            {1, DefPushButton, "OK", 495, 300, 50, 14},
        }};
    return dialog;
}

} // namespace res::tables
