// The main dialog against the module simulator on loopback, driven inside its
// own modal loop as a user would drive it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>

#include <functional>

#include "demo/zalalarmhostdemodlg.h"
#include "demo_test_support.h"
#include "m360sim/datagram.h"
#include "m360sim/simulator.h"
#include "message_box_recorder.h"
#include "qt_printers.h"
#include "resources/dialogs/demo_main_ids.h"
#include "ui/qt/dialog_native.h"
#include "ui/qt/dialog_widget.h"

namespace {

// Command numbers as the simulator logs them in its requests; SawCommand looks them up by these
// values.
constexpr std::uint32_t kKeepaliveCommand = 23;
constexpr std::uint32_t kVersionCommand   = 0xF3;
// Given to the dialog through SetStartAddress so that logging in reaches the simulator, not the
// module's default address.
constexpr ui::Ipv4Octets kLoopback{127, 0, 0, 1};

// Collects the text of every message box in order, so a failing expectation prints all the
// messages the dialog raised.
QStringList Texts(const std::vector<ui::MessageBoxRequest> &requests) {
    QStringList texts;
    for (const ui::MessageBoxRequest &r : requests) texts << QString::fromStdString(r.text);
    return texts;
}

// Each test gets its own running simulator and an alarm port that the simulator sends its alarms
// to and the dialog receives on; boxes records every message box the dialog asks for, and most
// tests end by checking that it stayed empty.
class DemoDialogTest : public ::testing::Test {
protected:
    using enum res::demo_main::Id;

    void SetUp() override {
        ASSERT_TRUE(sim.Start());
        // FreeUdpPort lets the port go at once, so it is only free as long as nothing else binds
        // it before the dialog does.
        alarmPort = FreeUdpPort();
        ASSERT_TRUE(sim.SetAlarmTarget(alarmPort));
    }

    // Opens the main dialog on `module` at 127.0.0.1, runs `script` inside its
    // modal loop and then closes it with the close box.
    void RunDemo(const std::function<void(CzalAlarmHostDemoDlg &)> &script, std::uint16_t module = 0) {
        // A module of zero means the simulator's own port; a test passes another port to reach a
        // module that is absent.
        CzalAlarmHostDemoDlg dlg(nullptr, module != 0 ? module : sim.Port(), alarmPort);
        dlg.SetStartAddress(kLoopback);
        // Registered before DoModal because DoModal does not return until the dialog closes; the
        // close at the end of the script is what ends the loop and lets RunDemo return.
        WhenModalOpensOver(nullptr, [&](QWidget *) {
            script(dlg);
            ui::qt::Widget(dlg)->close();
        });
        dlg.DoModal();
    }

    // QAbstractButton::click emits its signal synchronously, so the dialog's handler, and any
    // modal dialog it opens, has run before Click returns.
    static void Click(CzalAlarmHostDemoDlg &dlg, int id) { ui::qt::Item<QAbstractButton>(dlg, id)->click(); }

    // Enabled state of log-in, configure, view alarms and log-out.
    static std::vector<bool> Buttons(CzalAlarmHostDemoDlg &dlg) {
        std::vector<bool> enabled;
        for (int id : {IDC_LOGIN, IDC_CONFIG, IDC_ALARM_VIEW, IDC_LOGOUT})
            enabled.push_back(ui::qt::Item<QWidget>(dlg, id)->isEnabled());
        return enabled;
    }
    // Expected results of Buttons: logged out, only log-in is enabled; logged in, every button
    // except log-in.
    const std::vector<bool> kLoggedOut{true, false, false, false};
    const std::vector<bool> kLoggedIn{false, true, true, true};

    // Searches every request logged since the last ClearRequests, so a command sent at any earlier
    // point of the test counts.
    bool SawCommand(std::uint32_t command) const {
        for (const m360sim::Request &r : sim.Requests())
            if (r.command == command) return true;
        return false;
    }

    // Polls the simulator's open-connection count for up to five seconds while Qt events keep
    // running, since the count may lag behind a log-in or log-out.
    bool WaitForConnections(std::size_t count) const {
        return QTest::qWaitFor([&] { return sim.OpenConnections() == count; }, 5000);
    }

    m360sim::Simulator sim;
    std::uint16_t alarmPort = 0;
    MessageBoxRecorder boxes;
};

TEST_F(DemoDialogTest, OpensLoggedOutWithTheDefaultAddressAndPort) {
    // Built with its defaults rather than through RunDemo, to see the address and port the dialog
    // starts with.
    CzalAlarmHostDemoDlg dlg;
    WhenModalOpensOver(nullptr, [&](QWidget *) {
        EXPECT_EQ(dlg.Caption(), "zalAlarmHostDemo");
        EXPECT_EQ(dlg.Address(IDC_MODULE_ADDRESS), (ui::Ipv4Octets{192, 168, 78, 170}));
        auto *port = ui::qt::Item<QLineEdit>(dlg, IDC_PORT);
        EXPECT_EQ(port->text(), QStringLiteral("3721"));
        EXPECT_FALSE(port->isEnabled());
        EXPECT_EQ(Buttons(dlg), kLoggedOut);
        EXPECT_FALSE(ui::qt::Widget(dlg)->windowIcon().isNull());
        // Four characters at most, whatever is typed.
        port->setEnabled(true);
        port->setFocus();
        port->selectAll();
        QTest::keyClicks(port, QStringLiteral("12345"));
        EXPECT_EQ(port->text(), QStringLiteral("1234"));
        ui::qt::Widget(dlg)->close(); // never log in here: the default address is no loopback address
    });
    dlg.DoModal();
    EXPECT_TRUE(boxes.Requests().empty()) << Texts(boxes.Requests()).join(u'|').toStdString();
}

TEST_F(DemoDialogTest, LogInQueriesTheVersionAndStartsTheKeepalive) {
    RunDemo([&](CzalAlarmHostDemoDlg &dlg) {
        Click(dlg, IDC_LOGIN);
        EXPECT_EQ(Buttons(dlg), kLoggedIn);
        EXPECT_EQ(sim.OpenConnections(), 1u);
        // ASSERT stops the script here when nothing was logged, since front() on an empty list
        // would be undefined.
        ASSERT_FALSE(sim.Requests().empty());
        EXPECT_EQ(sim.Requests().front().command, kVersionCommand);
        // qmrHello's thread sends its first keepalive after six seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return SawCommand(kKeepaliveCommand); }, 8000));
    });
    EXPECT_TRUE(boxes.Requests().empty()) << Texts(boxes.Requests()).join(u'|').toStdString();
}

// Runs the same log-in twice with an empty version text: once with the version query answered,
// once refused with a status fault.
TEST_F(DemoDialogTest, EmptyVersionTextLogsInWithoutKeepaliveAndItsQueryDecides) {
    struct Case {
        const char *name;
        bool queryFails;
        QStringList messages;
    };
    const Case cases[] = {
        {"query answered", false, {}},
        {"query refused", true, {QStringLiteral("登陆失败")}},
    };
    for (const Case &c : cases) {
        // A recorder for each case, so the second case sees only its own messages and not those of
        // the first.
        MessageBoxRecorder caseBoxes;
        sim.SetVersionPayload(std::vector<std::uint8_t>(32, 0)); // a whole record holding an empty text
        if (c.queryFails) sim.FailCommand(kVersionCommand, m360sim::Fault{m360sim::FaultKind::Status, 5});
        RunDemo([&](CzalAlarmHostDemoDlg &dlg) {
            Click(dlg, IDC_LOGIN);
            EXPECT_EQ(Buttons(dlg), kLoggedIn) << c.name; // the handle is kept either way
            EXPECT_EQ(Texts(caseBoxes.Requests()), c.messages) << c.name;
            if (!c.queryFails) { // wait past the first keepalive a hello would have sent
                // 6.5 seconds: past the six after which a hello thread sends its first keepalive.
                QTest::qWait(6500);
                EXPECT_FALSE(SawCommand(kKeepaliveCommand)) << c.name;
            }
        });
        // Faults and the request log stay in the simulator across RunDemo calls; without this
        // reset the refusal and the old requests would carry into the next case.
        sim.ClearFaults();
        sim.ClearRequests();
    }
}

TEST_F(DemoDialogTest, LogInToAnAbsentModuleFailsAndStaysLoggedOut) {
    HeldPort refusing(SOCK_STREAM); // bound, never listening
    // The held port refuses connections, so the log-in must fail with one error box, captioned
    // like the dialog, with only an OK button.
    RunDemo(
        [&](CzalAlarmHostDemoDlg &dlg) {
            Click(dlg, IDC_LOGIN);
            EXPECT_EQ(Texts(boxes.Requests()), QStringList{QStringLiteral("登陆失败")});
            EXPECT_EQ(boxes.Requests().at(0).caption, std::string("zalAlarmHostDemo"));
            EXPECT_EQ(boxes.Requests().at(0).icon, ui::MessageIcon::Error);
            EXPECT_EQ(boxes.Requests().at(0).buttons, ui::MessageButtons::Ok);
            EXPECT_EQ(Buttons(dlg), kLoggedOut);
        },
        refusing.Port());
}

TEST_F(DemoDialogTest, ConfigureShowsTheConfigurationDialogForTheModule) {
    RunDemo([&](CzalAlarmHostDemoDlg &dlg) {
        Click(dlg, IDC_LOGIN);
        QString caption;
        // Registered before the click because Click blocks in the configuration dialog's modal
        // loop until the script closes it.
        WhenModalOpensOver(ui::qt::Widget(dlg), [&](QWidget *config) {
            caption = config->windowTitle();
            config->close();
        });
        Click(dlg, IDC_CONFIG);
        EXPECT_EQ(caption, QStringLiteral("127.0.0.1"));
        EXPECT_EQ(Buttons(dlg), kLoggedIn);
    });
    EXPECT_TRUE(boxes.Requests().empty()) << Texts(boxes.Requests()).join(u'|').toStdString();
}

TEST_F(DemoDialogTest, LogOutAndCloseReleaseTheSessionHarmlessly) {
    // Log out, then close: the second release is refused by the SDK unseen.
    RunDemo([&](CzalAlarmHostDemoDlg &dlg) {
        Click(dlg, IDC_LOGIN);
        ASSERT_TRUE(WaitForConnections(1));
        Click(dlg, IDC_LOGOUT);
        EXPECT_EQ(Buttons(dlg), kLoggedOut);
        EXPECT_TRUE(WaitForConnections(0));
        // Logging in again works on a new session.
        Click(dlg, IDC_LOGIN);
        EXPECT_EQ(Buttons(dlg), kLoggedIn);
        EXPECT_TRUE(WaitForConnections(1));
        Click(dlg, IDC_LOGOUT);
    });
    // Checked after RunDemo returns: the second log-out must have closed the connection of the new
    // session.
    EXPECT_TRUE(WaitForConnections(0));

    // Close while logged in: the shut-down releases the session.
    RunDemo([&](CzalAlarmHostDemoDlg &dlg) {
        Click(dlg, IDC_LOGIN);
        EXPECT_TRUE(WaitForConnections(1));
    });
    EXPECT_TRUE(WaitForConnections(0));
    EXPECT_TRUE(boxes.Requests().empty()) << Texts(boxes.Requests()).join(u'|').toStdString();
}

TEST_F(DemoDialogTest, PortEditTakesBackAnythingButDigits) {
    RunDemo([&](CzalAlarmHostDemoDlg &dlg) {
        auto *port = ui::qt::Item<QLineEdit>(dlg, IDC_PORT);
        // A rejected text goes back to the last accepted one and is selected: 37a1 returns to
        // 3721, and after 80 is accepted, 8x returns to 80.
        port->setText(QStringLiteral("37a1"));
        EXPECT_EQ(port->text(), QStringLiteral("3721"));
        EXPECT_EQ(port->selectedText(), QStringLiteral("3721"));
        port->setText(QStringLiteral("80"));
        port->setText(QStringLiteral("8x"));
        EXPECT_EQ(port->text(), QStringLiteral("80"));
        // Whatever the edit shows, the module's port is the one connected to.
        Click(dlg, IDC_LOGIN);
        // Logged in although the edit shows 80, since RunDemo gave the dialog the simulator's
        // port.
        EXPECT_EQ(Buttons(dlg), kLoggedIn);
    });
    EXPECT_TRUE(boxes.Requests().empty()) << Texts(boxes.Requests()).join(u'|').toStdString();
}

TEST_F(DemoDialogTest, ViewerListsTheModulesAlarmsAtEveryOpening) {
    RunDemo([&](CzalAlarmHostDemoDlg &dlg) {
        Click(dlg, IDC_LOGIN);
        // Leaving the viewer clears its display flag; each opening sets it again.
        for (const QString &number : {QStringLiteral("1"), QStringLiteral("2")}) {
            QStringList shown;
            // Inside the viewer: one mask alarm is sent to the alarm port, then the test waits up
            // to five seconds for its row.
            WhenModalOpensOver(ui::qt::Widget(dlg), [&](QWidget *viewer) {
                m360sim::StandardDatagram arm;
                arm.code    = 0x2105;
                arm.channel = 0x1;
                arm.time    = 1700000000;
                EXPECT_TRUE(sim.SendDatagram(m360sim::BuildDatagram(arm)));
                auto *list = viewer->findChild<QTreeWidget *>();
                if (QTest::qWaitFor([&] { return list->topLevelItemCount() == 1; }, 5000))
                    shown << list->topLevelItem(0)->text(0) << list->topLevelItem(0)->text(2);
                viewer->close();
            });
            Click(dlg, IDC_ALARM_VIEW);
            // If the row never appeared, shown stays empty and this comparison fails instead of
            // hanging.
            EXPECT_EQ(shown, (QStringList{number, QStringLiteral("布防事件")}));
        }
    });
    EXPECT_TRUE(boxes.Requests().empty()) << Texts(boxes.Requests()).join(u'|').toStdString();
}

TEST_F(DemoDialogTest, AboutBoxOpensOnF1AndFromTheContextMenu) {
    RunDemo([&](CzalAlarmHostDemoDlg &dlg) {
        QString caption;
        bool hasIcon = false;
        WhenModalOpensOver(ui::qt::Widget(dlg), [&](QWidget *about) {
            caption = about->windowTitle();
            // The icon counts as shown if any label of the about box holds a pixmap.
            for (QLabel *label : about->findChildren<QLabel *>()) hasIcon = hasIcon || !label->pixmap().isNull();
            // Return triggers the about box's default button, which closes it.
            QTest::keyClick(about, Qt::Key_Return);
        });
        QTest::keyClick(ui::qt::Widget(dlg), Qt::Key_F1);
        EXPECT_EQ(caption, QStringLiteral("关于 zalAlarmHostDemo"));
        EXPECT_TRUE(hasIcon);

        // The context menu holds the one entry that opens the same box.
        caption.clear();
        QStringList entries;
        WhenModalOpensOver(ui::qt::Widget(dlg), [&](QWidget *about) {
            caption = about->windowTitle();
            about->close();
        });
        // sendEvent below does not return while the context menu's popup is open, so the menu is
        // handled from a timer 50 ms later; if no popup is up by then, entries stay empty and the
        // check fails.
        QTimer::singleShot(50, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (menu == nullptr) return;
            for (QAction *action : menu->actions()) entries << action->text();
            // Return on the first entry opens the about box, which the second WhenModalOpensOver
            // records and closes.
            menu->setActiveAction(menu->actions().front());
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QWidget *window = ui::qt::Widget(dlg);
        // A mouse-reason event at (10, 10) of the window, with the matching global position.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), window->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(window, &event);
        EXPECT_EQ(entries, QStringList{QStringLiteral("&About zalAlarmHostDemo...")});
        EXPECT_EQ(caption, QStringLiteral("关于 zalAlarmHostDemo"));
    });
}

} // namespace
