// A page of the configuration dialog against an in-process simulated module
// on loopback, through the real SDK; message boxes are recorded, not shown.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "m360sim/simulator.h"
#include "host_dialog.h"
#include "message_box_recorder.h"
#include "ui/dialog.h"
#include "ui/qt/dialog_native.h"
#include "ui/qt/dialog_widget.h"
#include "zalAlarmHost.h"

namespace pagesb {

// Wire commands, written out here so that a slip in the SDK's table shows.
enum Command : std::uint32_t {
    kArm           = 1,
    kDisarm        = 2,
    kBypass        = 3,
    kReset         = 4,
    kProgramEnter  = 5,
    kProgramData   = 6,
    kProgramExit   = 7,
    kAlarmClear    = 8,
    kGetState      = 15,
    kFactoryReset  = 16,
    kAlarmOutput   = 17,
    kReboot        = 20,
    kGetRelayState = 22,
    kGetVersion    = 243,
};

using Bytes = std::vector<std::uint8_t>;

// Acts on the next modal dialog once its loop runs. Unlike WhenModalOpens it
// stops watching when it goes out of scope, so an action that was not needed
// cannot fire in a later test.
class ModalAction {
public:
    explicit ModalAction(std::function<void(ui::Dialog *)> action) : m_action(std::move(action)) {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            ui::Dialog *modal = ui::qt::DialogOf(QApplication::activeModalWidget());
            if (modal == nullptr) return;
            m_timer.stop();
            ++m_runs;
            m_action(modal);
        });
        m_timer.start();
    }
    int Runs() const { return m_runs; }

private:
    std::function<void(ui::Dialog *)> m_action;
    QTimer m_timer;
    int m_runs = 0;
};

class PageFixture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(zalSdkInit(), 0);
        ASSERT_TRUE(m_sim.Start(0));
        ASSERT_EQ(qmrCreate("127.0.0.1", m_sim.Port(), &m_device), 0);
    }
    void TearDown() override {
        zalSdkDeInit();
        m_sim.Stop();
    }

    // Payloads of the logged requests of one command, in order.
    std::vector<Bytes> PayloadsOf(std::uint32_t command) const {
        std::vector<Bytes> payloads;
        for (const m360sim::Request &request : m_sim.Requests()) {
            if (request.command == command) payloads.push_back(request.payload);
        }
        return payloads;
    }
    std::vector<std::uint32_t> Commands() const {
        std::vector<std::uint32_t> commands;
        for (const m360sim::Request &request : m_sim.Requests()) commands.push_back(request.command);
        return commands;
    }
    void RefuseCommand(std::uint32_t command) {
        m_sim.FailCommand(command, m360sim::Fault{m360sim::FaultKind::Status, 5});
    }

    m360sim::Simulator m_sim;
    DeviceHandle m_device = 0;
    MessageBoxRecorder m_messages;
    HostDialog m_parent{760, 560};
};

// `Open` creates the page's window the way the main dialog does, so that a
// test can prepare the module before the page reads anything.
template <class Page> class PageTest : public PageFixture {
protected:
    void TearDown() override {
        m_page.reset();
        PageFixture::TearDown();
    }

    Page &Open() {
        m_page = std::make_unique<Page>(m_device, &m_parent);
        m_parent.Show(true);
        EXPECT_TRUE(m_page->CreatePage());
        m_page->Show(true);
        return *m_page;
    }

    std::unique_ptr<Page> m_page;
};

inline void Click(const ui::Dialog &dialog, int id) {
    auto *button = ui::qt::Item<QPushButton>(dialog, id);
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

inline QComboBox *List(const ui::Dialog &dialog, int id) { return ui::qt::Item<QComboBox>(dialog, id); }

inline bool Ticked(const ui::Dialog &dialog, int id) {
    auto *box = ui::qt::Item<QCheckBox>(dialog, id);
    return box != nullptr && box->isChecked();
}

inline QStringList Entries(const QComboBox *list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
    return texts;
}

} // namespace pagesb
