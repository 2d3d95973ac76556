/*
 * Checks that ui::TreeView's SetItemHeight applies to every row: the second row starting at the
 * new height shows the first row took it as well.
 */
#include <gtest/gtest.h>

#include "ui/qt/tree_view.h"

namespace {

TEST(TreeViewTest, ItemHeightCanBeRaisedForEveryRow) {
    ui::TreeView tree;
    tree.resize(200, 300);
    for (const char *text : {"串口", "报警"}) new QTreeWidgetItem(&tree, QStringList{QString::fromUtf8(text)});
    tree.show();
    const int natural = tree.ItemHeight();
    EXPECT_GE(natural, tree.fontMetrics().height());
    tree.SetItemHeight(natural + 7);
    EXPECT_EQ(tree.ItemHeight(), natural + 7);
    EXPECT_EQ(tree.visualItemRect(tree.topLevelItem(0)).height(), natural + 7);
    EXPECT_EQ(tree.visualItemRect(tree.topLevelItem(1)).top(), natural + 7);
}

} // namespace
