// The tree control: a header-less tree whose rows can be made taller, as
// the configuration dialog's page tree wants.
#pragma once

#include <QTreeWidget>

namespace ui {

class TreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TreeView(QWidget *parent = nullptr);

    // Height of every row in pixels.
    int ItemHeight() const;
    void SetItemHeight(int height);

private:
    int NaturalItemHeight() const;

    int m_itemHeight = 0; // 0: the style's own height
};

} // namespace ui
