/*
 * Builds a real report-style list with the dialog builder inside a shown parent, using a fixed
 * font, and fills two rows across two 80-pixel columns. It checks that CutCellText returns a
 * cell's full text only when its column is too narrow to show it, and empty text otherwise. It
 * also checks that a tooltip help event over a cut cell displays that same text. The parent must
 * be exposed before the checks, so that visualRect and text measurement use real geometry.
 */
#include <gtest/gtest.h>

#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>

#include "qt_printers.h"
#include "ui/qt/cell_tooltips.h"
#include "ui/qt/dialog_builder.h"
#include "ui/qt/dialog_units.h"

namespace {

const QString kReport = QStringLiteral("总数(4) 通道(1): 0x101, 质4, 盘0, 组0, 辨2, 码1024");

class CellToolTipTest : public testing::Test {
protected:
    void SetUp() override {
        m_parent.setFont(ui::DialogFont("宋体", 9));
        m_parent.resize(400, 200);
        // One control with id 1006, laid out at 0,0 with a size of 250×120 dialog units and
        // converted through DialogUnits(6, 12). qobject_cast yields null if the control is not a
        // QTreeWidget.
        const std::vector<ui::ControlTemplate> rows{{1006, ui::ControlKind::ListViewReport, "", 0, 0, 250, 120}};
        m_list = qobject_cast<QTreeWidget *>(ui::BuildControls(&m_parent, rows, ui::DialogUnits(6, 12)).at(0));
        m_list->setColumnCount(2);
        m_list->setColumnWidth(0, 80);
        m_list->setColumnWidth(1, 80);
        m_list->addTopLevelItem(new QTreeWidgetItem(QStringList{kReport, QStringLiteral("布防事件")}));
        m_list->addTopLevelItem(new QTreeWidgetItem(QStringList{QString(), QStringLiteral("127.0.0.1")}));
        m_parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_parent));
    }

    QModelIndex Cell(int row, int column) const { return m_list->model()->index(row, column); }

    // What hovering over the cell shows.
    QString Hover(int row, int column) {
        // Sends a synthetic tooltip event at the cell's centre, in viewport coordinates with the
        // matching global position. It reports the tooltip text only if the tooltip actually
        // became visible.
        const QPoint at = m_list->visualRect(Cell(row, column)).center();
        QHelpEvent event(QEvent::ToolTip, at, m_list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(m_list->viewport(), &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }

    QWidget m_parent;
    QTreeWidget *m_list = nullptr;
};

// Only the report cell in row 0, column 0 is cut at 80 pixels. Empty and fitting cells yield an
// empty string.
TEST_F(CellToolTipTest, ACutCellShowsItsWholeTextAndAWholeOneNothing) {
    struct Case {
        int row, column;
        QString tip;
    };
    const Case cases[] = {
        {0, 0, kReport},   // 80 px cannot hold the report
        {0, 1, QString()}, // four characters fit
        {1, 0, QString()}, // nothing to show
        {1, 1, QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ui::CutCellText(*m_list, Cell(c.row, c.column)), c.tip) << c.row << "," << c.column;
    EXPECT_EQ(Hover(0, 0), kReport);
}

// At 400 pixels the report fits, so the same cell no longer counts as cut.
TEST_F(CellToolTipTest, WideningTheColumnEndsTheTooltip) {
    m_list->setColumnWidth(0, 400);
    EXPECT_EQ(ui::CutCellText(*m_list, Cell(0, 0)), QString());
}

} // namespace
