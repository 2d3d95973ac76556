// The configuration dialog: a tree of pages on the left, the selected page
// on the right, a title strip above it naming the module and the page.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "resources/dialogs/config_main_ids.h"
#include "ui/dialog.h"
#include "zalAlarmHost.h"

class DlgPageBase;

// One tree item and the page it shows.
struct PageProperty {
    std::string strName;          // item text and page name in the title strip
    DlgPageBase *pDlg  = nullptr; // owned by the main dialog; null: show the first child's page
    ui::TreeItem hItem = nullptr;
    int nImage         = 0; // normal and selected image
};

class DlgConfigMain : public ui::Dialog {
    using enum res::config_main::Id;

public:
    DlgConfigMain(DeviceHandle device, std::string address, int languageSelector, ui::Dialog *parent);
    ~DlgConfigMain() override;

    // A tree item under `parent` (or at the root) showing `page`, which the
    // dialog then owns; null when no record could be allocated.
    PageProperty *AddPage(PageProperty *parent, const std::string &name, DlgPageBase *page, int image);

    std::string TitleText() const;
    ui::Rect TitleRect() const { return m_rcTitle; }
    ui::Rect PageRect() const { return m_rcPage; }
    DlgPageBase *CurrentPage() const { return m_pCurPage; }
    const std::vector<std::unique_ptr<PageProperty>> &Pages() const { return m_pages; }
    // Whether the tree got its images.
    bool HasImageList() const { return m_bImageList; }

protected:
    bool OnInitDialog() override;

private:
    void CreatePages();
    void LayoutControls();
    void OnSelChangedTree();
    void ShowTitle();

    bool m_bImageList = false;
    DeviceHandle m_hDevice;
    int m_nLangType;
    ui::Rect m_rcPage;
    ui::Rect m_rcTitle;
    std::string m_strIp;
    std::string m_strCurPage;
    DlgPageBase *m_pCurPage = nullptr;
    std::vector<std::unique_ptr<PageProperty>> m_pages;
};
