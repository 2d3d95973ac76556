// qmrConfig as the demo calls it: from a program that runs a QApplication.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>

#include <functional>

#include "modal_driver.h"
#include "qmrConfig.h"
#include "ui/qt/control_identity.h"

namespace {

// Finds the direct child whose control identifier is id and clicks it as a button; when no child
// has that identifier, a test failure is recorded.
void ClickControl(QWidget *dialog, int id) {
    for (QWidget *child : dialog->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (ui::ControlId(child) == id) {
            qobject_cast<QAbstractButton *>(child)->click();
            return;
        }
    }
    ADD_FAILURE() << "no control " << id;
}

TEST(QmrConfigTest, ReturnsZeroWhateverEndsTheDialog) {
    struct Case {
        const char *name;
        std::function<void(QWidget *)> close;
    };
    const Case cases[] = {
        {"OK", [](QWidget *dialog) { ClickControl(dialog, 1); }},
        {"Cancel (Escape)", [](QWidget *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); }},
        {"close box", [](QWidget *dialog) { dialog->close(); }},
    };
    for (const Case &c : cases) {
        QString caption;
        // The action is set up before qmrConfig, which blocks until its dialog closes; it records
        // the caption and then closes the dialog the case's way.
        WhenModalOpens([&caption, &c](QWidget *dialog) {
            caption = dialog->windowTitle();
            c.close(dialog);
        });
        EXPECT_EQ(qmrConfig(0, "192.168.1.100", 1), 0) << c.name;
        EXPECT_EQ(caption, QStringLiteral("192.168.1.100")) << c.name;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.name;
    }
}

TEST(QmrConfigTest, NullAddressIsEmptyText) {
    // Starting from a non-empty caption shows both that the action ran and that a null address
    // yields an empty caption rather than leaving the value untouched.
    QString caption = QStringLiteral("unset");
    WhenModalOpens([&caption](QWidget *dialog) {
        caption = dialog->windowTitle();
        dialog->close();
    });
    EXPECT_EQ(qmrConfig(0, nullptr, 1), 0);
    EXPECT_EQ(caption, QString());
}

} // namespace
