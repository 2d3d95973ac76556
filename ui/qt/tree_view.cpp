/*
 * Gives a header-less QTreeWidget one row height for every row. The delegate asks the view for
 * ItemHeight, which is the height set through SetItemHeight or, while that is 0 or less, the
 * height the style gives a sample item with text and a 16-pixel icon.
 */
#include "ui/qt/tree_view.h"

#include <QHeaderView>
#include <QStyledItemDelegate>

namespace ui {
namespace {

class FixedHeightDelegate : public QStyledItemDelegate {
public:
    FixedHeightDelegate(const TreeView &tree, QObject *parent) : QStyledItemDelegate(parent), m_tree(tree) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(m_tree.ItemHeight());
        return size;
    }

private:
    const TreeView &m_tree;
};

} // namespace

TreeView::TreeView(QWidget *parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    // Uniform heights let the view measure a single row and apply it to every row, which matches
    // the delegate's single answer.
    setUniformRowHeights(true);
    setIconSize(QSize(16, 16));
    // The view parents the delegate, so the delegate goes with the view.
    setItemDelegate(new FixedHeightDelegate(*this, this));
}

int TreeView::ItemHeight() const { return m_itemHeight > 0 ? m_itemHeight : NaturalItemHeight(); }

void TreeView::SetItemHeight(int height) {
    m_itemHeight = height;
    // Without a new layout, rows already shown would keep their old height until something else
    // relaid them.
    doItemsLayout();
}

int TreeView::NaturalItemHeight() const {
    // What an item with text and icon measures in this style, items or not.
    QStyleOptionViewItem option;
    option.initFrom(this);
    option.font           = font();
    option.fontMetrics    = fontMetrics();
    option.features       = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
    // A sample with a tall letter and a descender, so the measured height fits any line of text.
    option.text           = QStringLiteral("Xg");
    option.decorationSize = iconSize();
    return style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height();
}

} // namespace ui
