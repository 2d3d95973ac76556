#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "config/main/dlgconfigmain.h"
#include "config/pagebase/dlgpagebase.h"
#include "config/serial/dlgserial.h"
#include "message_box_recorder.h"
#include "page_cases.h"
#include "resources/dialogs/alarmhost_set_ids.h"
#include "resources/dialogs/config_main_ids.h"
#include "resources/resource_ids.h"
#include "ui/qt/control_identity.h"
#include "ui/qt/dialog_native.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/tree_view.h"
#include "ui/testing/dialog_readers.h"

namespace {

using pagecases::kPageNames;
// Template id each page record must carry, in the same row order as kPageNames.
const int kPageTemplates[] = {res::IDD_SERIAL, res::IDD_ALARMHOST_SET, res::IDD_ALARMHOST_NET, res::IDD_ALARMHOST_CMD,
                              res::IDD_ALARMHOST_STATE};
using res::config_main::IDC_PAGE_TREE;

QRect ToQRect(const ui::Rect &r) { return QRect(r.x, r.y, r.width, r.height); }

class DlgConfigMainTest : public testing::Test {
protected:
    void SetUp() override {
        // An ASSERT in SetUp ends the test before its body runs, so no test works on an uncreated
        // or unexposed dialog.
        ASSERT_TRUE(m_dlg.Create());
        m_dlg.Show(true);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window()));
    }

    QWidget *Window() const { return ui::qt::Widget(m_dlg); }
    ui::TreeView *Tree() const { return ui::qt::Item<ui::TreeView>(m_dlg, IDC_PAGE_TREE); }

    // The tree's root item in this row.
    ui::TreeItem RootItem(int row) const {
        // TreeChild with a null parent yields the first root item. The loop stops early on a null
        // item, so a row past the last one returns null instead of wrapping.
        ui::TreeItem item = m_dlg.TreeChild(IDC_PAGE_TREE, nullptr);
        for (int i = 0; i < row && item != nullptr; ++i)
            item = ui::testing::TreeNextSibling(m_dlg, IDC_PAGE_TREE, item);
        return item;
    }
    void Select(int row) { m_dlg.SelectTreeItem(IDC_PAGE_TREE, RootItem(row)); }
    // at() throws on a row beyond the page records, instead of reading out of range.
    DlgPageBase *Page(int row) const { return m_dlg.Pages().at(static_cast<std::size_t>(row))->pDlg; }

    // Handle 0: the pages report that they could not read their records.
    MessageBoxRecorder m_messages;
    // Declared after m_messages, so the recorder is constructed before the dialog and destroyed
    // after it, and sees every box the dialog's lifetime produces.
    DlgConfigMain m_dlg{0, "192.168.1.100", 1, nullptr};
};

// Both sides are converted to ARGB32 at 16x16, so differing pixel formats alone cannot make equal
// images compare unequal.
bool SameImage(const QIcon &icon, const QImage &image) {
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32) ==
           image.convertToFormat(QImage::Format_ARGB32);
}

TEST_F(DlgConfigMainTest, TreeListsTheFivePagesInOrderAllAtTheRootWithImageSixteen) {
    ASSERT_EQ(Tree()->topLevelItemCount(), 5);
    ASSERT_EQ(m_dlg.Pages().size(), 5u);
    EXPECT_TRUE(m_dlg.HasImageList());
    const ui::ImageList *images = ui::qt::TreeImages(m_dlg, IDC_PAGE_TREE);
    ASSERT_NE(images, nullptr);
    // The image list holds 27 images. Each row must use image 16, and the mismatch against image
    // 15 below guards against every image in the list being identical.
    EXPECT_EQ(images->Count(), 27);
    for (int row = 0; row < 5; ++row) {
        const ui::TreeItem item    = RootItem(row);
        const PageProperty &record = *m_dlg.Pages()[static_cast<std::size_t>(row)];
        EXPECT_EQ(ui::testing::TreeItemText(m_dlg, IDC_PAGE_TREE, item), kPageNames[row]);
        EXPECT_EQ(m_dlg.TreeChild(IDC_PAGE_TREE, item), nullptr);
        EXPECT_EQ(record.hItem, item);
        EXPECT_EQ(record.strName, ui::testing::TreeItemText(m_dlg, IDC_PAGE_TREE, item));
        EXPECT_EQ(record.nImage, 16);
        EXPECT_EQ(ui::testing::TreeItemImage(m_dlg, IDC_PAGE_TREE, item), 16);
        // Each item's data is the address of its PageProperty record, which is how a selected item
        // leads back to its page.
        EXPECT_EQ(m_dlg.TreeItemData(IDC_PAGE_TREE, item), reinterpret_cast<std::uintptr_t>(&record));
        const QIcon icon = Tree()->topLevelItem(row)->icon(0);
        EXPECT_TRUE(SameImage(icon, images->Image(16))) << row;
        EXPECT_FALSE(SameImage(icon, images->Image(15))) << row;
        ASSERT_NE(record.pDlg, nullptr);
        EXPECT_EQ(record.pDlg->Template().id, kPageTemplates[row]);
    }
}

TEST_F(DlgConfigMainTest, NoPageUntilAnItemIsSelected) {
    EXPECT_EQ(m_dlg.SelectedTreeItem(IDC_PAGE_TREE), nullptr);
    EXPECT_EQ(m_dlg.CurrentPage(), nullptr);
    for (int row = 0; row < 5; ++row) {
        EXPECT_FALSE(ui::testing::IsCreated(*Page(row))) << row;
        EXPECT_FALSE(ui::testing::IsVisible(*Page(row))) << row;
    }
    EXPECT_EQ(m_dlg.TitleText(), "192.168.1.100--");
    // Focus on the tree gives it a current item but selects nothing.
    m_dlg.FocusItem(IDC_PAGE_TREE);
    QApplication::processEvents();
    EXPECT_EQ(m_dlg.CurrentPage(), nullptr);
}

TEST_F(DlgConfigMainTest, SelectingAnItemCreatesPlacesAndShowsItsPage) {
    Select(1);
    DlgPageBase *page = Page(1);
    EXPECT_EQ(m_dlg.CurrentPage(), page);
    EXPECT_TRUE(ui::testing::IsCreated(*page));
    EXPECT_TRUE(ui::testing::IsVisible(*page));
    // A newly shown page is placed exactly at the dialog's page rectangle.
    EXPECT_EQ(ui::testing::WindowRect(*page), m_dlg.PageRect());
    EXPECT_EQ(m_dlg.TitleText(), "192.168.1.100--报警");
    for (int row : {0, 2, 3, 4}) EXPECT_FALSE(ui::testing::IsCreated(*Page(row))) << row;
}

TEST_F(DlgConfigMainTest, ClickingAnItemShowsItsPage) {
    const QRect item = Tree()->visualItemRect(Tree()->topLevelItem(2));
    QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, item.center());
    EXPECT_EQ(m_dlg.CurrentPage(), Page(2));
    EXPECT_EQ(m_dlg.TitleText(), "192.168.1.100--网络");
}

TEST_F(DlgConfigMainTest, PageWindowIsCreatedOnceAndKeepsItsValues) {
    Select(1);
    DlgPageBase *page                     = Page(1);
    const std::vector<QWidget *> controls = ui::qt::Controls(*page);
    page->SetItemText(res::alarmhost_set::IDC_HOST_CODE, "123456");

    Select(3);
    EXPECT_FALSE(ui::testing::IsVisible(*page));
    EXPECT_TRUE(ui::testing::IsVisible(*Page(3)));
    EXPECT_EQ(m_dlg.TitleText(), "192.168.1.100--命令");

    Select(1);
    EXPECT_TRUE(ui::testing::IsVisible(*page));
    EXPECT_FALSE(ui::testing::IsVisible(*Page(3)));
    // Comparing the control pointer lists proves the page's widgets were reused, not rebuilt, on
    // the second selection.
    EXPECT_EQ(ui::qt::Controls(*page), controls) << "the window was made again";
    EXPECT_EQ(page->ItemText(res::alarmhost_set::IDC_HOST_CODE), "123456");
}

TEST_F(DlgConfigMainTest, SelectingTheShownPageAgainLeavesItWhereItIs) {
    Select(0);
    const ui::Rect placed = ui::testing::WindowRect(*Page(0));
    // The page is moved to (0,0), deselected with a null item, then selected again. It must stay
    // at (0,0), so reselecting does not re-place an already created page.
    Page(0)->SetWindowRect({0, 0, placed.width, placed.height});
    m_dlg.SelectTreeItem(IDC_PAGE_TREE, nullptr);
    Select(0);
    EXPECT_EQ(ui::testing::WindowRect(*Page(0)), (ui::Rect{0, 0, placed.width, placed.height}));
}

TEST_F(DlgConfigMainTest, GroupingItemShowsItsFirstChildsPage) {
    // A null page makes a grouping item. Selecting it must show its first child's page, and the
    // title takes the child's name.
    PageProperty *group = m_dlg.AddPage(nullptr, "分组", nullptr, 3);
    ASSERT_NE(group, nullptr);
    auto *childPage     = new DlgSerial(0, &m_dlg);
    PageProperty *child = m_dlg.AddPage(group, "子页", childPage, 16);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(ui::testing::TreeParent(m_dlg, IDC_PAGE_TREE, child->hItem), group->hItem);
    PageProperty *empty = m_dlg.AddPage(nullptr, "空", nullptr, 16);

    m_dlg.SelectTreeItem(IDC_PAGE_TREE, group->hItem);
    EXPECT_EQ(m_dlg.CurrentPage(), childPage);
    EXPECT_EQ(m_dlg.TitleText(), "192.168.1.100--子页");

    // A grouping item without children changes nothing.
    m_dlg.SelectTreeItem(IDC_PAGE_TREE, empty->hItem);
    EXPECT_EQ(m_dlg.CurrentPage(), childPage);
    EXPECT_TRUE(ui::testing::IsVisible(*childPage));
}

TEST_F(DlgConfigMainTest, CaptionIsTheAddressAndTheHintLineIsEmptyAndRed) {
    EXPECT_EQ(m_dlg.Caption(), "192.168.1.100");
    EXPECT_EQ(m_dlg.ItemText(res::config_main::IDC_HINT), "");
    EXPECT_EQ(ui::qt::Item<QLabel>(m_dlg, res::config_main::IDC_HINT)->palette().color(QPalette::WindowText),
              QColor(255, 0, 0));
}

TEST_F(DlgConfigMainTest, LayoutFollowsTheClientRectangle) {
    const ui::Rect client = m_dlg.ClientRect();
    const int r = client.width, b = client.height;
    // Worked example from the 828x522 window of the last test: width 828-157=671 and height
    // 522-60=462, matching the page rectangle checked there.
    EXPECT_EQ(m_dlg.PageRect(), (ui::Rect{150, 30, r - 157, b - 60}));
    EXPECT_EQ(m_dlg.TitleRect(), (ui::Rect{150, 7, r - 157, 20}));
    EXPECT_EQ(ui::testing::ItemRect(m_dlg, IDC_PAGE_TREE), (ui::Rect{7, 7, 140, b - 14}));
    EXPECT_EQ(ui::testing::ItemRect(m_dlg, res::config_main::IDC_HINT), (ui::Rect{150, b - 27, r - 157 - 77, 20}));
    // The OK button is 70x23, sitting 7 px from the right edge (r-77 = r-70-7). The hint line's
    // width ends 77 px earlier so it stops before the button.
    EXPECT_EQ(ui::testing::ItemRect(m_dlg, ui::kIdOk), (ui::Rect{r - 77, b - 30, 70, 23}));
    EXPECT_EQ(m_dlg.TreeItemHeight(IDC_PAGE_TREE), Tree()->visualItemRect(Tree()->topLevelItem(0)).height());
}

TEST_F(DlgConfigMainTest, TitleStripRunsFromOnePaletteColourToTheOther) {
    const QImage shot = Window()->grab().toImage();
    const QRect title = ToQRect(m_dlg.TitleRect());
    // Allows up to 8 per channel, so rounding in the rendered gradient does not fail the
    // comparison.
    auto near         = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 &&
               std::abs(a.blue() - b.blue()) <= 8;
    };
    // The text sits in the middle rows; the top row is gradient only.
    const QPalette palette = Window()->palette();
    const QColor left      = shot.pixelColor(title.left(), title.top());
    const QColor right     = shot.pixelColor(title.right(), title.top());
    EXPECT_TRUE(near(left, palette.color(QPalette::Dark))) << left.name().toStdString();
    EXPECT_TRUE(near(right, palette.color(QPalette::Window))) << right.name().toStdString();
    // If the two palette colours were equal, the end-colour checks above would pass without any
    // gradient.
    EXPECT_NE(palette.color(QPalette::Dark), palette.color(QPalette::Window));
}

TEST_F(DlgConfigMainTest, EmptyAddressGivesEmptyCaptionAndDashesInTheTitle) {
    // A separate dialog with an empty address. Its Create result is not checked; only the caption
    // and title texts are.
    DlgConfigMain dialog(0, "", 1, nullptr);
    dialog.Create();
    EXPECT_EQ(dialog.Caption(), "");
    EXPECT_EQ(dialog.TitleText(), "--");
}

TEST_F(DlgConfigMainTest, EveryPageFitsThePageAreaOfADialogOfTheTemplatesSize) {
    // 552 x 321 dialog units at 6 x 13 px: 828 x 522, of which the page area
    // takes 671 x 462. Taller base units push the pages' last rows out.
    EXPECT_EQ(Window()->size(), QSize(828, 522));
    // Dialog units convert as x*6/4 and y*13/8: 552*6/4=828 and 321*13/8=521.625, rounded to 522.
    EXPECT_EQ(m_dlg.PageRect(), (ui::Rect{150, 30, 671, 462}));
    const QRect area = ToQRect(m_dlg.PageRect());
    for (int row = 0; row < 5; ++row) {
        Select(row);
        // Control geometry is relative to the page widget, so it is shifted by the page's position
        // before testing containment in the page area.
        const QPoint origin = ui::qt::Widget(*Page(row))->pos();
        for (QWidget *control : ui::qt::Controls(*Page(row))) {
            EXPECT_TRUE(area.contains(control->geometry().translated(origin)))
                << row << " control " << ui::ControlId(control);
        }
    }
}

} // namespace
