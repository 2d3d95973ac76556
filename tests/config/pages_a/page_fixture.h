// A configuration page shown against the simulated module on loopback,
// through the real SDK, with its message boxes recorded instead of shown.
#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "m360sim/simulator.h"
#include "host_dialog.h"
#include "page_cases.h"
#include "message_box_recorder.h"
#include "ui/qt/dialog_native.h"
#include "zalAlarmHost.h"

// Readable QString values in failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace pagetest {

using Bytes = std::vector<std::uint8_t>;

template <class Record> Bytes BytesOf(const Record &record) {
    const auto *p = reinterpret_cast<const std::uint8_t *>(&record);
    return {p, p + sizeof record};
}

template <class Record> Record RecordOf(const Bytes &bytes) {
    Record record{};
    std::memcpy(&record, bytes.data(), std::min(bytes.size(), sizeof record));
    return record;
}

struct Shown {
    std::string text;
    std::string caption;
    ui::MessageIcon icon;
    bool operator==(const Shown &) const = default;
};

// A message box of the table the Windows tests read too.
inline Shown ShownOf(const pagecases::Box &box) { return {box.text, box.caption, box.icon}; }

inline void PrintTo(const Shown &s, std::ostream *os) {
    *os << '"' << s.text << "\" / \"" << s.caption << "\" / icon " << static_cast<int>(s.icon);
}

template <class Page> class PageTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(0, zalSdkInit());
        ASSERT_TRUE(m_sim.Start(0));
        ASSERT_EQ(0, qmrCreate("127.0.0.1", m_sim.Port(), &m_handle));
        ASSERT_TRUE(m_parent.ShowActive());
    }

    void TearDown() override {
        m_page.reset();
        zalSdkDeInit();
        m_sim.Stop();
    }

    // Creates and shows the page as the main dialog does; it loads its
    // record from the simulator.
    Page &Open() {
        m_page = std::make_unique<Page>(m_handle, &m_parent);
        m_page->CreatePage();
        m_page->Show(true);
        return *m_page;
    }

    QLineEdit *Edit(int id) const { return ui::qt::Item<QLineEdit>(*m_page, id); }
    QComboBox *List(int id) const { return ui::qt::Item<QComboBox>(*m_page, id); }
    void Click(int id) const { ui::qt::Item<QPushButton>(*m_page, id)->click(); }

    // Replaces the box's text by typing, as a user does.
    void Type(int id, const QString &text) const {
        QLineEdit *edit = Edit(id);
        edit->setFocus();
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
    }

    // Steps a list to `position` with the arrow keys, as a user does.
    void Pick(int id, int position) const {
        QComboBox *list = List(id);
        list->setFocus();
        while (list->currentIndex() < position) QTest::keyClick(list, Qt::Key_Down);
        while (list->currentIndex() > position) QTest::keyClick(list, Qt::Key_Up);
    }

    std::vector<Shown> Boxes() const {
        std::vector<Shown> shown;
        for (const ui::MessageBoxRequest &r : m_boxes.Requests()) shown.push_back({r.text, r.caption, r.icon});
        return shown;
    }

    // Payloads of the requests with this command, in order.
    std::vector<Bytes> Sent(std::uint32_t command) const {
        std::vector<Bytes> payloads;
        for (const m360sim::Request &r : m_sim.Requests()) {
            if (r.command == command) payloads.push_back(r.payload);
        }
        return payloads;
    }

    m360sim::Simulator m_sim;
    DeviceHandle m_handle = 0;
    MessageBoxRecorder m_boxes;
    HostDialog m_parent{900, 700};
    std::unique_ptr<Page> m_page;
};

} // namespace pagetest
