/*
 * Builds the main configuration window: on initialisation it loads and applies the language table,
 * sets up the page tree, places the controls and adds one tree item per settings page. Each item's
 * data holds the address of its PageProperty record, which the selection handler reads back to
 * find the page to show in the page rectangle. Records are owned by m_pages; pages are raw
 * pointers the destructor deletes.
 */
#include "config/main/dlgconfigmain.h"

#include <new>

#include "config/command/dlgalarmhostcmd.h"
#include "config/network/dlgalarmhostnet.h"
#include "config/alarmhost/dlgalarmhostset.h"
#include "config/state/dlgalarmhoststate.h"
#include "config/serial/dlgserial.h"
#include "config/main/qmrconfigapp.h"
#include "resources/dialog_templates.h"
#include "resources/resource_ids.h"

namespace {

constexpr int kPageImage                = 16;
constexpr int kImageSize                = 16;
constexpr std::uint32_t kImageKeyColour = 0xFF00FF; // magenta
constexpr std::uint32_t kHintColour     = 0xFF0000; // red

// Allocation failure yields null; the selection handler then treats the item as a grouping item
// and, having no child, shows nothing for it.
template <class Page> DlgPageBase *NewPage(DeviceHandle device, ui::Dialog *parent) {
    try {
        return new Page(device, parent);
    } catch (const std::bad_alloc &) {
        return nullptr; // the item is still added, without a page
    }
}

} // namespace

DlgConfigMain::DlgConfigMain(DeviceHandle device, std::string address, int languageSelector, ui::Dialog *parent)
    : ui::Dialog(res::DialogTemplate(res::IDD_CONFIG_MAIN), parent), m_hDevice(device), m_nLangType(languageSelector),
      m_strIp(std::move(address)) {}

DlgConfigMain::~DlgConfigMain() {
    for (const std::unique_ptr<PageProperty> &record : m_pages) {
        if (record == nullptr) continue;
        // Pages are plain pointers, so each is deleted here before the records that hold them are
        // cleared.
        delete record->pDlg;
        record->pDlg = nullptr;
    }
    m_pages.clear();
}

bool DlgConfigMain::OnInitDialog() {
    CMutiLanguage &language = TheApp().m_language;
    // The load result is not checked; the dialog is translated from whatever table the load left.
    language.LoadLanguage(m_nLangType);
    language.ApplyToDialog(this, "DlgConfigMain");

    // The tree's images live as long as its window.
    m_bImageList = SetTreeImages(IDC_PAGE_TREE, res::IDB_TREE_IMAGES, kImageSize, kImageKeyColour) > 0;
    SetTreeItemHeight(IDC_PAGE_TREE, TreeItemHeight(IDC_PAGE_TREE) + 7);
    On(IDC_PAGE_TREE, ui::Event::SelectionChanged, [this] { OnSelChangedTree(); });

    LayoutControls();

    // Set after translation, so the caption always shows the address whatever the language table
    // holds.
    SetCaption(m_strIp);
    // Whatever writes the hint line later writes it in red.
    SetItemText(IDC_HINT, "");
    SetItemTextColour(IDC_HINT, kHintColour);

    CreatePages();
    // Until a page is selected the title reads the address followed by two dashes.
    ShowTitle();
    return true;
}

void DlgConfigMain::LayoutControls() {
    const ui::Rect client = ClientRect();
    const int l = client.x, t = client.y;
    const int r = client.Right(), b = client.Bottom();
    // With a client rectangle at 0,0 of 600 by 400, the page area is 150,30 of 443 by 340 and the
    // OK button sits at 523,370.
    m_rcPage  = ui::Rect{l + 150, t + 30, (r - 7) - (l + 150), (b - 30) - (t + 30)};
    m_rcTitle = ui::Rect{l + 150, t + 7, (r - 7) - (l + 150), 20};
    SetItemRect(IDC_PAGE_TREE, {l + 7, t + 7, 140, (b - t) - 14});
    SetItemRect(IDC_HINT, {l + 150, b - 27, m_rcPage.width - 77, 20});
    SetItemRect(ui::kIdOk, {r - 77, b - 30, 70, 23});
}

void DlgConfigMain::CreatePages() {
    struct Row {
        const char *name;
        DlgPageBase *(*make)(DeviceHandle, ui::Dialog *);
    };
    static constexpr Row kRows[] = {
        {"串口", NewPage<DlgSerial>},
        {"报警", NewPage<DlgAlarmhostSet>},
        {"网络", NewPage<DlgAlarmHostNet>},
        {"命令", NewPage<DlgAlarmHostCmd>},
        {"报警主机状态", NewPage<DlgAlarmHostState>},
    };
    for (const Row &row : kRows) AddPage(nullptr, row.name, row.make(m_hDevice, this), kPageImage);
    SelectTreeItem(IDC_PAGE_TREE, nullptr);
}

PageProperty *DlgConfigMain::AddPage(PageProperty *parent, const std::string &name, DlgPageBase *page, int image) {
    std::unique_ptr<PageProperty> record(new (std::nothrow) PageProperty);
    if (record == nullptr) {
        // The page is deleted on failure too, so ownership passes to the dialog on every call.
        delete page;
        return nullptr;
    }
    record->strName = name;
    record->pDlg    = page;
    record->nImage  = image;
    // The record's heap address is stored as item data; it stays valid as m_pages grows because
    // the vector moves only the owning pointers.
    record->hItem   = InsertTreeItem(IDC_PAGE_TREE, parent != nullptr ? parent->hItem : nullptr, name,
                                   m_bImageList ? image : -1, reinterpret_cast<std::uintptr_t>(record.get()));
    m_pages.push_back(std::move(record));
    return m_pages.back().get();
}

void DlgConfigMain::OnSelChangedTree() {
    const ui::TreeItem item = SelectedTreeItem(IDC_PAGE_TREE);
    if (item == nullptr) return;
    const auto *record = reinterpret_cast<const PageProperty *>(TreeItemData(IDC_PAGE_TREE, item));
    if (record == nullptr) return;
    DlgPageBase *page = record->pDlg;
    m_strCurPage      = record->strName;
    if (page == nullptr) {
        // A grouping item shows its first child's page.
        const ui::TreeItem child = TreeChild(IDC_PAGE_TREE, item);
        const auto *childRecord =
            child != nullptr ? reinterpret_cast<const PageProperty *>(TreeItemData(IDC_PAGE_TREE, child)) : nullptr;
        // A grouping item whose first child has no page leaves the current page shown.
        if (childRecord == nullptr || childRecord->pDlg == nullptr) return;
        page         = childRecord->pDlg;
        m_strCurPage = childRecord->strName;
    }
    // Reselecting the page already shown does nothing.
    if (page == m_pCurPage) return;
    if (m_pCurPage != nullptr) m_pCurPage->Show(false);
    page->CreatePage();
    page->SetWindowRect(m_rcPage);
    page->Show(true);
    m_pCurPage = page;
    ShowTitle();
}

std::string DlgConfigMain::TitleText() const { return m_strIp + "--" + m_strCurPage; }

void DlgConfigMain::ShowTitle() { SetGradientStrip(m_rcTitle, TitleText()); }
