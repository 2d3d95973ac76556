/*
 * Drives Ipv4AddressEdit through its four QLineEdit fields, taken as children in the order the
 * tests treat as the first to fourth octet. The tests cover setting and reading the address, focus
 * moving on after three digits or a dot, clamping and digit-only input, Backspace across fields,
 * and Tab treating the whole control as one stop. Keys go to whichever widget holds focus, so each
 * test first makes its window active.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "ui/qt/ipv4_address_edit.h"

namespace {

using Octets = ui::Ipv4Octets;

class Ipv4AddressEditTest : public testing::Test {
protected:
    void SetUp() override {
        m_edit.show();
        m_edit.activateWindow();
        // Key clicks follow focus from field to field, and that only works in an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_edit));
        m_fields = m_edit.findChildren<QLineEdit *>();
        ASSERT_EQ(m_fields.size(), 4);
    }

    ui::Ipv4AddressEdit m_edit;
    QList<QLineEdit *> m_fields;
};

TEST_F(Ipv4AddressEditTest, WritesAndReadsTheFourOctetsFirstFirst) {
    m_edit.SetAddress(Octets{192, 168, 1, 100});
    EXPECT_EQ(m_edit.Address(), (Octets{192, 168, 1, 100}));
    EXPECT_EQ(m_fields[0]->text(), QStringLiteral("192"));
    EXPECT_EQ(m_fields[3]->text(), QStringLiteral("100"));
    EXPECT_FALSE(m_edit.IsBlank());
    m_edit.Clear();
    EXPECT_TRUE(m_edit.IsBlank());
    // A blank control reads as four zeros.
    EXPECT_EQ(m_edit.Address(), (Octets{0, 0, 0, 0}));
}

TEST_F(Ipv4AddressEditTest, TypingMovesOnAfterThreeDigitsOrADot) {
    m_fields[0]->setFocus();
    QTest::keyClicks(m_fields[0], QStringLiteral("10"));
    QTest::keyClick(m_fields[0], Qt::Key_Period);
    // The dot moved focus on, so further keys go to whichever field holds it now.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("200"));
    // 200 filled field 1 and moved focus to field 2, which takes 3, and the next dot moves on to
    // field 3.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Period);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4"));
    EXPECT_EQ(m_edit.Address(), (Octets{10, 200, 3, 4}));
}

TEST_F(Ipv4AddressEditTest, OctetsAboveTwoFiftyFiveAreCutAndLettersRefused) {
    m_fields[1]->setFocus();
    // The letter is refused, leaving 300, which is cut to 255.
    QTest::keyClicks(m_fields[1], QStringLiteral("3x00"));
    EXPECT_EQ(m_fields[1]->text(), QStringLiteral("255"));
    EXPECT_EQ(m_edit.Address(), (Octets{0, 255, 0, 0}));
}

TEST_F(Ipv4AddressEditTest, BackspaceAtTheStartOfAFieldGoesBack) {
    m_edit.SetAddress(Octets{1, 2, 3, 4});
    m_fields[2]->setFocus();
    m_fields[2]->setCursorPosition(0);
    // The first Backspace at position 0 moves focus into field 1, the second deletes its single
    // digit, and an empty field reads as 0.
    QTest::keyClick(m_fields[2], Qt::Key_Backspace);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_EQ(m_edit.Address(), (Octets{1, 0, 3, 4}));
}

TEST(Ipv4AddressEditTabTest, TheControlIsOneTabStopEitherWay) {
    QWidget window;
    auto *before = new QLineEdit(&window);
    auto *edit   = new ui::Ipv4AddressEdit(&window);
    auto *after  = new QLineEdit(&window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QList<QLineEdit *> fields = edit->findChildren<QLineEdit *>();
    ASSERT_EQ(fields.size(), 4);
    const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };

    before->setFocus();
    press(Qt::Key_Tab);
    // Tab from before lands on the first field, but the next Tab skips fields 1 to 3.
    EXPECT_EQ(QApplication::focusWidget(), fields[0]) << "Tab enters the first field";
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after) << "the next Tab leaves the control";
    press(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), fields[0]);
    press(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), before);

    // From a field reached by typing or by click, Tab leaves too.
    fields[2]->setFocus(Qt::MouseFocusReason);
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    fields[2]->setFocus(Qt::MouseFocusReason);
    press(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), before);
}

} // namespace
