/*
 * Turns each row of a dialog template into a Qt child widget of the given parent, choosing the
 * widget class from the row's kind and its options from the row's style bits. BuildControls drives
 * the work: it converts the row's dialog-unit rectangle to pixels, lets MakeControl build the
 * widget (the combo box kinds may change that rectangle's height), then places the widget, tags it
 * with the row's identifier and kind, and applies the style bits shared by all kinds and the
 * classic look. Once every row is built, group boxes are sent to the back of the stacking order so
 * the controls they enclose stay visible.
 */
#include "ui/qt/dialog_builder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "ui/qt/classic_style.h"
#include "ui/qt/combo_box.h"
#include "ui/qt/control_identity.h"
#include "ui/qt/ipv4_address_edit.h"
#include "ui/qt/list_view.h"
#include "ui/qt/tree_view.h"

namespace ui {
namespace {

// fromStdString reads the template's bytes as UTF-8.
QString Text(const ControlTemplate &row) { return QString::fromStdString(row.text); }

QLabel *MakeStatic(QWidget *parent, const ControlTemplate &row, Qt::Alignment horizontal) {
    auto *label = new QLabel(Text(row), parent);
    // Horizontal alignment comes from the kind; text always starts at the top and wraps, so long
    // captions break inside the template's width instead of being cut off.
    label->setAlignment(horizontal | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

QWidget *MakeEdit(QWidget *parent, const ControlTemplate &row) {
    // Without kMultiLine the row becomes a single-line edit; kReadOnly applies to both forms.
    if ((row.style & kMultiLine) == 0) {
        auto *edit = new QLineEdit(Text(row), parent);
        edit->setReadOnly((row.style & kReadOnly) != 0);
        return edit;
    }
    auto *edit = new QPlainTextEdit(Text(row), parent);
    edit->setReadOnly((row.style & kReadOnly) != 0);
    // Lines wrap at the widget's width, so a horizontal bar is never needed and is switched off;
    // the vertical bar stays even when the text fits.
    edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return edit;
}

QComboBox *MakeComboBox(QWidget *parent, const ControlTemplate &row, const DialogUnits &units, QRect &geometry) {
    // The template's height is that of the box with its list dropped down;
    // closed, the box is as high as its font needs.
    auto *combo = new ComboBox(units.Y(row.cy), parent);
    // Only DropDownCombo accepts typing; DropDownList gives a box the user can only pick from.
    combo->setEditable(row.kind == ControlKind::DropDownCombo);
    combo->setInsertPolicy(QComboBox::NoInsert); // a Windows combo never adds what is typed
    for (const std::string &item : row.items) combo->addItem(QString::fromStdString(item));
    combo->setCurrentIndex(-1); // as on Windows, nothing is selected until the code selects
    // geometry is BuildControls' rectangle, so this replaces the template height while keeping
    // position and width: a font 17 pixels high gives a box 25 pixels high.
    geometry.setHeight(QFontMetrics(parent->font()).height() + 8);
    return combo;
}

TreeView *MakeTree(QWidget *parent, const ControlTemplate &row) {
    auto *tree = new TreeView(parent);
    tree->setRootIsDecorated((row.style & kLinesAtRoot) != 0);
    // Either kNoScroll or kNoHScroll removes the horizontal bar; only kNoScroll removes the
    // vertical one as well.
    if (row.style & (kNoScroll | kNoHScroll)) tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (row.style & kNoScroll) tree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return tree;
}

QWidget *MakeControl(QWidget *parent, const ControlTemplate &row, const DialogUnits &units, QRect &geometry) {
    switch (row.kind) {
    case ControlKind::StaticLeft:
        return MakeStatic(parent, row, Qt::AlignLeft);
    case ControlKind::StaticRight:
        return MakeStatic(parent, row, Qt::AlignRight);
    case ControlKind::StaticCenter:
        return MakeStatic(parent, row, Qt::AlignHCenter);
    case ControlKind::Edit:
        return MakeEdit(parent, row);
    case ControlKind::PushButton:
        return new QPushButton(Text(row), parent);
    case ControlKind::DefPushButton: {
        auto *button = new QPushButton(Text(row), parent);
        button->setDefault(true);
        return button;
    }
    case ControlKind::CheckBox: {
        auto *check = new QCheckBox(Text(row), parent);
        // Mirroring the layout puts the text to the left of the box.
        if (row.style & kLeftText) check->setLayoutDirection(Qt::RightToLeft);
        return check;
    }
    case ControlKind::GroupBox:
        return new QGroupBox(Text(row), parent);
    case ControlKind::DropDownList:
    case ControlKind::DropDownCombo:
        return MakeComboBox(parent, row, units, geometry);
    case ControlKind::Tree:
        return MakeTree(parent, row);
    case ControlKind::ListViewReport:
        return new qt::ListView(parent);
    case ControlKind::Ipv4Address:
        return new Ipv4AddressEdit(parent);
    }
    // A kind outside the cases above still yields an empty widget, so BuildControls always has
    // something to place and identify.
    return new QWidget(parent);
}

void ApplyCommonStyle(QWidget *control, unsigned style) {
    if (style & kDisabled) control->setEnabled(false);
    // Copies the active highlight colours into the inactive group, so the selection keeps its
    // colour after focus leaves the control.
    if (style & kShowSelAlways) {
        QPalette palette = control->palette();
        palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         palette.color(QPalette::Active, QPalette::HighlightedText));
        control->setPalette(palette);
    }
    // Only item views, such as the tree and the list view, take their frame from kBorder, and
    // without it they are drawn frameless; other controls keep their own frame.
    if (auto *frame = qobject_cast<QFrame *>(control); frame && qobject_cast<QAbstractItemView *>(control))
        frame->setFrameShape((style & kBorder) ? QFrame::StyledPanel : QFrame::NoFrame);
}

} // namespace

std::vector<QWidget *> BuildControls(QWidget *parent, const std::vector<ControlTemplate> &controls,
                                     const DialogUnits &units) {
    std::vector<QWidget *> built;
    built.reserve(controls.size());
    for (const ControlTemplate &row : controls) {
        // Dialog units to pixels, rounded half away from zero: with BaseX 7, x = 10 becomes 70/4 =
        // 17.5, so 18.
        QRect geometry   = units.Rect(row.x, row.y, row.cx, row.cy);
        // MakeControl may change geometry, so setGeometry must come after it.
        QWidget *control = MakeControl(parent, row, units, geometry);
        control->setGeometry(geometry);
        SetControlIdentity(control, row.id, row.kind);
        ApplyCommonStyle(control, row.style);
        UseClassicStyle(control);
        built.push_back(control);
    }
    // Group boxes are frames drawn behind the controls they surround.
    for (QWidget *control : built) {
        // lower changes only the stacking order among the parent's children; built keeps template
        // order.
        if (qobject_cast<QGroupBox *>(control)) control->lower();
    }
    return built;
}

} // namespace ui
