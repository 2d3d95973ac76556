#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "config/dlgconfigmain.h"
#include "config/dlgpagebase.h"
#include "config/dlgserial.h"
#include "message_box_recorder.h"
#include "resources/resource_ids.h"
#include "ui/qt/control_identity.h"
#include "ui/qt/tree_view.h"

namespace {

const char* const kTreeTexts[] = {"串口", "报警", "网络", "命令", "报警主机状态"};
const int kPageTemplates[] = {res::IDD_SERIAL, res::IDD_ALARMHOST_SET, res::IDD_ALARMHOST_NET, res::IDD_ALARMHOST_CMD,
                              res::IDD_ALARMHOST_STATE};

class DlgConfigMainTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dlg.Create());
        m_dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_dlg));
    }

    void Select(int row) { m_dlg.Tree()->setCurrentItem(m_dlg.Tree()->topLevelItem(row)); }
    DlgPageBase* Page(int row) const { return m_dlg.Pages().at(static_cast<std::size_t>(row))->pDlg; }

    // Handle 0: the pages report that they could not read their records.
    MessageBoxRecorder m_messages;
    DlgConfigMain m_dlg{0, QStringLiteral("192.168.1.100"), 1, nullptr};
};

bool SameImage(const QIcon& icon, const QImage& image)
{
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32) ==
           image.convertToFormat(QImage::Format_ARGB32);
}

TEST_F(DlgConfigMainTest, TreeListsTheFivePagesInOrderAllAtTheRootWithImageSixteen)
{
    ui::TreeView* tree = m_dlg.Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 5);
    ASSERT_EQ(m_dlg.Pages().size(), 5u);
    ASSERT_NE(m_dlg.ImageList(), nullptr);
    EXPECT_EQ(m_dlg.ImageList()->Count(), 27);
    for (int row = 0; row < 5; ++row) {
        QTreeWidgetItem* item = tree->topLevelItem(row);
        const PageProperty& record = *m_dlg.Pages()[static_cast<std::size_t>(row)];
        EXPECT_EQ(item->text(0), QString::fromUtf8(kTreeTexts[row]));
        EXPECT_EQ(item->childCount(), 0);
        EXPECT_EQ(record.hItem, item);
        EXPECT_EQ(record.strName, item->text(0));
        EXPECT_EQ(record.nImage, 16);
        EXPECT_TRUE(SameImage(item->icon(0), m_dlg.ImageList()->Image(16))) << row;
        EXPECT_FALSE(SameImage(item->icon(0), m_dlg.ImageList()->Image(15))) << row;
        ASSERT_NE(record.pDlg, nullptr);
        EXPECT_EQ(record.pDlg->Template().id, kPageTemplates[row]);
    }
}

TEST_F(DlgConfigMainTest, NoPageUntilAnItemIsSelected)
{
    EXPECT_TRUE(m_dlg.Tree()->selectedItems().isEmpty());
    EXPECT_EQ(m_dlg.CurrentPage(), nullptr);
    for (int row = 0; row < 5; ++row) {
        EXPECT_FALSE(Page(row)->IsCreated()) << row;
        EXPECT_FALSE(Page(row)->isVisible()) << row;
    }
    EXPECT_EQ(m_dlg.TitleText(), QStringLiteral("192.168.1.100--"));
    // Focus on the tree gives it a current item but selects nothing.
    m_dlg.Tree()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(m_dlg.CurrentPage(), nullptr);
}

TEST_F(DlgConfigMainTest, SelectingAnItemCreatesPlacesAndShowsItsPage)
{
    Select(1);
    DlgPageBase* page = Page(1);
    EXPECT_EQ(m_dlg.CurrentPage(), page);
    EXPECT_TRUE(page->IsCreated());
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->geometry(), m_dlg.PageRect());
    EXPECT_EQ(m_dlg.TitleText(), QStringLiteral("192.168.1.100--报警"));
    for (int row : {0, 2, 3, 4})
        EXPECT_FALSE(Page(row)->IsCreated()) << row;
}

TEST_F(DlgConfigMainTest, PageWindowIsCreatedOnceAndKeepsItsValues)
{
    Select(1);
    DlgPageBase* page = Page(1);
    const std::vector<QWidget*> controls = page->Controls();
    page->Item<QLineEdit>(1011)->setText(QStringLiteral("123456"));

    Select(3);
    EXPECT_FALSE(page->isVisible());
    EXPECT_TRUE(Page(3)->isVisible());
    EXPECT_EQ(m_dlg.TitleText(), QStringLiteral("192.168.1.100--命令"));

    Select(1);
    EXPECT_TRUE(page->isVisible());
    EXPECT_FALSE(Page(3)->isVisible());
    EXPECT_EQ(page->Controls(), controls) << "the window was made again";
    EXPECT_EQ(page->Item<QLineEdit>(1011)->text(), QStringLiteral("123456"));
}

TEST_F(DlgConfigMainTest, SelectingTheShownPageAgainLeavesItWhereItIs)
{
    Select(0);
    Page(0)->move(0, 0);
    m_dlg.Tree()->clearSelection();
    Select(0);
    EXPECT_EQ(Page(0)->pos(), QPoint(0, 0));
}

TEST_F(DlgConfigMainTest, GroupingItemShowsItsFirstChildsPage)
{
    PageProperty* group = m_dlg.AddPage(nullptr, QStringLiteral("分组"), nullptr, 3);
    ASSERT_NE(group, nullptr);
    auto* childPage = new DlgSerial(0, &m_dlg);
    PageProperty* child = m_dlg.AddPage(group, QStringLiteral("子页"), childPage, 16);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->hItem->parent(), group->hItem);
    PageProperty* empty = m_dlg.AddPage(nullptr, QStringLiteral("空"), nullptr, 16);

    m_dlg.Tree()->setCurrentItem(group->hItem);
    EXPECT_EQ(m_dlg.CurrentPage(), childPage);
    EXPECT_EQ(m_dlg.TitleText(), QStringLiteral("192.168.1.100--子页"));

    // A grouping item without children changes nothing.
    m_dlg.Tree()->setCurrentItem(empty->hItem);
    EXPECT_EQ(m_dlg.CurrentPage(), childPage);
    EXPECT_TRUE(childPage->isVisible());
}

TEST_F(DlgConfigMainTest, CaptionIsTheAddressAndTheHintLineIsEmptyAndRed)
{
    EXPECT_EQ(m_dlg.windowTitle(), QStringLiteral("192.168.1.100"));
    QLabel* hint = m_dlg.Hint();
    EXPECT_EQ(hint->text(), QString());
    EXPECT_EQ(hint->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

TEST_F(DlgConfigMainTest, LayoutFollowsTheClientRectangle)
{
    const QRect client = m_dlg.rect();
    const int r = client.width(), b = client.height();
    EXPECT_EQ(m_dlg.PageRect(), QRect(150, 30, r - 157, b - 60));
    EXPECT_EQ(m_dlg.TitleRect(), QRect(150, 7, r - 157, 20));
    EXPECT_EQ(m_dlg.Tree()->geometry(), QRect(7, 7, 140, b - 14));
    EXPECT_EQ(m_dlg.Hint()->geometry(), QRect(150, b - 27, r - 157 - 77, 20));
    EXPECT_EQ(m_dlg.Item<QPushButton>(1)->geometry(), QRect(r - 77, b - 30, 70, 23));
    EXPECT_EQ(m_dlg.Tree()->ItemHeight(), m_dlg.Tree()->visualItemRect(m_dlg.Tree()->topLevelItem(0)).height());
}

TEST_F(DlgConfigMainTest, TitleStripRunsFromOnePaletteColourToTheOther)
{
    const QImage shot = m_dlg.grab().toImage();
    const QRect title = m_dlg.TitleRect();
    auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 &&
               std::abs(a.blue() - b.blue()) <= 8;
    };
    // The text sits in the middle rows; the top row is gradient only.
    const QColor left = shot.pixelColor(title.left(), title.top());
    const QColor right = shot.pixelColor(title.right(), title.top());
    EXPECT_TRUE(near(left, m_dlg.palette().color(QPalette::Dark))) << left.name().toStdString();
    EXPECT_TRUE(near(right, m_dlg.palette().color(QPalette::Window))) << right.name().toStdString();
    EXPECT_NE(m_dlg.palette().color(QPalette::Dark), m_dlg.palette().color(QPalette::Window));
}

TEST_F(DlgConfigMainTest, EmptyAddressGivesEmptyCaptionAndDashesInTheTitle)
{
    DlgConfigMain dialog(0, QString(), 1, nullptr);
    dialog.Create();
    EXPECT_EQ(dialog.windowTitle(), QString());
    EXPECT_EQ(dialog.TitleText(), QStringLiteral("--"));
}

TEST_F(DlgConfigMainTest, EveryPageFitsThePageAreaOfADialogOfTheTemplatesSize)
{
    // 552 x 321 dialog units at 6 x 13 px: 828 x 522, of which the page area
    // takes 671 x 462. Taller base units push the pages' last rows out.
    EXPECT_EQ(m_dlg.size(), QSize(828, 522));
    EXPECT_EQ(m_dlg.PageRect(), QRect(150, 30, 671, 462));
    for (int row = 0; row < 5; ++row) {
        Select(row);
        for (QWidget* control : Page(row)->Controls()) {
            EXPECT_TRUE(m_dlg.PageRect().contains(control->geometry().translated(Page(row)->pos())))
                << row << " control " << ui::ControlId(control);
        }
    }
}

} // namespace
