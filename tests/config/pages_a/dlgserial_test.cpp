// The "串口" page against the simulated module.
#include "config/serial/dlgserial.h"
#include "page_fixture.h"
#include "resources/dialogs/serial_ids.h"

namespace {

using pagetest::Bytes;
using pagetest::BytesOf;
using pagetest::RecordOf;
using pagetest::Shown;
using pagetest::ShownOf;

// These are the command numbers the page uses to write and read the serial record; Sent filters
// the simulator's request log by them.
constexpr std::uint32_t kSetSerial = 18;
constexpr std::uint32_t kGetSerial = 19;
// The five lists in record order; the second is the baud rate.
constexpr int kLists[] = {res::serial::IDC_FIRST_LIST, res::serial::IDC_FIRST_LIST + 1, res::serial::IDC_FIRST_LIST + 2,
                          res::serial::IDC_FIRST_LIST + 3, res::serial::IDC_FIRST_LIST + 4};
// This is the only list the page leaves enabled, and so the only one a test can change by picking.
constexpr int kBaudRateList = kLists[1];

class SerialPage : public pagetest::PageTest<DlgSerial> {
protected:
    using enum res::serial::Id;

    // Every test starts with the module holding {2, 3, 3, 0, 1}, which the page shows as RS485,
    // 9600, 8, 无, 1 once opened.
    void SetUp() override {
        PageTest::SetUp();
        m_sim.SetSerial(RecordOf<SerialPara>({2, 3, 3, 0, 1}));
    }

    // Reads the selected text of the five lists in record order; a list with no selection gives an
    // empty string.
    QStringList ShownTexts() const {
        QStringList texts;
        for (int id : kLists) texts << List(id)->currentText();
        return texts;
    }

    // Clears the request log first, so only this click's writes are counted. Returns the one write
    // payload, or an empty Bytes when none or several were sent, so any expected record then fails
    // to match.
    Bytes Saved() {
        m_sim.ClearRequests();
        Click(IDC_SAVE);
        const std::vector<Bytes> sent = Sent(kSetSerial);
        return sent.size() == 1 ? sent[0] : Bytes{};
    }
};

TEST_F(SerialPage, ShowsTheRecordAndSavesItUnchanged) {
    Open();
    // Opening sends exactly one read request, with an empty payload.
    EXPECT_EQ(Sent(kGetSerial), std::vector<Bytes>{Bytes{}});
    EXPECT_EQ(ShownTexts(), QStringList({"RS485", "9600", "8", "无", "1"}));
    const QStringList items[] = {{"RS232", "RS485", "RS422"},
                                 {"1200", "2400", "4800", "9600", "19200", "38400", "57600"},
                                 {"6", "7", "8"},
                                 {"无", "奇", "偶"},
                                 {"1", "2"}};
    for (int i = 0; i < 5; ++i) {
        QStringList texts;
        for (int row = 0; row < List(kLists[i])->count(); ++row) texts << List(kLists[i])->itemText(row);
        EXPECT_EQ(texts, items[i]) << kLists[i];
        EXPECT_EQ(List(kLists[i])->isEnabled(), kLists[i] == kBaudRateList) << "only the baud rate is chosen";
    }
    // Saving without a change writes back the bytes that were read.
    EXPECT_EQ(Saved(), Bytes({2, 3, 3, 0, 1}));
    EXPECT_TRUE(Boxes().empty());
}

// Baud positions equal the stored byte, so picking position 6 saves 6; the other four bytes stay
// as they were read.
TEST_F(SerialPage, ChosenBaudRateIsSavedWithTheOtherBytesAsShown) {
    Open();
    const struct {
        int position;
        std::uint8_t baudIndex;
    } cases[] = {{6, 6}, {0, 0}, {4, 4}};
    for (const auto &c : cases) {
        Pick(kBaudRateList, c.position);
        EXPECT_EQ(Saved(), Bytes({2, c.baudIndex, 3, 0, 1})) << c.position;
        // The module accepted the write, so its stored record now matches what was sent.
        EXPECT_EQ(BytesOf(m_sim.Serial()), Bytes({2, c.baudIndex, 3, 0, 1}));
    }
}

// Each case reseeds the module and opens a new page, which reads the new record.
TEST_F(SerialPage, EveryListMapsItsValues) {
    const struct {
        Bytes record;
        QStringList shown;
    } cases[] = {
        {{1, 0, 1, 1, 2}, {"RS232", "1200", "6", "奇", "2"}},
        {{3, 6, 2, 2, 1}, {"RS422", "57600", "7", "偶", "1"}},
    };
    for (const auto &c : cases) {
        m_sim.SetSerial(RecordOf<SerialPara>(c.record));
        Open();
        EXPECT_EQ(ShownTexts(), c.shown);
        EXPECT_EQ(Saved(), c.record);
    }
}

// A value outside a list shows no selection; the page then sends back the
// value it read, so an unknown setting is not overwritten.
TEST_F(SerialPage, ValuesOutsideTheListsShowNothingAndGoBackAsRead) {
    // Interface bytes 0 and 4 lie outside 1 to 3. In the third row, baud 7, data bits 0, parity 3
    // and stop 3 each miss their list, while interface 2 still shows.
    const struct {
        Bytes record;
        QStringList shown;
    } cases[] = {
        {{0, 3, 3, 0, 1}, {"", "9600", "8", "无", "1"}},
        {{4, 3, 3, 0, 1}, {"", "9600", "8", "无", "1"}},
        {{2, 7, 0, 3, 3}, {"RS485", "", "", "", ""}},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0}, {"", "", "", "", ""}},
    };
    for (const auto &c : cases) {
        m_sim.SetSerial(RecordOf<SerialPara>(c.record));
        Open();
        EXPECT_EQ(ShownTexts(), c.shown);
        EXPECT_EQ(Saved(), c.record);
    }
}

TEST_F(SerialPage, ReadAndWriteFailuresAreReported) {
    // The next request, which is Open's read, fails, giving one load-failure box and no baud
    // selection.
    m_sim.FailNext({m360sim::FaultKind::Status, 5});
    Open();
    EXPECT_EQ(Boxes(), std::vector<Shown>{ShownOf(pagecases::kSerialLoadFailure)});
    EXPECT_EQ(List(kBaudRateList)->currentIndex(), -1);

    // This reload succeeds and shows the SetUp record; the pick then moves the baud list to 38400.
    Click(IDC_RELOAD);
    Pick(kBaudRateList, 5);
    m_sim.FailNext({m360sim::FaultKind::Status, 5});
    // The next reload fails, so the lists keep the picked choice instead of showing this new
    // record.
    m_sim.SetSerial(RecordOf<SerialPara>({1, 0, 1, 1, 2}));
    Click(IDC_RELOAD);
    EXPECT_EQ(Boxes().back(), ShownOf(pagecases::kSerialLoadFailure));
    EXPECT_EQ(ShownTexts(), QStringList({"RS485", "38400", "8", "无", "1"})) << "the lists keep their selections";

    m_sim.FailNext({m360sim::FaultKind::Status, 5});
    // The refused write is still logged, carrying the kept bytes and baud position 5.
    EXPECT_EQ(Saved(), Bytes({2, 5, 3, 0, 1}));
    EXPECT_EQ(Boxes().back(), (Shown{"设置串口数据失败", "串口", ui::MessageIcon::Error}));
    // Two load failures plus this save failure make three boxes.
    EXPECT_EQ(Boxes().size(), 3u);
    // The refused write left the module holding the record set just before the failed reload.
    EXPECT_EQ(BytesOf(m_sim.Serial()), Bytes({1, 0, 1, 1, 2}));
}

} // namespace
