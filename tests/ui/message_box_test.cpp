#include <gtest/gtest.h>

#include "message_box_recorder.h"

namespace {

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

} // namespace
