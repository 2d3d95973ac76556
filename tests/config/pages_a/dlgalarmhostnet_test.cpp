// The "网络" page against the simulated module.
#include <QApplication>

#include <map>

#include "config/network/dlgalarmhostnet.h"
#include "page_fixture.h"
#include "resources/dialogs/alarmhost_net_ids.h"

namespace {

using pagetest::Bytes;
using pagetest::BytesOf;
using pagetest::Shown;
using pagetest::ShownOf;
using Octets = ui::Ipv4Octets;

// Command codes of the write and read requests; Sent() picks recorded requests out by these.
constexpr std::uint32_t kSetNetwork = 9;
constexpr std::uint32_t kGetNetwork = 12;

NetworkPara NetworkSample() {
    return NetworkPara{{0xC0, 0xA8, 0x01, 0x64},
                       {255, 255, 255, 0},
                       {192, 168, 1, 1},
                       3721,
                       {0x00, 0x1A, 0x2B, 0x0D, 0x4D, 0x5E},
                       {10, 0, 0, 7},
                       0xC350};
}

class AlarmHostNetPage : public pagetest::PageTest<DlgAlarmHostNet> {
protected:
    using enum res::alarmhost_net::Id;

    void SetUp() override {
        PageTest::SetUp();
        m_sim.SetNetwork(NetworkSample());
    }

    // Returns the payload of the one write request caused by a click on Save, or an empty vector
    // when none or more than one was sent, so a refused save compares as empty.
    Bytes Saved() {
        m_sim.ClearRequests();
        Click(IDC_SAVE);
        const std::vector<Bytes> sent = Sent(kSetNetwork);
        return sent.size() == 1 ? sent[0] : Bytes{};
    }
};

TEST_F(AlarmHostNetPage, ShowsTheModulesRecord) {
    Open();
    // Opening the page sends exactly one read request, with an empty payload.
    EXPECT_EQ(Sent(kGetNetwork), std::vector<Bytes>{Bytes{}});
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(m_page->Address(IDC_IP), (Octets{192, 168, 1, 100}));
    EXPECT_EQ(m_page->Address(IDC_MASK), (Octets{255, 255, 255, 0}));
    EXPECT_EQ(m_page->Address(IDC_GATEWAY), (Octets{192, 168, 1, 1}));
    EXPECT_EQ(m_page->Address(IDC_REMOTE_IP), (Octets{10, 0, 0, 7}));
    EXPECT_EQ(Edit(IDC_PORT)->text(), "3721");
    EXPECT_FALSE(Edit(IDC_PORT)->isEnabled()) << "the module's own port is shown, not edited";
    EXPECT_EQ(Edit(IDC_REMOTE_PORT)->text(), "50000") << "ports are unsigned";
    // MAC bytes show as lowercase hex without leading zeros, so 0x00 is "0" and 0x0D is "d".
    const char *const mac[] = {"0", "1a", "2b", "d", "4d", "5e"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Edit(IDC_MAC_FIRST + i)->text(), mac[i]) << i;
        EXPECT_FALSE(Edit(IDC_MAC_FIRST + i)->isEnabled()) << i;
    }
}

TEST_F(AlarmHostNetPage, TabVisitsEachAddressControlOnce) {
    Open();
    m_page->FocusItem(IDC_REMOTE_PORT);
    QWidget *start = QApplication::focusWidget();
    ASSERT_NE(start, nullptr);
    std::map<int, int> visits; // address control -> stops in one round of Tab
    // At most 40 presses, so a focus chain that never returns to the start ends the loop instead
    // of running forever.
    for (int presses = 0; presses < 40; ++presses) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        if (focus == start) break;
        for (int id : {IDC_IP, IDC_MASK, IDC_GATEWAY, IDC_REMOTE_IP}) {
            // A stop counts for an address control when focus lands on it or on any widget inside
            // it; each address must take exactly one stop per round.
            if (ui::qt::Control(*m_page, id)->isAncestorOf(focus)) ++visits[id];
        }
    }
    EXPECT_EQ(QApplication::focusWidget(), start) << "Tab comes round";
    EXPECT_EQ(visits, (std::map<int, int>{{IDC_IP, 1}, {IDC_MASK, 1}, {IDC_GATEWAY, 1}, {IDC_REMOTE_IP, 1}}));
}

TEST_F(AlarmHostNetPage, SavingUnchangedSendsTheRecordAsRead) {
    Open();
    const Bytes sent = Saved();
    EXPECT_EQ(sent, BytesOf(NetworkSample()));
    ASSERT_EQ(sent.size(), sizeof(NetworkPara));
    // The remote port fills the last two bytes from offset 24, low byte first, so 50000 = 0xC350
    // goes out as 0x50, 0xC3.
    EXPECT_EQ(Bytes(sent.begin(), sent.begin() + 4), Bytes({0xC0, 0xA8, 0x01, 0x64}));
    EXPECT_EQ(Bytes(sent.begin() + 24, sent.end()), Bytes({0x50, 0xC3}));
    EXPECT_EQ(BytesOf(m_sim.Network()), BytesOf(NetworkSample()));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(AlarmHostNetPage, EditsReachTheModuleWithTheMacAsRead) {
    Open();
    // The MAC boxes are disabled, so the saved MAC must be the one read from the module.
    m_page->SetAddress(IDC_IP, {172, 16, 0, 9});
    m_page->SetAddress(IDC_MASK, {255, 255, 0, 0});
    m_page->SetAddress(IDC_GATEWAY, {172, 16, 0, 1});
    m_page->SetAddress(IDC_REMOTE_IP, {127, 0, 0, 1});
    Type(IDC_REMOTE_PORT, "2134");

    const NetworkPara expected{{172, 16, 0, 9},
                               {255, 255, 0, 0},
                               {172, 16, 0, 1},
                               3721,
                               {0x00, 0x1A, 0x2B, 0x0D, 0x4D, 0x5E},
                               {127, 0, 0, 1},
                               2134};
    EXPECT_EQ(Saved(), BytesOf(expected));
    EXPECT_EQ(BytesOf(m_sim.Network()), BytesOf(expected));
}

TEST_F(AlarmHostNetPage, RemotePortBoxKeepsSixteenBits) {
    Open();
    const struct {
        const char *typed;
        const char *shown;
        Bytes sent;
    } cases[] = {
        {"65535", "65535", {0xFF, 0xFF}},  {"70000", "65535", {0xFF, 0xFF}}, // no silent low 16 bits (4464)
        {"99999", "65535", {0xFF, 0xFF}},  {"0", "0", {0x00, 0x00}},
        {"80a", "80", {0x50, 0x00}},       // a letter puts back the text before it
        {"123456", "12345", {0x39, 0x30}}, // five characters at most
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case types afresh and saves; values over 65535 are clamped to it, and 12345 =
        // 0x3039 goes out as 0x39, 0x30.
        Type(IDC_REMOTE_PORT, c.typed);
        EXPECT_EQ(Edit(IDC_REMOTE_PORT)->text(), c.shown);
        const Bytes sent = Saved();
        ASSERT_EQ(sent.size(), sizeof(NetworkPara));
        EXPECT_EQ(Bytes(sent.begin() + 24, sent.end()), c.sent);
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(AlarmHostNetPage, EmptyRemotePortIsReportedAndNothingIsSent) {
    Open();
    m_page->SetAddress(IDC_IP, {172, 16, 0, 9}); // edited too, and not to be written
    Type(IDC_REMOTE_PORT, "");
    m_sim.ClearRequests();
    Click(IDC_SAVE);
    // An empty port box is refused at save time with a message, and the box takes focus.
    EXPECT_EQ(Boxes(), std::vector<Shown>{ShownOf(pagecases::kNotAnInteger)});
    EXPECT_TRUE(Edit(IDC_REMOTE_PORT)->hasFocus());
    EXPECT_TRUE(Sent(kSetNetwork).empty()) << "a save the user was told is invalid sends nothing";
    // The module still holds the sample, so the IP edit was not written either.
    EXPECT_EQ(BytesOf(m_sim.Network()), BytesOf(NetworkSample()));

    // Once the box holds a number again the save goes through.
    Type(IDC_REMOTE_PORT, "2134");
    const NetworkPara expected{{172, 16, 0, 9},
                               {255, 255, 255, 0},
                               {192, 168, 1, 1},
                               3721,
                               {0x00, 0x1A, 0x2B, 0x0D, 0x4D, 0x5E},
                               {10, 0, 0, 7},
                               2134};
    EXPECT_EQ(Saved(), BytesOf(expected));
}

TEST_F(AlarmHostNetPage, ReadAndWriteFailuresAreReported) {
    // The next request fails with a status fault; here that is the read made by Open.
    m_sim.FailNext({m360sim::FaultKind::Status, 5});
    Open();
    EXPECT_EQ(Boxes(), std::vector<Shown>{ShownOf(pagecases::kNetworkLoadFailure)});
    // After the failed read the MAC boxes are empty and the remote port shows 0.
    EXPECT_EQ(Edit(IDC_MAC_FIRST)->text(), "");
    EXPECT_EQ(Edit(IDC_REMOTE_PORT)->text(), "0");

    Click(IDC_RELOAD);
    EXPECT_EQ(Edit(IDC_REMOTE_PORT)->text(), "50000");
    m_sim.FailNext({m360sim::FaultKind::Status, 5});
    // The fault is armed before typing, so it hits the write that Saved sends.
    Type(IDC_REMOTE_PORT, "8000");
    Saved();
    EXPECT_EQ(Boxes().back(), (Shown{"保存网络数据失败", "网络", ui::MessageIcon::Error}));
    // The module keeps the sample, and the screen keeps the typed port.
    EXPECT_EQ(BytesOf(m_sim.Network()), BytesOf(NetworkSample()));
    EXPECT_EQ(Edit(IDC_REMOTE_PORT)->text(), "8000");
}

TEST_F(AlarmHostNetPage, FailedReloadKeepsTheMacRead) {
    Open();
    // The reload fails, but the MAC read by Open stays on screen.
    m_sim.FailNext({m360sim::FaultKind::Status, 5});
    Click(IDC_RELOAD);
    EXPECT_EQ(Boxes(), std::vector<Shown>{ShownOf(pagecases::kNetworkLoadFailure)});
    EXPECT_EQ(Edit(IDC_MAC_FIRST + 1)->text(), "1a");
    // Saving then sends the MAC as first read rather than zeros.
    EXPECT_EQ(Saved(), BytesOf(NetworkSample())) << "no zero MAC goes out";
}

} // namespace
