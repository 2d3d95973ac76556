/*
 * Exercises the shared page base and its digits check through a probe page that, when its dialog
 * is first initialised, ties three edit boxes of one dialog resource to the check with different
 * options. Before each test a fixture shows and activates a host dialog, and each page is created
 * and shown under it on demand. The tests cover three things: creating the page window only once,
 * rewriting and selecting text the check refuses, and keeping a last valid text per dialog and
 * control after the page object is gone.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "config/pagebase/digitseditcheck.h"
#include "config/pagebase/dlgpagebase.h"
#include "host_dialog.h"
#include "resources/dialogs/alarmhost_set_ids.h"
#include "resources/resource_ids.h"
#include "ui/qt/dialog_native.h"
#include "ui/qt/dialog_widget.h"
#include "ui/testing/dialog_readers.h"

namespace {

// A page as the page classes write one: their numeric boxes tied to the check.
class ProbePage : public DlgPageBase {
    using enum res::alarmhost_set::Id;

public:
    explicit ProbePage(ui::Dialog *parent) : DlgPageBase(res::IDD_ALARMHOST_SET, parent) {}

    // Counts OnInitDialog runs so a test can see that a second CreatePage does not initialise
    // again.
    int inits = 0;

protected:
    bool OnInitDialog() override {
        ++inits;
        // The three option sets cover digits with no further rule, a plain range, and a range that
        // also refuses a leading zero.
        AttachDigitsCheck(*this, IDC_HOST_CODE, {});
        AttachDigitsCheck(*this, IDC_HOST_ADDRESS, {.checkRange = true, .min = 0, .max = 15});
        AttachDigitsCheck(*this, IDC_DELAY_TIME, {.checkRange = true, .min = 1, .max = 300, .rejectLeadingZero = true});
        return true;
    }
};

class PageBaseTest : public testing::Test {
protected:
    using enum res::alarmhost_set::Id;

    // The focus and selection checks in the tests need the parent shown and active first.
    void SetUp() override { ASSERT_TRUE(m_parent.ShowActive()); }

    QLineEdit *Shown(ProbePage &page, int id) {
        page.CreatePage();
        page.Show(true);
        return ui::qt::Item<QLineEdit>(page, id);
    }

    HostDialog m_parent{900, 600};
};

TEST_F(PageBaseTest, WindowIsCreatedOnTheFirstCallOnly) {
    ProbePage page(&m_parent);
    EXPECT_FALSE(ui::testing::IsCreated(page));
    EXPECT_TRUE(ui::qt::Controls(page).empty());
    EXPECT_FALSE(ui::testing::IsVisible(page)) << "a page shows only when asked to";
    EXPECT_TRUE(page.CreatePage());
    const std::vector<QWidget *> controls = ui::qt::Controls(page);
    EXPECT_FALSE(controls.empty());
    // A second call still returns true, but keeps the same controls and does not run OnInitDialog
    // again.
    EXPECT_TRUE(page.CreatePage());
    EXPECT_EQ(page.inits, 1);
    EXPECT_EQ(ui::qt::Controls(page), controls);
    EXPECT_FALSE(ui::qt::Widget(page)->isWindow());
    EXPECT_EQ(ui::qt::Widget(page)->parentWidget(), ui::qt::Widget(m_parent));
}

TEST_F(PageBaseTest, TypedTextIsCheckedAndARefusedTextSelected) {
    ProbePage page(&m_parent);
    QLineEdit *delay = Shown(page, IDC_DELAY_TIME);
    delay->setFocus();

    // With min 1 and leading zeros refused, a lone "0" is replaced by the minimum and the whole
    // text is left selected.
    QTest::keyClicks(delay, QStringLiteral("0"));
    EXPECT_EQ(delay->text(), QStringLiteral("1")) << "no leading zero";
    EXPECT_TRUE(delay->hasFocus());
    EXPECT_EQ(delay->selectedText(), QStringLiteral("1"));

    delay->clear();
    // 500 exceeds the max of 300 and is clamped to it.
    QTest::keyClicks(delay, QStringLiteral("500"));
    EXPECT_EQ(delay->text(), QStringLiteral("300"));
    EXPECT_EQ(delay->selectedText(), QStringLiteral("300"));

    delay->clear();
    // The letter is dropped and the digits typed before it stay.
    QTest::keyClicks(delay, QStringLiteral("12a"));
    EXPECT_EQ(delay->text(), QStringLiteral("12"));
    EXPECT_EQ(delay->selectedText(), QStringLiteral("12"));

    QLineEdit *hostCode = ui::qt::Item<QLineEdit>(page, IDC_HOST_CODE);
    // setText is checked too, not only typed keys; all 14 digits stay because this box has no
    // range and no length rule.
    hostCode->setText(QStringLiteral("01234567890123"));
    EXPECT_EQ(hostCode->text(), QStringLiteral("01234567890123")) << "digits only, no range";
}

TEST_F(PageBaseTest, LastValidTextOutlivesThePage) {
    {
        ProbePage first(&m_parent);
        // The first page's box accepts "12", and the page is destroyed at the end of this block.
        Shown(first, IDC_HOST_ADDRESS)->setText(QStringLiteral("12"));
    }
    ProbePage second(&m_parent);
    QLineEdit *address = Shown(second, IDC_HOST_ADDRESS);
    // "1x" is refused, and the box falls back to the "12" recorded by the first page, because the
    // last valid text is keyed by dialog resource and control id rather than by page object.
    address->setText(QStringLiteral("1x"));
    EXPECT_EQ(address->text(), QStringLiteral("12"));
    EXPECT_EQ(LastValidText(res::IDD_ALARMHOST_SET, IDC_HOST_ADDRESS), "12");
}

} // namespace
