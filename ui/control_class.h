// The Windows class name of each kind of template control, which the
// language tables use to tell lists from plain controls.
#pragma once

#include <string_view>

#include "ui/dialog_template.h"

namespace ui {

// "Static", "Edit", "Button", "ComboBox", "SysTreeView32", "SysListView32"
// or "SysIPAddress32".
constexpr std::string_view WindowClassName(ControlKind kind) {
    switch (kind) {
    case ControlKind::StaticLeft:
    case ControlKind::StaticRight:
    case ControlKind::StaticCenter:
        return "Static";
    case ControlKind::Edit:
        return "Edit";
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
    case ControlKind::CheckBox:
    case ControlKind::GroupBox:
        return "Button";
    case ControlKind::DropDownList:
    case ControlKind::DropDownCombo:
        return "ComboBox";
    case ControlKind::Tree:
        return "SysTreeView32";
    case ControlKind::ListViewReport:
        return "SysListView32";
    case ControlKind::Ipv4Address:
        return "SysIPAddress32";
    }
    return {};
}

} // namespace ui
