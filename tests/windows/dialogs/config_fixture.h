// qmrConfig.dll as an alarm centre calls it: the export runs the dialog
// modally against the simulator on 127.0.0.1, and a test drives the pages by
// control identifier from inside that modal loop.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../test_environment.h"
#include "page_cases.h"
#include "qmrConfig.h"
#include "resources/dialogs/config_main_ids.h"
#include "window_driver.h"
#include "zalAlarmHost.h"

namespace configtest {

using pagecases::Page;

using res::config_main::IDC_PAGE_TREE;
constexpr char kAddress[] = "127.0.0.1";
// A handle the kit never gave out: every exchange of the pages fails.
constexpr DeviceHandle kUnknownDevice = 0x5EED;

class ConfigDialog : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(wintest::SimulatorPort(), 0) << "ZAL_SIM_PORT names the simulator's port";
        ASSERT_EQ(zalSdkInit(), 0);
        ASSERT_EQ(qmrCreate(kAddress, wintest::SimulatorPort(), &m_device), 0);
    }
    void TearDown() override {
        qmrDestory(m_device);
        zalSdkDeInit();
    }

    // Runs qmrConfig with `steps` acting on its dialog, then closes it.
    void Configure(const std::function<void(HWND)> &steps, DeviceHandle device = 0) {
        int result = -1;
        wintest::ModalScript()
            .OnDialog(kAddress,
                      [&](HWND dialog) {
                          steps(dialog);
                          PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                      })
            .Run([&] { result = qmrConfig(device ? device : m_device, kAddress, 1); });
        EXPECT_EQ(result, 0);
    }

    // The page shown after the user picks tree item `page`.
    static HWND Open(HWND dialog, Page page) {
        wintest::SelectTreeItem(dialog, IDC_PAGE_TREE, wintest::TreeRoots(dialog, IDC_PAGE_TREE).at(page));
        return wintest::ShownPage(dialog);
    }

    template <class Record> Record Held(int type) {
        Record record{};
        EXPECT_EQ(zalAlarmHostGetPara(m_device, type, nullptr, 0, &record, sizeof record), 0);
        return record;
    }
    template <class Record> void Set(int type, const Record &record) {
        EXPECT_EQ(zalAlarmHostSetPara(m_device, type, &record, sizeof record), 0) << "type " << type;
    }

    DeviceHandle m_device = 0;
};

inline void ExpectShown(const wintest::MessageBoxSeen &seen, const pagecases::Box &box) {
    EXPECT_EQ(seen.text, box.text);
    EXPECT_EQ(seen.caption, box.caption) << box.text;
    EXPECT_EQ(seen.icon, wintest::IconName(box.icon)) << box.text;
    EXPECT_EQ(seen.buttons, "ok") << box.text;
}

} // namespace configtest
