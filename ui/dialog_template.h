// A dialog template as data: the dialog's frame and font and one row per
// control, positions in dialog units. The builder turns it into widgets.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace ui {

// Identifier of controls that nobody addresses (labels, frames).
inline constexpr int kStaticId = -1;

enum class ControlKind {
    StaticLeft,
    StaticRight,
    StaticCenter,
    Edit,
    PushButton,
    DefPushButton,
    CheckBox,
    GroupBox,
    DropDownList,  // pick one of the items
    DropDownCombo, // pick an item or type a text
    Tree,
    ListViewReport, // rows and columns with a header
    Ipv4Address,
};

// Style flags of a control; combine with |.
enum Style : unsigned {
    kNone          = 0,
    kDisabled      = 1u << 0,
    kLeftText      = 1u << 1, // check box: text on the left of the box
    kBorder        = 1u << 2,
    kShowSelAlways = 1u << 3, // tree, list view: selection drawn without focus
    kLinesAtRoot   = 1u << 4, // tree: expand buttons for root items
    kNoScroll      = 1u << 5, // tree: no scroll bars at all
    kNoHScroll     = 1u << 6, // tree: no horizontal scroll bar
    kMultiLine     = 1u << 7, // edit: wrapped lines with a vertical scroll bar
    kReadOnly      = 1u << 8, // edit: shown and selectable, not changeable
};

struct ControlTemplate {
    ControlTemplate() = default;
    ControlTemplate(int id_, ControlKind kind_, std::string text_, int x_, int y_, int cx_, int cy_,
                    unsigned style_ = kNone, std::vector<std::string> items_ = {})
        : id(id_), kind(kind_), text(std::move(text_)), x(x_), y(y_), cx(cx_), cy(cy_), style(style_),
          items(std::move(items_)) {}

    int id           = kStaticId;
    ControlKind kind = ControlKind::StaticLeft;
    std::string text;
    int x = 0, y = 0, cx = 0, cy = 0; // dialog units
    unsigned style = kNone;
    std::vector<std::string> items; // list entries that come with the template
};

enum class DialogStyle {
    Popup, // top-level window with caption, system menu and modal frame
    Child, // borderless child window, hidden until shown
};

struct DialogTemplate {
    int id            = 0;
    DialogStyle style = DialogStyle::Popup;
    std::string caption;
    std::string fontFace;
    int pointSize = 8;
    int cx = 0, cy = 0; // client size in dialog units
    std::vector<ControlTemplate> controls;
};

} // namespace ui
