/*
 * Checks that BuildControls turns template rows into Qt widgets under one parent. It makes one
 * widget per row, in row order, and maps each kind to its widget class and Win32 window class
 * name. It places each widget by dialog units taken from the dialog font and applies the row's
 * styles and texts. DialogUnits is also checked on its own, by its rounding and by the base units
 * it takes from named faces. BuilderTest builds every kind afresh for each test from kEveryKind,
 * and a separate test opens a drop-down list's popup and measures it against the template height.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>

#include "ui/qt/combo_box.h"
#include "ui/qt/control_identity.h"
#include "ui/qt/dialog_builder.h"
#include "ui/qt/dialog_units.h"
#include "ui/qt/ipv4_address_edit.h"
#include "ui/qt/tree_view.h"

namespace {

using enum ui::ControlKind;

// Covers each control kind once, plus a kStaticId label and a second Edit row whose kMultiLine
// style makes it a QPlainTextEdit rather than a QLineEdit; the styles on these rows are checked in
// StylesAndTextsOfTheTemplate.
const std::vector<ui::ControlTemplate> kEveryKind{
    {10, StaticLeft, "左", 5, 5, 40, 10},
    {11, StaticRight, "右", 5, 20, 40, 10},
    {12, StaticCenter, "中", 5, 35, 40, 10},
    {13, Edit, "", 50, 5, 40, 12, ui::kDisabled},
    {14, PushButton, "按钮", 50, 20, 40, 14},
    {15, DefPushButton, "OK", 50, 40, 40, 14},
    {16, CheckBox, "勾选", 100, 5, 40, 10, ui::kLeftText},
    {17, GroupBox, "分组", 95, 0, 120, 60},
    {18, DropDownList, "", 100, 20, 40, 60, ui::kNone, {"常开", "常闭"}},
    {19, DropDownCombo, "", 100, 40, 40, 60},
    {20, Tree, "", 150, 5, 50, 50, ui::kLinesAtRoot},
    {21, ListViewReport, "", 5, 60, 100, 50},
    {23, Ipv4Address, "", 110, 80, 80, 13},
    {ui::kStaticId, StaticLeft, "无名", 5, 120, 40, 10},
    {24, Edit, "第一行", 50, 120, 60, 30, ui::kMultiLine | ui::kReadOnly},
};

class BuilderTest : public testing::Test {
protected:
    void SetUp() override {
        // The font must be set before the units are taken from it and the controls are built,
        // since placement is later checked against these same units.
        m_parent.setFont(ui::DialogFont("MS Shell Dlg", 8));
        m_units    = ui::DialogUnits::FromFont(m_parent.font());
        m_controls = ui::BuildControls(&m_parent, kEveryKind, m_units);
    }

    // Searches linearly by the id BuildControls attached, and yields null for an id that no row
    // built.
    QWidget *Find(int id) const {
        for (QWidget *control : m_controls) {
            if (ui::ControlId(control) == id) return control;
        }
        return nullptr;
    }

    QWidget m_parent;
    // SetUp overwrites this with the units of the parent's font.
    ui::DialogUnits m_units{0, 0};
    std::vector<QWidget *> m_controls;
};

TEST(DialogUnitsTest, ScaleByTheFontAsWindowsDoes) {
    const ui::DialogUnits units(6, 13);
    // x * 6 / 4 and y * 13 / 8, rounded half up as Windows' MulDiv rounds.
    EXPECT_EQ(units.Rect(10, 20, 41, 12), QRect(15, 33, 62, 20));
    // X(1) is 6/4 = 1.5, rounded up to 2; Y(3) is 39/8 = 4.875, which gives 5.
    EXPECT_EQ(units.X(1), 2);
    EXPECT_EQ(units.Y(1), 2);
    EXPECT_EQ(units.Y(3), 5);
}

TEST(DialogUnitsTest, BasesOfTheShippedFontAreThoseOfTheFacesTheTemplatesName) {
    // The stand-in face (WenQuanYi Zen Hei) averages 6 px per Latin letter at
    // 8 and 9 points, as the Windows faces do; its cells are 14 and 16 px
    // high where "MS Shell Dlg" 8 has 13 and 宋体 9 has 12.
    struct Case {
        const char *face;
        int points;
        int baseX, baseY;
    };
    const Case cases[] = {
        {"MS Shell Dlg", 8, 6, 13},
        {"宋体", 9, 6, 12},
        {"MS Shell Dlg", 9, 6, 14},
        {"WenQuanYi Zen Hei", 9, 6, 16}, // named by no template: its own cell
    };
    for (const Case &c : cases) {
        // FromFont measures the font that DialogFont builds from face and size, giving the average
        // width and cell height compared here.
        const ui::DialogUnits units = ui::DialogUnits::FromFont(ui::DialogFont(c.face, c.points));
        EXPECT_EQ(units.BaseX(), c.baseX) << c.face << " " << c.points;
        EXPECT_EQ(units.BaseY(), c.baseY) << c.face << " " << c.points;
    }
}

TEST_F(BuilderTest, OneControlPerRowInTemplateOrder) {
    ASSERT_EQ(m_controls.size(), kEveryKind.size());
    for (std::size_t i = 0; i < kEveryKind.size(); ++i) {
        // The kStaticId row is built too, so the counts match.
        EXPECT_EQ(ui::ControlId(m_controls[i]), kEveryKind[i].id) << i;
        EXPECT_EQ(m_controls[i]->parentWidget(), &m_parent);
    }
}

TEST_F(BuilderTest, EachKindBecomesItsWidgetAndWindowClass) {
    struct Expect {
        int id;
        bool isRightWidget;
        const char *className;
    };
    // The casts run when the table is built; if an id is missing, Find returns null, the cast
    // fails and that row reports false.
    const Expect table[] = {
        {10, qobject_cast<QLabel *>(Find(10)) != nullptr, "Static"},
        {11, qobject_cast<QLabel *>(Find(11)) != nullptr, "Static"},
        {12, qobject_cast<QLabel *>(Find(12)) != nullptr, "Static"},
        {13, qobject_cast<QLineEdit *>(Find(13)) != nullptr, "Edit"},
        {14, qobject_cast<QPushButton *>(Find(14)) != nullptr, "Button"},
        {15, qobject_cast<QPushButton *>(Find(15)) != nullptr, "Button"},
        {16, qobject_cast<QCheckBox *>(Find(16)) != nullptr, "Button"},
        {17, qobject_cast<QGroupBox *>(Find(17)) != nullptr, "Button"},
        {18, qobject_cast<QComboBox *>(Find(18)) != nullptr, "ComboBox"},
        {19, qobject_cast<QComboBox *>(Find(19)) != nullptr, "ComboBox"},
        {20, qobject_cast<ui::TreeView *>(Find(20)) != nullptr, "SysTreeView32"},
        {21, qobject_cast<QTreeWidget *>(Find(21)) != nullptr, "SysListView32"},
        {23, qobject_cast<ui::Ipv4AddressEdit *>(Find(23)) != nullptr, "SysIPAddress32"},
        {24, qobject_cast<QPlainTextEdit *>(Find(24)) != nullptr, "Edit"},
    };
    for (const Expect &e : table) {
        EXPECT_TRUE(e.isRightWidget) << e.id;
        EXPECT_EQ(ui::WindowClassName(Find(e.id)), QString::fromLatin1(e.className)) << e.id;
    }
    // A widget that BuildControls did not make has no window class and reads as id 0.
    QWidget plain;
    EXPECT_EQ(ui::WindowClassName(&plain), QString());
    EXPECT_EQ(ui::ControlId(&plain), 0);
}

TEST_F(BuilderTest, PlacesControlsInDialogUnits) {
    EXPECT_EQ(Find(13)->geometry(), m_units.Rect(50, 5, 40, 12));
    EXPECT_EQ(Find(20)->geometry(), m_units.Rect(150, 5, 50, 50));
    // A drop-down's template height is its open list; closed it is one line.
    const QRect combo = Find(18)->geometry();
    // Only the top left and the width follow the template; the 60 units of height belong to the
    // open list, so the closed box must be under half of that.
    EXPECT_EQ(combo.topLeft(), m_units.Rect(100, 20, 40, 60).topLeft());
    EXPECT_EQ(combo.width(), m_units.X(40));
    EXPECT_LT(combo.height(), m_units.Y(60) / 2);
}

TEST(ComboBoxTest, TheOpenListEndsWhereTheTemplateSaysBelowTheBox) {
    // The command page's alarm-output list: 16 entries, 28 x 88 dialog units.
    std::vector<std::string> outputs;
    for (int n = 1; n <= 16; ++n) outputs.push_back(std::to_string(n));
    QWidget parent;
    parent.setFont(ui::DialogFont("MS Shell Dlg", 8));
    parent.resize(300, 400);
    const std::vector<ui::ControlTemplate> rows{{1168, DropDownList, "", 15, 20, 28, 88, ui::kNone, outputs}};
    // The units are given directly as 6 x 13 instead of being measured; at(0) is the widget of the
    // only row.
    auto *combo = qobject_cast<ui::ComboBox *>(ui::BuildControls(&parent, rows, ui::DialogUnits(6, 13)).at(0));
    ASSERT_NE(combo, nullptr);
    parent.show();
    // The popup's geometry only means something once the parent is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));

    combo->showPopup();
    // The view sits in a popup window whose frame geometry is global, like the box rectangle
    // mapped below.
    QWidget *popup = combo->view()->window();
    ASSERT_TRUE(popup->isVisible());
    const QRect box(combo->mapToGlobal(QPoint(0, 0)), combo->size());
    const QRect list = popup->frameGeometry();
    // 88 dialog units at base 13 are 143 px from the box's top; the closed
    // box takes 22 of them and the list's frame 2, leaving 8 rows of 14 px.
    EXPECT_GE(list.top(), box.bottom()) << "the list drops below the box";
    // QRect::bottom is top plus height minus one, hence the +1 when measuring the list's full
    // reach from the box's top.
    EXPECT_LE(list.bottom() + 1 - box.top(), 143);
    EXPECT_EQ(combo->view()->sizeHintForRow(0), 14);
    // Of 143 px, 22 go to the box and 2 to the frame, leaving 119, and 119 / 14 floors to 8
    // visible rows.
    EXPECT_EQ(combo->maxVisibleItems(), 8);
    combo->hidePopup();
}

TEST_F(BuilderTest, StylesAndTextsOfTheTemplate) {
    EXPECT_FALSE(Find(13)->isEnabled());
    EXPECT_TRUE(Find(14)->isEnabled());
    EXPECT_FALSE(qobject_cast<QPushButton *>(Find(14))->isDefault());
    EXPECT_TRUE(qobject_cast<QPushButton *>(Find(15))->isDefault());
    // kLeftText is carried out as right-to-left layout, which puts the text before the box.
    EXPECT_EQ(Find(16)->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(qobject_cast<QLabel *>(Find(11))->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(qobject_cast<QLabel *>(Find(12))->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(ui::WindowText(Find(17)), QStringLiteral("分组"));
    EXPECT_EQ(ui::WindowText(Find(16)), QStringLiteral("勾选"));
    EXPECT_EQ(ui::WindowText(Find(24)), QStringLiteral("第一行"));
    EXPECT_TRUE(qobject_cast<QPlainTextEdit *>(Find(24))->isReadOnly());
    EXPECT_FALSE(qobject_cast<QLineEdit *>(Find(13))->isReadOnly());

    auto *list = qobject_cast<QComboBox *>(Find(18));
    EXPECT_FALSE(list->isEditable());
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(1), QStringLiteral("常闭"));
    // The entries are loaded, but none is selected.
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_TRUE(qobject_cast<QComboBox *>(Find(19))->isEditable());
    EXPECT_TRUE(qobject_cast<QTreeWidget *>(Find(20))->rootIsDecorated());
    EXPECT_FALSE(qobject_cast<QTreeWidget *>(Find(21))->rootIsDecorated());
    // A report list view starts with no columns.
    EXPECT_EQ(qobject_cast<QTreeWidget *>(Find(21))->columnCount(), 0);
}

TEST_F(BuilderTest, GroupBoxesLieBehindTheControlsTheySurround) {
    // The check box sits inside the group box's rectangle.
    QWidget *check = Find(16);
    // The group box (95, 0, 120, 60) also covers the check box's centre, so finding the check box
    // there shows that the group box lies below it.
    EXPECT_EQ(m_parent.childAt(check->geometry().center()), check);
}

TEST_F(BuilderTest, WindowTextReachesEveryTextCarryingWidget) {
    for (int id : {10, 13, 14, 16, 17, 24}) {
        // Covers a label, a line edit, a push button, a check box, a group box and a plain text
        // edit.
        ui::SetWindowText(Find(id), QStringLiteral("新"));
        EXPECT_EQ(ui::WindowText(Find(id)), QStringLiteral("新")) << id;
    }
}

} // namespace
