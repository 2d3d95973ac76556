#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>

#include "message_box_recorder.h"
#include "modal_driver.h"
#include "ui/qt/message_box.h"
#include "ui/dialog.h"
#include "ui/qt/dialog_native.h"
#include "ui/qt/dialog_widget.h"

namespace {

// Shows a real box and reads its place and size from inside its modal loop.
QRect ShownBoxGeometry(const ui::Dialog *owner, const std::string &text, const std::string &caption) {
    QRect geometry;
    WhenModalOpens([&geometry](QWidget *box) {
        geometry = box->frameGeometry();
        box->close();
    });
    ui::ShowMessageBox(owner, text, caption, ui::MessageIcon::Error);
    return geometry;
}

TEST(MessageBoxTest, AReplacedHandlerSeesEveryRequestAndAnswersForTheUser) {
    MessageBoxRecorder recorder(ui::kIdNo);
    EXPECT_EQ(ui::ShowMessageBox(nullptr, "获取串口数据失败", "串口", ui::MessageIcon::Error), ui::kIdNo);
    ui::ShowMessageBox(nullptr, "确定?", "命令", ui::MessageIcon::Question, ui::MessageButtons::YesNo);
    ASSERT_EQ(recorder.Requests().size(), 2u);
    const ui::MessageBoxRequest &first = recorder.Requests()[0];
    EXPECT_EQ(first.text, "获取串口数据失败");
    EXPECT_EQ(first.caption, "串口");
    EXPECT_EQ(first.icon, ui::MessageIcon::Error);
    EXPECT_EQ(first.buttons, ui::MessageButtons::Ok);
    EXPECT_EQ(recorder.Requests()[1].buttons, ui::MessageButtons::YesNo);
}

TEST(MessageBoxTest, HandlersNestAndComeBackInOrder) {
    MessageBoxRecorder outer;
    {
        MessageBoxRecorder inner;
        ui::ShowMessageBox(nullptr, "a", "");
        EXPECT_EQ(inner.Requests().size(), 1u);
    }
    ui::ShowMessageBox(nullptr, "b", "");
    ASSERT_EQ(outer.Requests().size(), 1u);
    EXPECT_EQ(outer.Requests()[0].text, "b");
}

TEST(MessageBoxTest, OpensCentredOverItsOwnerShownOrNot) {
    // An owner that is still being set up (not shown yet) is where it will
    // show: a box from its initialisation belongs over it, not in a corner.
    for (const bool shown : {false, true}) {
        const ui::DialogTemplate ownerTemplate{600, ui::DialogStyle::Popup, "", "MS Shell Dlg", 8, 100, 100, {}};
        ui::Dialog owner(ownerTemplate, nullptr);
        owner.Create();
        ui::qt::Widget(owner)->setFixedSize(400, 300);
        ui::qt::Widget(owner)->setGeometry(120, 90, 400, 300);
        if (shown) owner.Show(true);
        const QRect box = ShownBoxGeometry(&owner, "报警接收启动失败!", "zalAlarmHostDemo");
        ASSERT_TRUE(box.isValid()) << shown;
        EXPECT_NEAR(box.center().x(), 320, 1) << shown;
        EXPECT_NEAR(box.center().y(), 240, 1) << shown;
    }
}

TEST(MessageBoxTest, WithoutOwnerOpensCentredOnTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect box    = ShownBoxGeometry(nullptr, "初始化失败", "zalAlarmHostDemo");
    EXPECT_NEAR(box.center().x(), screen.center().x(), 1);
    EXPECT_NEAR(box.center().y(), screen.center().y(), 1);
}

TEST(MessageBoxTest, ANarrowBoxIsWideEnoughForItsWholeCaption) {
    // The title bar holds the caption in bold beside the window icon and up
    // to three buttons; 100 px is room for those four.
    struct Case {
        const char *text;
        const char *caption;
    };
    const Case cases[] = {
        {"登陆失败", "zalAlarmHostDemo"}, {"确定?", "命令"}, {"获取报警主机状态数据失败", "报警主机状态"}};
    for (const Case &c : cases) {
        QFont bold = QApplication::font("QMessageBox");
        bold.setBold(true);
        const int captionWidth = QFontMetrics(bold).horizontalAdvance(QString::fromUtf8(c.caption));
        const QRect box        = ShownBoxGeometry(nullptr, c.text, c.caption);
        EXPECT_GE(box.width(), captionWidth + 100) << c.caption;
    }
}

} // namespace
