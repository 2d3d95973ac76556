/*
 * Exercises ui::Dialog on Qt from creation to teardown. Create builds the controls once and runs
 * OnInitDialog with the window already sized from dialog units and centred. Each DoModal builds
 * and tears down the controls and returns the end code of whatever closed it. A child dialog stays
 * hidden until it is shown. CountingDialog records what OnInitDialog and OnDestroy saw, and
 * further tests cover handler replacement, messages posted from another thread and a timer that
 * kills itself.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include <thread>

#include "modal_driver.h"
#include "ui/dialog.h"
#include "ui/qt/dialog_native.h"
#include "ui/qt/dialog_widget.h"
#include "ui/testing/unknown_id.h"
#include "ui/testing/dialog_readers.h"

namespace {

using enum ui::ControlKind;

// Buttons 1 and 2 end the modal loop with kIdOk and kIdCancel, as the end-code test checks.
const ui::DialogTemplate kPopup{500,
                                ui::DialogStyle::Popup,
                                "弹出",
                                "MS Shell Dlg",
                                8,
                                200,
                                100,
                                {
                                    {1000, Edit, "", 10, 10, 60, 12},
                                    {1, DefPushButton, "确定", 40, 80, 50, 14},
                                    {2, PushButton, "取消", 100, 80, 50, 14},
                                }};

// Reuses edit id 1000, so the Escape test types into the child's edit while the popup runs modal.
const ui::DialogTemplate kChild{
    501, ui::DialogStyle::Child, "", "MS Shell Dlg", 8, 100, 50, {{1000, Edit, "", 10, 10, 60, 12}}};

class CountingDialog : public ui::Dialog {
public:
    using ui::Dialog::Dialog;

    int inits                  = 0;
    int destroys               = 0;
    std::size_t controlsAtInit = 0;
    QRect frameAtInit;

protected:
    // Takes a snapshot of the control count and the frame at initialisation, when the window must
    // already be built, sized and placed.
    bool OnInitDialog() override {
        ++inits;
        controlsAtInit = ui::qt::Controls(*this).size();
        frameAtInit    = ui::qt::Widget(*this)->frameGeometry();
        return true;
    }
    void OnDestroy() override { ++destroys; }
};

// On failure ASSERT_NE returns from this void helper, so no click is tried on a null dialog.
void ClickControl(QWidget *modal, int id) {
    ui::Dialog *dialog = ui::qt::DialogOf(modal);
    ASSERT_NE(dialog, nullptr);
    ui::qt::Item<QAbstractButton>(*dialog, id)->click();
}

TEST(DialogTest, PopupTakesCaptionAndFixedSizeFromItsTemplate) {
    CountingDialog dialog(kPopup, nullptr);
    QWidget *window = ui::qt::Widget(dialog);
    EXPECT_FALSE(ui::testing::IsCreated(dialog));
    EXPECT_TRUE(ui::qt::Controls(dialog).empty());
    EXPECT_EQ(dialog.Caption(), "弹出");
    ASSERT_TRUE(dialog.Create());
    // 200 x 100 dialog units at the base units of "MS Shell Dlg" 8, 6 x 13.
    EXPECT_EQ(window->size(), QSize(300, 163));
    EXPECT_EQ(dialog.ClientRect(), (ui::Rect{0, 0, 300, 163}));
    // Each side rounds half up: 10*6/4 = 15, 10*13/8 = 16.25 gives 16, 60*6/4 = 90 and 12*13/8 =
    // 19.5 gives 20; likewise the height 100*13/8 = 162.5 gives 163.
    EXPECT_EQ(ui::testing::MapDialogRect(dialog, {10, 10, 60, 12}), (ui::Rect{15, 16, 90, 20}));
    // Equal minimum and maximum sizes keep the popup from being resized.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_EQ(dialog.inits, 1);
    EXPECT_EQ(dialog.controlsAtInit, 3u);
    EXPECT_NE(ui::qt::Item<QLineEdit>(dialog, 1000), nullptr);
    EXPECT_TRUE(dialog.HasControl(1000));
    std::vector<int> unknown;
    const auto previous = ui::SetUnknownIdHandler([&unknown](const ui::Dialog &, int id) { unknown.push_back(id); });
    EXPECT_FALSE(dialog.HasControl(4711));
    EXPECT_EQ(dialog.ItemText(4711), "");
    // The previous handler is put back so that later tests report unknown ids as before.
    ui::SetUnknownIdHandler(previous);
    EXPECT_EQ(unknown, std::vector<int>{4711}) << "HasControl asks; ItemText names a control it lacks";
    EXPECT_FALSE(dialog.Create()) << "the controls exist already";
    EXPECT_EQ(dialog.inits, 1);
}

TEST(DialogTest, PopupIsCentredOverItsOwnerBeforeItsInitialisationRuns) {
    // A message box from OnInitDialog opens over the dialog: the dialog must
    // be where it will show by then.
    CountingDialog owner(kPopup, nullptr);
    ASSERT_TRUE(owner.Create());
    // The popup is fixed to its template size, so the fixed size has to be widened first or
    // setGeometry would clamp it back to 300 x 163.
    ui::qt::Widget(owner)->setFixedSize(500, 400);
    ui::qt::Widget(owner)->setGeometry(100, 80, 500, 400);
    CountingDialog dialog(kPopup, &owner);
    ASSERT_TRUE(dialog.Create());
    // Centred over the owner: x = 100 + (500 - 300) / 2 = 200, and y = 80 + (400 - 163) / 2 = 198
    // with the half dropped.
    EXPECT_EQ(dialog.frameAtInit, QRect(200, 198, 300, 163));

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    CountingDialog alone(kPopup, nullptr);
    ASSERT_TRUE(alone.Create());
    // A tolerance of 1 absorbs the half pixel lost when an odd size is halved.
    EXPECT_NEAR(alone.frameAtInit.center().x(), screen.center().x(), 1);
    EXPECT_NEAR(alone.frameAtInit.center().y(), screen.center().y(), 1);
}

TEST(DialogTest, EveryWayOutOfTheModalLoopGivesItsEndCode) {
    struct Case {
        const char *name;
        std::function<void(QWidget *)> action;
        int expected;
    };
    const Case cases[] = {
        {"button 1", [](QWidget *m) { ClickControl(m, 1); }, ui::kIdOk},
        {"button 2", [](QWidget *m) { ClickControl(m, 2); }, ui::kIdCancel},
        {"close box", [](QWidget *m) { m->close(); }, ui::kIdCancel},
        {"Escape", [](QWidget *m) { QTest::keyClick(m, Qt::Key_Escape); }, ui::kIdCancel},
        {"EndDialog", [](QWidget *m) { ui::qt::DialogOf(m)->EndDialog(7); }, 7},
    };
    // One dialog serves all five cases, so the counts add up: after n runs, inits and destroys
    // both equal n.
    CountingDialog dialog(kPopup, nullptr);
    int runs = 0;
    for (const Case &c : cases) {
        // The action is registered before DoModal, which blocks until the action ends the loop.
        WhenModalOpens(c.action);
        EXPECT_EQ(dialog.DoModal(), c.expected) << c.name;
        ++runs;
        // Each run builds the controls afresh and tears them down at the end.
        EXPECT_EQ(dialog.inits, runs) << c.name;
        EXPECT_EQ(dialog.destroys, runs) << c.name;
        EXPECT_EQ(dialog.controlsAtInit, 3u) << c.name;
        EXPECT_TRUE(ui::qt::Controls(dialog).empty()) << c.name;
    }
}

TEST(DialogTest, ChildStaysHiddenUntilShownAndIsCreatedOnce) {
    CountingDialog parent(kPopup, nullptr);
    parent.Create();
    CountingDialog child(kChild, &parent);
    parent.Show(true);
    EXPECT_FALSE(ui::testing::IsVisible(child));
    EXPECT_FALSE(ui::qt::Widget(child)->isWindow());
    EXPECT_TRUE(child.Create());
    EXPECT_FALSE(child.Create());
    EXPECT_EQ(child.inits, 1);
    EXPECT_FALSE(ui::testing::IsVisible(child));
    child.Show(true);
    EXPECT_TRUE(ui::testing::IsVisible(child));
    EXPECT_TRUE(ui::testing::IsItemVisible(child, 1000));
    child.SetWindowRect({20, 30, 150, 80});
    EXPECT_EQ(ui::testing::WindowRect(child), (ui::Rect{20, 30, 150, 80}));
}

TEST(DialogTest, EscapeInAChildClosesTheDialogAroundIt) {
    CountingDialog outer(kPopup, nullptr);
    CountingDialog *inner = nullptr;
    WhenModalOpens([&inner](QWidget *modal) {
        // Should the key not reach the outer dialog, fail instead of hanging.
        QTimer::singleShot(2000, modal, [modal] { ui::qt::DialogOf(modal)->EndDialog(99); });
        QTest::keyClick(ui::qt::Item<QLineEdit>(*inner, 1000), Qt::Key_Escape);
    });
    // The lambda captured inner by reference, so it sees this pointer when the modal loop calls
    // it.
    inner = new CountingDialog(kChild, &outer);
    inner->Create();
    inner->Show(true);
    EXPECT_EQ(outer.DoModal(), ui::kIdCancel);
    // The child is deleted only after the outer modal loop has returned.
    delete inner;
}

TEST(DialogTest, HandlersRunPerControlAndKindAndALaterOneReplacesTheFirst) {
    CountingDialog dialog(kPopup, nullptr);
    dialog.Create();
    std::vector<std::string> calls;
    dialog.On(1000, ui::Event::Changed, [&] { calls.push_back("first"); });
    // Replaces the first Changed handler on 1000, and reads the text, which is already set when
    // the event arrives.
    dialog.On(1000, ui::Event::Changed, [&] { calls.push_back("changed " + dialog.ItemText(1000)); });
    dialog.On(1000, ui::Event::Clicked, [&] { calls.push_back("never"); });
    // Setting the text from code raises Changed; the Clicked handler on the edit never runs.
    dialog.SetItemText(1000, "42");
    EXPECT_EQ(calls, std::vector<std::string>{"changed 42"});
}

TEST(DialogTest, MessagesPostedFromAnotherThreadRunOnTheDialogsThread) {
    CountingDialog dialog(kPopup, nullptr);
    dialog.Create();
    const std::thread::id mine = std::this_thread::get_id();
    int handled                = 0;
    bool sameThread            = true;
    dialog.OnMessage(1225, [&] {
        ++handled;
        sameThread = sameThread && std::this_thread::get_id() == mine;
    });
    std::thread poster([&dialog] {
        dialog.Post(1225);
        dialog.Post(1226); // nobody listens: dropped
        dialog.Post(1225);
    });
    poster.join();
    // qWaitFor runs the event loop, which delivers the posted messages: two for 1225 and none for
    // 1226.
    EXPECT_TRUE(QTest::qWaitFor([&] { return handled == 2; }, 5000));
    EXPECT_TRUE(sameThread);
}

TEST(DialogTest, TimerTicksUntilKilled) {
    CountingDialog dialog(kPopup, nullptr);
    dialog.Create();
    int ticks = 0;
    dialog.SetTimer(1, 10, [&] {
        // Killing the timer from inside its own callback must stop any further ticks.
        if (++ticks == 3) dialog.KillTimer(1);
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks == 3; }, 5000));
    // Lets any tick already queued run before the count is checked again.
    QCoreApplication::processEvents();
    EXPECT_EQ(ticks, 3);
}

} // namespace
