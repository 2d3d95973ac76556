/*
 * Builds the configuration window. After the language is applied and the image list made,
 * LayoutControls places the tree, hint and OK button and fixes the page and title rectangles, and
 * CreatePages adds one root tree item per page. AddPage ties each tree item to a heap PageProperty
 * through the item's UserRole data; m_pages owns the records, and the destructor deletes their
 * pages. Selecting an item hides the page shown, creates the selected one, places it in m_rcPage
 * and repaints, so paintEvent draws the title strip with the new page name.
 */
#include "config/dlgconfigmain.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>

#include <new>

#include "config/dlgalarmhostcmd.h"
#include "config/dlgalarmhostnet.h"
#include "config/dlgalarmhostset.h"
#include "config/dlgalarmhoststate.h"
#include "config/dlgserial.h"
#include "config/qmrconfigapp.h"
#include "resources/bitmaps.h"
#include "resources/dialog_templates.h"
#include "resources/resource_ids.h"
#include "ui/qt/tree_view.h"

namespace {

// Image index given to every page item.
constexpr int kPageImage = 16;
// Magenta, passed to the image list as its key colour.
constexpr QRgb kImageKeyColour = qRgb(255, 0, 255);

template <class Page>
DlgPageBase* NewPage(DeviceHandle device, QWidget* parent)
{
    try {
        return new Page(device, parent);
    } catch (const std::bad_alloc&) {
        return nullptr; // the item is still added, without a page
    }
}

PageProperty* RecordOf(const QTreeWidgetItem* item)
{
    // Returns the pointer AddPage stored as an integer; an item without that data gives 0, and so
    // null.
    return reinterpret_cast<PageProperty*>(item->data(0, Qt::UserRole).value<quintptr>());
}

} // namespace

DlgConfigMain::DlgConfigMain(DeviceHandle device, const QString& address, int languageSelector, QWidget* parent)
    : ui::Dialog(res::DialogTemplate(res::IDD_CONFIG_MAIN), parent),
      m_hDevice(device),
      m_nLangType(languageSelector),
      m_strIp(address)
{
}

DlgConfigMain::~DlgConfigMain()
{
    // Pages are deleted before their records go; deleting a Qt object takes it out of its parent's
    // children, so the dialog's own child cleanup does not delete it again.
    for (const std::unique_ptr<PageProperty>& record : m_pages) {
        if (record == nullptr)
            continue;
        delete record->pDlg;
        record->pDlg = nullptr;
    }
    m_pages.clear();
}

bool DlgConfigMain::OnInitDialog()
{
    m_tree = Item<ui::TreeView>(res::IDC_PAGE_TREE);
    m_hint = Item<QLabel>(res::IDC_HINT);

    CMutiLanguage& language = TheApp().m_language;
    language.LoadLanguage(m_nLangType);
    language.ApplyToDialog(this, "DlgConfigMain");

    // The image list is made only once, and it counts as usable only when it holds at least one
    // image.
    if (!m_bImageList) {
        m_imageList.emplace(res::Bitmap(res::IDB_TREE_IMAGES), 16, kImageKeyColour);
        m_bImageList = m_imageList->Count() > 0;
    }
    m_tree->SetItemHeight(m_tree->ItemHeight() + 7);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &DlgConfigMain::OnSelChangedTree);

    LayoutControls();

    setWindowTitle(m_strIp);
    // Whatever writes the hint line later writes it in red.
    m_hint->setText(QString());
    QPalette hintPalette = m_hint->palette();
    hintPalette.setColor(QPalette::WindowText, QColor(255, 0, 0));
    m_hint->setPalette(hintPalette);

    CreatePages();
    return true;
}

void DlgConfigMain::LayoutControls()
{
    // Margins are fixed: the tree is 140 wide at 7 from the left, and pages start at x 150. With a
    // 600 by 400 client, the page is at (150,30) sized 443 by 340, the title at (150,7) sized 443
    // by 20, the hint at (150,373) 366 wide, and OK at (523,370).
    const QRect client = rect();
    const int l = client.left(), t = client.top();
    const int r = l + client.width(), b = t + client.height();
    m_rcPage = QRect(l + 150, t + 30, (r - 7) - (l + 150), (b - 30) - (t + 30));
    m_rcTitle = QRect(l + 150, t + 7, (r - 7) - (l + 150), 20);
    m_tree->setGeometry(l + 7, t + 7, 140, (b - t) - 14);
    m_hint->setGeometry(l + 150, b - 27, m_rcPage.width() - 77, 20);
    if (QWidget* ok = Control(ui::IDOK))
        ok->setGeometry(r - 77, b - 30, 70, 23);
}

void DlgConfigMain::CreatePages()
{
    struct Row {
        const char* name;
        DlgPageBase* (*make)(DeviceHandle, QWidget*);
    };
    static constexpr Row kRows[] = {
        {"串口", NewPage<DlgSerial>},
        {"报警", NewPage<DlgAlarmhostSet>},
        {"网络", NewPage<DlgAlarmHostNet>},
        {"命令", NewPage<DlgAlarmHostCmd>},
        {"报警主机状态", NewPage<DlgAlarmHostState>},
    };
    for (const Row& row : kRows)
        AddPage(nullptr, QString::fromUtf8(row.name), row.make(m_hDevice, this), kPageImage);
    // No item starts selected, so no page shows until the user picks one.
    m_tree->setCurrentItem(nullptr);
    m_tree->clearSelection();
}

PageProperty* DlgConfigMain::AddPage(PageProperty* parent, const QString& name, DlgPageBase* page, int image)
{
    // The record is allocated without throwing; if that fails, the page is deleted because the
    // caller has handed over its ownership.
    std::unique_ptr<PageProperty> record(new (std::nothrow) PageProperty);
    if (record == nullptr) {
        delete page;
        return nullptr;
    }
    record->strName = name;
    record->pDlg = page;
    record->nImage = image;
    auto* item = parent != nullptr ? new QTreeWidgetItem(parent->hItem) : new QTreeWidgetItem(m_tree);
    item->setText(0, name);
    // An icon is set only for an index inside the image list.
    if (m_bImageList && image >= 0 && image < m_imageList->Count())
        item->setIcon(0, m_imageList->Icon(image));
    // The record's address is stored before the move into m_pages; moving the unique_ptr keeps
    // that address, so RecordOf stays valid while the record lives.
    item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(record.get())));
    record->hItem = item;
    m_pages.push_back(std::move(record));
    return m_pages.back().get();
}

void DlgConfigMain::OnSelChangedTree()
{
    const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
    if (selected.isEmpty())
        return;
    QTreeWidgetItem* item = selected.first();
    const PageProperty* record = RecordOf(item);
    if (record == nullptr)
        return;
    DlgPageBase* page = record->pDlg;
    m_strCurPage = record->strName;
    if (page == nullptr) {
        // A grouping item shows its first child's page.
        const QTreeWidgetItem* child = item->child(0);
        const PageProperty* childRecord = child != nullptr ? RecordOf(child) : nullptr;
        if (childRecord == nullptr || childRecord->pDlg == nullptr)
            return;
        page = childRecord->pDlg;
        m_strCurPage = childRecord->strName;
    }
    // Reselecting the page already shown does nothing more.
    if (page == m_pCurPage)
        return;
    if (m_pCurPage != nullptr)
        m_pCurPage->hide();
    // The page is created before it is placed and shown.
    page->CreatePage();
    page->setGeometry(m_rcPage);
    page->show();
    m_pCurPage = page;
    // Repaints the title strip with m_strCurPage.
    update();
}

QString DlgConfigMain::TitleText() const
{
    // For example, address text "A" and page "串口" give "A--串口".
    return m_strIp + QStringLiteral("--") + m_strCurPage;
}

void DlgConfigMain::paintEvent(QPaintEvent* event)
{
    ui::Dialog::paintEvent(event);
    QPainter painter(this);
    // A horizontal gradient runs from the palette's dark colour at the left to its window colour
    // at the right; the text goes on top, indented 2 pixels.
    QLinearGradient gradient(m_rcTitle.topLeft(), m_rcTitle.topRight());
    gradient.setColorAt(0.0, palette().color(QPalette::Dark));
    gradient.setColorAt(1.0, palette().color(QPalette::Window));
    painter.fillRect(m_rcTitle, gradient);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(m_rcTitle.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     TitleText());
}
