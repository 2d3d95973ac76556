// The dialog layer's table of cases (conformance/dialog_cases.h) on Qt.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "conformance/dialog_cases.h"
#include "ui/qt/dialog_native.h"
#include "ui/qt/dialog_widget.h"

namespace {

// Each conformance action maps onto Qt widgets: clicks go through QAbstractButton::click, and keys
// are QTest events sent to the widget that is named.
class QtDriver : public conformance::Driver {
public:
    void Click(ui::Dialog &dialog, int id) override { ui::qt::Item<QAbstractButton>(dialog, id)->click(); }
    void TypeKeys(ui::Dialog &dialog, int id, const std::string &text) override {
        QTest::keyClicks(Focus(dialog, id), QString::fromStdString(text));
    }
    void TypeAddressDigit(ui::Dialog &dialog, int id) override {
        QTest::keyClicks(ui::qt::Control(dialog, id)->findChild<QLineEdit *>(), QStringLiteral("1"));
    }
    void PickNext(ui::Dialog &dialog, int id) override { QTest::keyClick(ui::qt::Control(dialog, id), Qt::Key_Down); }
    void Enter(ui::Dialog &dialog, int id) override { QTest::keyClick(Focus(dialog, id), Qt::Key_Return); }
    void Escape(ui::Dialog &dialog, int id) override { QTest::keyClick(Focus(dialog, id), Qt::Key_Escape); }
    void CloseBox(ui::Dialog &dialog) override { ui::qt::Widget(dialog)->close(); }

private:
    // Where the keys go: a combo box's edit part, or the control itself.
    static QWidget *Focus(ui::Dialog &dialog, int id) {
        QWidget *control = ui::qt::Control(dialog, id);
        if (auto *combo = qobject_cast<QComboBox *>(control); combo && combo->lineEdit() != nullptr)
            return combo->lineEdit();
        return control;
    }
};

TEST(DialogConformance, EveryCaseOnQt) {
    QtDriver driver;
    for (const conformance::Case &c : conformance::Cases()) {
        // Each case runs on a shown dialog, so the widgets are visible when the driver's clicks
        // and keys reach them.
        const auto seen = conformance::Run(c, driver, [](ui::Dialog &dialog) { dialog.Show(true); });
        EXPECT_EQ(seen, c.seen) << c.name;
    }
}

} // namespace
