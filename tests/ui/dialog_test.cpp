#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include "modal_driver.h"
#include "ui/qt/dialog.h"

namespace {

using enum ui::ControlKind;

const ui::DialogTemplate kPopup{
    500, ui::DialogStyle::Popup, "弹出", "MS Shell Dlg", 8, 200, 100,
    {
        {1000, Edit, "", 10, 10, 60, 12},
        {1, DefPushButton, "确定", 40, 80, 50, 14},
        {2, PushButton, "取消", 100, 80, 50, 14},
    }};

const ui::DialogTemplate kChild{
    501, ui::DialogStyle::Child, "", "MS Shell Dlg", 8, 100, 50, {{1000, Edit, "", 10, 10, 60, 12}}};

class CountingDialog : public ui::Dialog {
public:
    using ui::Dialog::Dialog;

    int inits = 0;
    int destroys = 0;
    std::size_t controlsAtInit = 0;
    QRect frameAtInit;

protected:
    bool OnInitDialog() override
    {
        ++inits;
        controlsAtInit = Controls().size();
        frameAtInit = frameGeometry();
        return true;
    }
    void OnDestroy() override { ++destroys; }
};

void ClickControl(QWidget* modal, int id)
{
    auto* dialog = qobject_cast<ui::Dialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    dialog->Item<QAbstractButton>(id)->click();
}

TEST(DialogTest, PopupTakesCaptionAndFixedSizeFromItsTemplate)
{
    CountingDialog dialog(kPopup, nullptr);
    EXPECT_FALSE(dialog.IsCreated());
    EXPECT_TRUE(dialog.Controls().empty());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("弹出"));
    ASSERT_TRUE(dialog.Create());
    // 200 x 100 dialog units at the base units of "MS Shell Dlg" 8, 6 x 13.
    EXPECT_EQ(dialog.size(), QSize(300, 163));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_EQ(dialog.inits, 1);
    EXPECT_EQ(dialog.controlsAtInit, 3u);
    EXPECT_NE(dialog.Item<QLineEdit>(1000), nullptr);
    EXPECT_EQ(dialog.Control(4711), nullptr);
    EXPECT_FALSE(dialog.Create()) << "the controls exist already";
    EXPECT_EQ(dialog.inits, 1);
}

TEST(DialogTest, PopupIsCentredOverItsOwnerBeforeItsInitialisationRuns)
{
    // A message box from OnInitDialog opens over the dialog: the dialog must
    // be where it will show by then.
    QWidget owner;
    owner.setGeometry(100, 80, 500, 400);
    CountingDialog dialog(kPopup, &owner);
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.frameAtInit, QRect(200, 198, 300, 163));

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    CountingDialog alone(kPopup, nullptr);
    ASSERT_TRUE(alone.Create());
    EXPECT_NEAR(alone.frameAtInit.center().x(), screen.center().x(), 1);
    EXPECT_NEAR(alone.frameAtInit.center().y(), screen.center().y(), 1);
}

TEST(DialogTest, EveryWayOutOfTheModalLoopGivesItsEndCode)
{
    struct Case {
        const char* name;
        std::function<void(QWidget*)> action;
        int expected;
    };
    const Case cases[] = {
        {"button 1", [](QWidget* m) { ClickControl(m, 1); }, ui::IDOK},
        {"button 2", [](QWidget* m) { ClickControl(m, 2); }, ui::IDCANCEL},
        {"close box", [](QWidget* m) { m->close(); }, ui::IDCANCEL},
        {"Escape", [](QWidget* m) { QTest::keyClick(m, Qt::Key_Escape); }, ui::IDCANCEL},
        {"EndDialog", [](QWidget* m) { static_cast<ui::Dialog*>(m)->EndDialog(7); }, 7},
    };
    CountingDialog dialog(kPopup, nullptr);
    int runs = 0;
    for (const Case& c : cases) {
        WhenModalOpens(c.action);
        EXPECT_EQ(dialog.DoModal(), c.expected) << c.name;
        ++runs;
        // Each run builds the controls afresh and tears them down at the end.
        EXPECT_EQ(dialog.inits, runs) << c.name;
        EXPECT_EQ(dialog.destroys, runs) << c.name;
        EXPECT_EQ(dialog.controlsAtInit, 3u) << c.name;
        EXPECT_TRUE(dialog.Controls().empty()) << c.name;
    }
}

TEST(DialogTest, ChildStaysHiddenUntilShownAndIsCreatedOnce)
{
    QWidget parent;
    parent.resize(400, 300);
    CountingDialog child(kChild, &parent);
    parent.show();
    EXPECT_FALSE(child.isVisible());
    EXPECT_FALSE(child.isWindow());
    EXPECT_TRUE(child.Create());
    EXPECT_FALSE(child.Create());
    EXPECT_EQ(child.inits, 1);
    EXPECT_FALSE(child.isVisible());
    child.show();
    EXPECT_TRUE(child.isVisible());
    EXPECT_TRUE(child.Item<QLineEdit>(1000)->isVisible());
}

TEST(DialogTest, EscapeInAChildClosesTheDialogAroundIt)
{
    CountingDialog outer(kPopup, nullptr);
    CountingDialog* inner = nullptr;
    WhenModalOpens([&inner](QWidget* modal) {
        // Should the key not reach the outer dialog, fail instead of hanging.
        QTimer::singleShot(2000, modal, [modal] { static_cast<ui::Dialog*>(modal)->EndDialog(99); });
        QTest::keyClick(inner->Item<QLineEdit>(1000), Qt::Key_Escape);
    });
    inner = new CountingDialog(kChild, &outer);
    inner->Create();
    inner->show();
    EXPECT_EQ(outer.DoModal(), ui::IDCANCEL);
}

} // namespace
