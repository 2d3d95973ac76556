#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>

#include "message_box_recorder.h"
#include "modal_driver.h"

namespace {

// Shows a real box and reads its place and size from inside its modal loop.
QRect ShownBoxGeometry(QWidget* owner, const QString& text, const QString& caption)
{
    QRect geometry;
    WhenModalOpens([&geometry](QWidget* box) {
        geometry = box->frameGeometry();
        box->close();
    });
    ui::MessageBox(owner, text, caption, ui::MessageIcon::Error);
    return geometry;
}

TEST(MessageBoxTest, AReplacedHandlerSeesEveryRequestAndAnswersForTheUser)
{
    MessageBoxRecorder recorder(ui::IDNO);
    EXPECT_EQ(ui::MessageBox(nullptr, QStringLiteral("获取串口数据失败"), QStringLiteral("串口"), ui::MessageIcon::Error),
              ui::IDNO);
    ui::MessageBox(nullptr, QStringLiteral("确定?"), QStringLiteral("命令"), ui::MessageIcon::Question,
                   ui::MessageButtons::YesNo);
    ASSERT_EQ(recorder.Requests().size(), 2u);
    const ui::MessageBoxRequest& first = recorder.Requests()[0];
    EXPECT_EQ(first.text, QStringLiteral("获取串口数据失败"));
    EXPECT_EQ(first.caption, QStringLiteral("串口"));
    EXPECT_EQ(first.icon, ui::MessageIcon::Error);
    EXPECT_EQ(first.buttons, ui::MessageButtons::Ok);
    EXPECT_EQ(recorder.Requests()[1].buttons, ui::MessageButtons::YesNo);
}

TEST(MessageBoxTest, HandlersNestAndComeBackInOrder)
{
    MessageBoxRecorder outer;
    {
        MessageBoxRecorder inner;
        ui::MessageBox(nullptr, QStringLiteral("a"), QString());
        EXPECT_EQ(inner.Requests().size(), 1u);
    }
    ui::MessageBox(nullptr, QStringLiteral("b"), QString());
    ASSERT_EQ(outer.Requests().size(), 1u);
    EXPECT_EQ(outer.Requests()[0].text, QStringLiteral("b"));
}

TEST(MessageBoxTest, OpensCentredOverItsOwnerShownOrNot)
{
    // An owner that is still being set up (not shown yet) is where it will
    // show: a box from its initialisation belongs over it, not in a corner.
    for (const bool shown : {false, true}) {
        QWidget owner;
        owner.setGeometry(120, 90, 400, 300);
        if (shown)
            owner.show();
        const QRect box = ShownBoxGeometry(&owner, QStringLiteral("报警接收启动失败!"), QStringLiteral("zalAlarmHostDemo"));
        ASSERT_TRUE(box.isValid()) << shown;
        EXPECT_NEAR(box.center().x(), 320, 1) << shown;
        EXPECT_NEAR(box.center().y(), 240, 1) << shown;
    }
}

TEST(MessageBoxTest, WithoutOwnerOpensCentredOnTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect box = ShownBoxGeometry(nullptr, QStringLiteral("初始化失败"), QStringLiteral("zalAlarmHostDemo"));
    EXPECT_NEAR(box.center().x(), screen.center().x(), 1);
    EXPECT_NEAR(box.center().y(), screen.center().y(), 1);
}

TEST(MessageBoxTest, ANarrowBoxIsWideEnoughForItsWholeCaption)
{
    // The title bar holds the caption in bold beside the window icon and up
    // to three buttons; 100 px is room for those four.
    struct Case {
        const char* text;
        const char* caption;
    };
    const Case cases[] = {{"登陆失败", "zalAlarmHostDemo"}, {"确定?", "命令"}, {"获取报警主机状态数据失败", "报警主机状态"}};
    for (const Case& c : cases) {
        QFont bold = QApplication::font("QMessageBox");
        bold.setBold(true);
        const int captionWidth = QFontMetrics(bold).horizontalAdvance(QString::fromUtf8(c.caption));
        const QRect box = ShownBoxGeometry(nullptr, QString::fromUtf8(c.text), QString::fromUtf8(c.caption));
        EXPECT_GE(box.width(), captionWidth + 100) << c.caption;
    }
}

} // namespace
