// The configuration dialog: a tree of pages on the left, the selected page
// on the right, a title strip above it naming the module and the page.
#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <vector>

#include "ui/qt/dialog.h"
#include "ui/qt/image_list.h"
#include "zalAlarmHost.h"

class DlgPageBase;
class QLabel;
class QTreeWidgetItem;
namespace ui {
class TreeView;
}

// One tree item and the page it shows.
struct PageProperty {
    QString strName;                 // item text and page name in the title strip
    DlgPageBase* pDlg = nullptr;     // owned by the main dialog; null: show the first child's page
    QTreeWidgetItem* hItem = nullptr;
    int nImage = 0;                  // normal and selected image
};

class DlgConfigMain : public ui::Dialog {
    Q_OBJECT
public:
    DlgConfigMain(DeviceHandle device, const QString& address, int languageSelector, QWidget* parent);
    ~DlgConfigMain() override;

    // A tree item under `parent` (or at the root) showing `page`, which the
    // dialog then owns; null when no record could be allocated.
    PageProperty* AddPage(PageProperty* parent, const QString& name, DlgPageBase* page, int image);

    QString TitleText() const;
    QRect TitleRect() const { return m_rcTitle; }
    QRect PageRect() const { return m_rcPage; }
    DlgPageBase* CurrentPage() const { return m_pCurPage; }
    const std::vector<std::unique_ptr<PageProperty>>& Pages() const { return m_pages; }
    const ui::ImageList* ImageList() const { return m_imageList ? &*m_imageList : nullptr; }
    ui::TreeView* Tree() const { return m_tree; }
    QLabel* Hint() const { return m_hint; }

protected:
    bool OnInitDialog() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void CreatePages();
    void LayoutControls();
    void OnSelChangedTree();

    std::optional<ui::ImageList> m_imageList;
    bool m_bImageList = false;
    DeviceHandle m_hDevice;
    int m_nLangType;
    ui::TreeView* m_tree = nullptr;
    QLabel* m_hint = nullptr;
    QRect m_rcPage;
    QRect m_rcTitle;
    QString m_strIp;
    QString m_strCurPage;
    DlgPageBase* m_pCurPage = nullptr;
    std::vector<std::unique_ptr<PageProperty>> m_pages;
};
