// ui::Dialog on Qt widgets.
#include "ui/dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTimer>

#include "resources/bitmaps.h"
#include "resources/icons.h"
#include "ui/qt/classic_style.h"
#include "ui/qt/control_identity.h"
#include "ui/qt/dialog_builder.h"
#include "ui/qt/dialog_native.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/ipv4_address_edit.h"
#include "ui/qt/list_view.h"
#include "ui/qt/placement.h"
#include "ui/qt/tree_view.h"
#include "ui/qt/typing_limit.h"

namespace ui {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }
QRect ToQRect(const Rect& r) { return QRect(r.x, r.y, r.width, r.height); }
Rect FromQRect(const QRect& r) { return Rect{r.x(), r.y(), r.width(), r.height()}; }

QFont FontFor(const DialogTemplate& dialogTemplate)
{
    return DialogFont(dialogTemplate.fontFace, dialogTemplate.pointSize);
}

constexpr int kDataRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;

QTreeWidgetItem* ItemOf(TreeItem item) { return reinterpret_cast<QTreeWidgetItem*>(item); }
TreeItem HandleOf(QTreeWidgetItem* item) { return reinterpret_cast<TreeItem>(item); }

QColor ColourOf(std::uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

QStringList HeaderTitles(const QTreeWidget& list)
{
    QStringList titles;
    for (int i = 0; i < list.columnCount(); ++i)
        titles << list.headerItem()->text(i);
    return titles;
}

} // namespace

// ---- Native

Dialog::Native::Native(Dialog& owner_, const DialogTemplate& dialogTemplate, Dialog* parent)
    : owner(owner_), units(DialogUnits::FromFont(FontFor(dialogTemplate)))
{
    widget = new qt::DialogWidget(*this, parent != nullptr ? qt::Widget(*parent) : nullptr);
    postTarget = widget;
    widget->setFont(FontFor(dialogTemplate));
    widget->setStyle(ClassicStyle());
    if (dialogTemplate.style == DialogStyle::Child) {
        widget->setWindowFlags(Qt::Widget); // QDialog turns a plain widget flag into a window
        widget->hide();
    } else {
        widget->setWindowTitle(Q(dialogTemplate.caption));
    }
}

Dialog::Native::~Native()
{
    // A parent dialog that went first has taken the window with it.
    delete widget.data();
}

QWidget* Dialog::Native::Control(int id) const
{
    for (QWidget* control : controls) {
        if (ControlId(control) == id)
            return control;
    }
    return nullptr;
}

void Dialog::Native::BuildControls()
{
    controls = ui::BuildControls(widget, owner.Template().controls, units);
    for (QWidget* control : controls) {
        auto* button = qobject_cast<QAbstractButton*>(control);
        if (button && ControlId(control) == kIdOk)
            QObject::connect(button, &QAbstractButton::clicked, widget, [this] { RunOk(); });
        else if (button && ControlId(control) == kIdCancel)
            QObject::connect(button, &QAbstractButton::clicked, widget, [this] { RunCancel(); });
    }
}

void Dialog::Native::DestroyControls()
{
    handlers.clear();
    for (QWidget* control : controls)
        delete control;
    controls.clear();
    for (auto& [id, timer] : timers) {
        timer->stop();
        timer->deleteLater();
    }
    timers.clear();
    messages.clear();
    treeImages.clear();
    created = false;
}

void Dialog::Native::RunOk() { owner.OnOK(); }

void Dialog::Native::RunCancel() { owner.OnCancel(); }

void Dialog::Native::Notify(int id, Event event, int item) const
{
    const auto handler = handlers.find({id, event});
    if (handler == handlers.end())
        return;
    // A handler may replace itself; the call runs on a copy.
    const std::function<void(int)> run = handler->second;
    run(item);
}

void Dialog::Native::Deliver(std::uint32_t message) const
{
    const auto handler = messages.find(message);
    if (handler == messages.end())
        return;
    const std::function<void()> run = handler->second;
    run();
}

void Dialog::Native::Connect(int id, Event event)
{
    QWidget* control = Control(id);
    if (control == nullptr)
        return;
    QObject* context = widget;
    const auto notify = [this, id, event](int item) { Notify(id, event, item); };
    switch (event) {
    case Event::Clicked:
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            QObject::connect(button, &QAbstractButton::clicked, context, [notify] { notify(-1); });
        break;
    case Event::Changed:
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            QObject::connect(edit, &QLineEdit::textChanged, context, [notify] { notify(-1); });
        else if (auto* text = qobject_cast<QPlainTextEdit*>(control))
            QObject::connect(text, &QPlainTextEdit::textChanged, context, [notify] { notify(-1); });
        break;
    case Event::SelectionChanged:
        if (auto* combo = qobject_cast<QComboBox*>(control))
            QObject::connect(combo, &QComboBox::activated, context, notify);
        else if (auto* tree = qobject_cast<QTreeWidget*>(control))
            QObject::connect(tree, &QTreeWidget::itemSelectionChanged, context, [notify] { notify(-1); });
        break;
    case Event::EditDone:
        if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit() != nullptr)
            QObject::connect(combo->lineEdit(), &QLineEdit::editingFinished, context, [notify] { notify(-1); });
        break;
    case Event::DoubleClicked:
        if (auto* list = qobject_cast<qt::ListView*>(control))
            QObject::connect(list, &qt::ListView::RowDoubleClicked, context, notify);
        break;
    }
}

// ---- Life of the window

Dialog::Dialog(const DialogTemplate& dialogTemplate, Dialog* parent)
    : m_template(dialogTemplate), m_parent(parent), m_native(std::make_unique<Native>(*this, dialogTemplate, parent))
{
}

Dialog::~Dialog() = default;

bool Dialog::Create()
{
    Native& n = *m_native;
    if (n.created)
        return false;
    n.created = true;
    const QSize client(n.units.X(m_template.cx), n.units.Y(m_template.cy));
    if (m_template.style == DialogStyle::Popup) {
        n.widget->setFixedSize(client);
        // Placed before its initialisation runs, so that a message box shown
        // from there opens over the dialog and not where it was made.
        PlaceCentred(n.widget, n.widget->parentWidget());
    } else {
        n.widget->resize(client);
    }
    n.BuildControls();
    OnInitDialog();
    return true;
}

int Dialog::DoModal()
{
    Create();
    const int result = m_native->widget->exec();
    OnDestroy();
    m_native->DestroyControls();
    return result;
}

bool Dialog::IsCreated() const { return m_native->created; }

void Dialog::EndDialog(int result) { m_native->widget->done(result); }

// ---- The dialog's own window

void Dialog::Show(bool visible) { m_native->widget->setVisible(visible); }

bool Dialog::IsVisible() const { return m_native->widget->isVisible(); }

std::string Dialog::Caption() const { return S(m_native->widget->windowTitle()); }

void Dialog::SetCaption(const std::string& caption) { m_native->widget->setWindowTitle(Q(caption)); }

void Dialog::SetIcon(int iconId) { m_native->widget->setWindowIcon(res::Icon(iconId)); }

Rect Dialog::ClientRect() const { return FromQRect(m_native->widget->rect()); }

Rect Dialog::WindowRect() const { return FromQRect(m_native->widget->geometry()); }

void Dialog::SetWindowRect(const Rect& rect) { m_native->widget->setGeometry(ToQRect(rect)); }

Rect Dialog::MapDialogRect(const Rect& dialogUnits) const
{
    return FromQRect(m_native->units.Rect(dialogUnits.x, dialogUnits.y, dialogUnits.width, dialogUnits.height));
}

void Dialog::AddWindowCommand(const std::string& text, std::function<void()> command)
{
    m_native->commands.push_back({Q(text), std::move(command)});
}

void Dialog::SetGradientStrip(const Rect& rect, const std::string& text)
{
    m_native->strip = Native::Strip{rect, Q(text)};
    m_native->widget->update();
}

// ---- Any control

bool Dialog::HasControl(int id) const { return m_native->Control(id) != nullptr; }

std::string Dialog::ItemText(int id) const
{
    QWidget* control = m_native->Control(id);
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return S(combo->currentText());
    return control != nullptr ? S(WindowText(control)) : std::string();
}

void Dialog::SetItemText(int id, const std::string& text)
{
    QWidget* control = m_native->Control(id);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        SetTextWhole(edit, Q(text));
    else if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->isEditable())
        combo->setEditText(Q(text));
    else if (control != nullptr)
        SetWindowText(control, Q(text));
}

void Dialog::EnableItem(int id, bool enabled)
{
    if (QWidget* control = m_native->Control(id))
        control->setEnabled(enabled);
}

bool Dialog::IsItemEnabled(int id) const
{
    const QWidget* control = m_native->Control(id);
    return control != nullptr && control->isEnabled();
}

void Dialog::ShowItem(int id, bool visible)
{
    if (QWidget* control = m_native->Control(id))
        control->setVisible(visible);
}

bool Dialog::IsItemVisible(int id) const
{
    const QWidget* control = m_native->Control(id);
    return control != nullptr && control->isVisible();
}

void Dialog::FocusItem(int id)
{
    if (QWidget* control = m_native->Control(id))
        control->setFocus();
}

bool Dialog::HasFocus(int id) const
{
    const QWidget* control = m_native->Control(id);
    return control != nullptr && (control->hasFocus() || control->isAncestorOf(QApplication::focusWidget()));
}

Rect Dialog::ItemRect(int id) const
{
    const QWidget* control = m_native->Control(id);
    return control != nullptr ? FromQRect(control->geometry()) : Rect{};
}

void Dialog::SetItemRect(int id, const Rect& rect)
{
    if (QWidget* control = m_native->Control(id))
        control->setGeometry(ToQRect(rect));
}

void Dialog::SetItemTextColour(int id, std::uint32_t rgb)
{
    QWidget* control = m_native->Control(id);
    if (control == nullptr)
        return;
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, ColourOf(rgb));
    control->setPalette(palette);
}

void Dialog::SetItemIcon(int id, int iconId)
{
    if (auto* label = qobject_cast<QLabel*>(m_native->Control(id)))
        label->setPixmap(res::Icon(iconId).pixmap(32, 32));
}

bool Dialog::IsChecked(int id) const
{
    const auto* box = qobject_cast<const QAbstractButton*>(m_native->Control(id));
    return box != nullptr && box->isChecked();
}

void Dialog::SetCheck(int id, bool checked)
{
    if (auto* box = qobject_cast<QAbstractButton*>(m_native->Control(id)))
        box->setChecked(checked);
}

void Dialog::LimitText(int id, int characters)
{
    LimitTyping(qobject_cast<QLineEdit*>(m_native->Control(id)), characters);
}

void Dialog::SelectAllText(int id)
{
    QWidget* control = m_native->Control(id);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->selectAll();
    else if (auto* text = qobject_cast<QPlainTextEdit*>(control))
        text->selectAll();
}

// ---- Combo boxes

namespace {

QComboBox* Combo(const Dialog::Native& native, int id) { return qobject_cast<QComboBox*>(native.Control(id)); }

} // namespace

void Dialog::ClearListItems(int id)
{
    if (QComboBox* combo = Combo(*m_native, id))
        combo->clear();
}

int Dialog::AddListItem(int id, const std::string& text) { return InsertListItem(id, -1, text); }

int Dialog::InsertListItem(int id, int position, const std::string& text)
{
    QComboBox* combo = Combo(*m_native, id);
    if (combo == nullptr)
        return -1;
    const int at = position < 0 || position > combo->count() ? combo->count() : position;
    combo->insertItem(at, Q(text));
    return at;
}

void Dialog::DeleteListItem(int id, int position)
{
    if (QComboBox* combo = Combo(*m_native, id))
        combo->removeItem(position);
}

int Dialog::ListItemCount(int id) const
{
    const QComboBox* combo = Combo(*m_native, id);
    return combo != nullptr ? combo->count() : 0;
}

std::string Dialog::ListItemText(int id, int position) const
{
    const QComboBox* combo = Combo(*m_native, id);
    return combo != nullptr ? S(combo->itemText(position)) : std::string();
}

void Dialog::SetListItemData(int id, int position, std::intptr_t data)
{
    if (QComboBox* combo = Combo(*m_native, id))
        combo->setItemData(position, QVariant::fromValue(static_cast<qint64>(data)));
}

std::intptr_t Dialog::ListItemData(int id, int position) const
{
    const QComboBox* combo = Combo(*m_native, id);
    return combo != nullptr ? static_cast<std::intptr_t>(combo->itemData(position).toLongLong()) : 0;
}

int Dialog::CurSel(int id) const
{
    const QComboBox* combo = Combo(*m_native, id);
    return combo != nullptr ? combo->currentIndex() : -1;
}

void Dialog::SetCurSel(int id, int position)
{
    if (QComboBox* combo = Combo(*m_native, id))
        combo->setCurrentIndex(position);
}

int Dialog::FindListItem(int id, const std::string& text) const
{
    const QComboBox* combo = Combo(*m_native, id);
    return combo != nullptr ? combo->findText(Q(text), Qt::MatchFixedString | Qt::MatchCaseSensitive) : -1;
}

// ---- Trees

namespace {

TreeView* Tree(const Dialog::Native& native, int id) { return qobject_cast<TreeView*>(native.Control(id)); }

} // namespace

int Dialog::SetTreeImages(int id, int bitmapId, int size, std::uint32_t keyRgb)
{
    if (Tree(*m_native, id) == nullptr)
        return 0;
    const ImageList& images =
        m_native->treeImages.insert_or_assign(id, ImageList(res::Bitmap(bitmapId), size, 0xFF000000u | keyRgb))
            .first->second;
    return images.Count();
}

TreeItem Dialog::InsertTreeItem(int id, TreeItem parent, const std::string& text, int image, std::uintptr_t data)
{
    TreeView* tree = Tree(*m_native, id);
    if (tree == nullptr)
        return nullptr;
    auto* item = parent != nullptr ? new QTreeWidgetItem(ItemOf(parent)) : new QTreeWidgetItem(tree);
    item->setText(0, Q(text));
    item->setData(0, kDataRole, QVariant::fromValue(static_cast<quint64>(data)));
    item->setData(0, kImageRole, image);
    const auto images = m_native->treeImages.find(id);
    if (images != m_native->treeImages.end() && image >= 0 && image < images->second.Count())
        item->setIcon(0, images->second.Icon(image));
    return HandleOf(item);
}

std::string Dialog::TreeItemText(int, TreeItem item) const
{
    return item != nullptr ? S(ItemOf(item)->text(0)) : std::string();
}

int Dialog::TreeItemImage(int, TreeItem item) const
{
    return item != nullptr ? ItemOf(item)->data(0, kImageRole).toInt() : -1;
}

std::uintptr_t Dialog::TreeItemData(int, TreeItem item) const
{
    return item != nullptr ? static_cast<std::uintptr_t>(ItemOf(item)->data(0, kDataRole).toULongLong()) : 0;
}

TreeItem Dialog::TreeParent(int, TreeItem item) const
{
    return item != nullptr ? HandleOf(ItemOf(item)->parent()) : nullptr;
}

TreeItem Dialog::TreeChild(int id, TreeItem item) const
{
    if (item != nullptr)
        return HandleOf(ItemOf(item)->child(0));
    const TreeView* tree = Tree(*m_native, id);
    return tree != nullptr ? HandleOf(tree->topLevelItem(0)) : nullptr;
}

TreeItem Dialog::TreeNextSibling(int id, TreeItem item) const
{
    if (item == nullptr)
        return nullptr;
    QTreeWidgetItem* q = ItemOf(item);
    if (QTreeWidgetItem* parent = q->parent())
        return HandleOf(parent->child(parent->indexOfChild(q) + 1));
    const TreeView* tree = Tree(*m_native, id);
    return tree != nullptr ? HandleOf(tree->topLevelItem(tree->indexOfTopLevelItem(q) + 1)) : nullptr;
}

TreeItem Dialog::SelectedTreeItem(int id) const
{
    const TreeView* tree = Tree(*m_native, id);
    if (tree == nullptr)
        return nullptr;
    const QList<QTreeWidgetItem*> selected = tree->selectedItems();
    return selected.isEmpty() ? nullptr : HandleOf(selected.first());
}

void Dialog::SelectTreeItem(int id, TreeItem item)
{
    TreeView* tree = Tree(*m_native, id);
    if (tree == nullptr)
        return;
    tree->setCurrentItem(ItemOf(item));
    if (item == nullptr)
        tree->clearSelection();
}

int Dialog::TreeItemHeight(int id) const
{
    const TreeView* tree = Tree(*m_native, id);
    return tree != nullptr ? tree->ItemHeight() : 0;
}

void Dialog::SetTreeItemHeight(int id, int pixels)
{
    if (TreeView* tree = Tree(*m_native, id))
        tree->SetItemHeight(pixels);
}

// ---- List views

namespace {

qt::ListView* List(const Dialog::Native& native, int id) { return qobject_cast<qt::ListView*>(native.Control(id)); }

} // namespace

void Dialog::SetListViewLook(int id, unsigned looks)
{
    qt::ListView* list = List(*m_native, id);
    if (list == nullptr)
        return;
    if (looks & kFullRowSelect)
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
    if (looks & kGridLines) {
        // A style sheet that draws items must also say how selected ones look.
        list->setStyleSheet(QStringLiteral("QTreeView::item { border-right: 1px solid #d8d8d8; "
                                           "border-bottom: 1px solid #d8d8d8; }"
                                           "QTreeView::item:selected { background: palette(highlight); "
                                           "color: palette(highlighted-text); }"));
    }
}

void Dialog::InsertColumn(int id, int column, const std::string& title, int widthPixels)
{
    qt::ListView* list = List(*m_native, id);
    if (list == nullptr)
        return;
    QStringList titles = HeaderTitles(*list);
    std::vector<int> widths;
    for (int i = 0; i < list->columnCount(); ++i)
        widths.push_back(list->columnWidth(i));
    const int at = column < 0 || column > list->columnCount() ? list->columnCount() : column;
    titles.insert(at, Q(title));
    widths.insert(widths.begin() + at, widthPixels);
    list->setColumnCount(static_cast<int>(titles.size()));
    list->setHeaderLabels(titles);
    for (int i = 0; i < static_cast<int>(titles.size()); ++i) {
        list->setColumnWidth(i, widths[static_cast<std::size_t>(i)]);
        list->headerItem()->setToolTip(i, titles[i]);
    }
}

int Dialog::ColumnCount(int id) const
{
    const qt::ListView* list = List(*m_native, id);
    return list != nullptr ? list->columnCount() : 0;
}

std::string Dialog::ColumnTitle(int id, int column) const
{
    const qt::ListView* list = List(*m_native, id);
    return list != nullptr && column < list->columnCount() ? S(list->headerItem()->text(column)) : std::string();
}

void Dialog::SetColumnTitle(int id, int column, const std::string& title)
{
    qt::ListView* list = List(*m_native, id);
    if (list == nullptr || column < 0 || column >= list->columnCount())
        return;
    list->headerItem()->setText(column, Q(title));
    list->headerItem()->setToolTip(column, Q(title));
}

int Dialog::ColumnWidth(int id, int column) const
{
    const qt::ListView* list = List(*m_native, id);
    return list != nullptr ? list->columnWidth(column) : 0;
}

int Dialog::InsertRow(int id, int row, const std::vector<std::string>& cells)
{
    qt::ListView* list = List(*m_native, id);
    if (list == nullptr)
        return -1;
    auto* item = new QTreeWidgetItem;
    for (std::size_t column = 0; column < cells.size(); ++column)
        item->setText(static_cast<int>(column), Q(cells[column]));
    const int count = list->topLevelItemCount();
    const int at = row < 0 || row > count ? count : row;
    list->insertTopLevelItem(at, item);
    return at;
}

void Dialog::DeleteAllRows(int id)
{
    if (qt::ListView* list = List(*m_native, id))
        list->clear();
}

int Dialog::RowCount(int id) const
{
    const qt::ListView* list = List(*m_native, id);
    return list != nullptr ? list->topLevelItemCount() : 0;
}

std::string Dialog::CellText(int id, int row, int column) const
{
    const qt::ListView* list = List(*m_native, id);
    const QTreeWidgetItem* item = list != nullptr ? list->topLevelItem(row) : nullptr;
    return item != nullptr ? S(item->text(column)) : std::string();
}

void Dialog::SetCellText(int id, int row, int column, const std::string& text)
{
    const qt::ListView* list = List(*m_native, id);
    if (QTreeWidgetItem* item = list != nullptr ? list->topLevelItem(row) : nullptr)
        item->setText(column, Q(text));
}

int Dialog::SelectedRow(int id) const
{
    const qt::ListView* list = List(*m_native, id);
    if (list == nullptr)
        return -1;
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->indexOfTopLevelItem(selected.first());
}

void Dialog::SelectRow(int id, int row)
{
    qt::ListView* list = List(*m_native, id);
    if (list == nullptr)
        return;
    list->setCurrentItem(list->topLevelItem(row));
    if (row < 0)
        list->clearSelection();
}

// ---- Tab controls

namespace {

QTabBar* Tabs(const Dialog::Native& native, int id) { return qobject_cast<QTabBar*>(native.Control(id)); }

} // namespace

int Dialog::TabCount(int id) const
{
    const QTabBar* tabs = Tabs(*m_native, id);
    return tabs != nullptr ? tabs->count() : 0;
}

void Dialog::InsertTab(int id, int position, const std::string& text)
{
    if (QTabBar* tabs = Tabs(*m_native, id))
        tabs->insertTab(position, Q(text));
}

std::string Dialog::TabText(int id, int position) const
{
    const QTabBar* tabs = Tabs(*m_native, id);
    return tabs != nullptr ? S(tabs->tabText(position)) : std::string();
}

void Dialog::SetTabText(int id, int position, const std::string& text)
{
    if (QTabBar* tabs = Tabs(*m_native, id))
        tabs->setTabText(position, Q(text));
}

// ---- IPv4 address controls

namespace {

Ipv4AddressEdit* AddressEdit(const Dialog::Native& native, int id)
{
    return qobject_cast<Ipv4AddressEdit*>(native.Control(id));
}

} // namespace

Ipv4Octets Dialog::Address(int id) const
{
    const Ipv4AddressEdit* edit = AddressEdit(*m_native, id);
    return edit != nullptr ? edit->Address() : Ipv4Octets{};
}

void Dialog::SetAddress(int id, const Ipv4Octets& octets)
{
    if (Ipv4AddressEdit* edit = AddressEdit(*m_native, id))
        edit->SetAddress(octets);
}

void Dialog::ClearAddress(int id)
{
    if (Ipv4AddressEdit* edit = AddressEdit(*m_native, id))
        edit->Clear();
}

bool Dialog::IsAddressBlank(int id) const
{
    const Ipv4AddressEdit* edit = AddressEdit(*m_native, id);
    return edit == nullptr || edit->IsBlank();
}

// ---- Events, timers, messages

void Dialog::On(int id, Event event, std::function<void()> handler)
{
    On(id, event, std::function<void(int)>([handler = std::move(handler)](int) { handler(); }));
}

void Dialog::On(int id, Event event, std::function<void(int item)> handler)
{
    const bool first = m_native->handlers.find({id, event}) == m_native->handlers.end();
    m_native->handlers[{id, event}] = std::move(handler);
    if (first)
        m_native->Connect(id, event);
}

void Dialog::SetTimer(int timerId, int milliseconds, std::function<void()> tick)
{
    KillTimer(timerId);
    auto* timer = new QTimer(m_native->widget);
    timer->setInterval(milliseconds);
    QObject::connect(timer, &QTimer::timeout, timer, std::move(tick));
    timer->start();
    m_native->timers[timerId] = timer;
}

void Dialog::KillTimer(int timerId)
{
    const auto timer = m_native->timers.find(timerId);
    if (timer == m_native->timers.end())
        return;
    // A timer may be killed from its own tick.
    timer->second->stop();
    timer->second->deleteLater();
    m_native->timers.erase(timer);
}

void Dialog::OnMessage(std::uint32_t message, std::function<void()> handler)
{
    m_native->messages[message] = std::move(handler);
}

void Dialog::Post(std::uint32_t message)
{
    // The window lives as long as the dialog object.
    m_native->postTarget->PostFromAnyThread(message);
}

void* Dialog::NativeWindow() const { return m_native->widget.data(); }

// ---- Access for the backend and tests

namespace qt {

DialogWidget* Widget(const Dialog& dialog) { return dialog.GetNative()->widget.data(); }

QWidget* Control(const Dialog& dialog, int id) { return dialog.GetNative()->Control(id); }

const std::vector<QWidget*>& Controls(const Dialog& dialog) { return dialog.GetNative()->controls; }

Dialog* DialogOf(const QWidget* window)
{
    const auto* widget = qobject_cast<const DialogWidget*>(window);
    return widget != nullptr ? &widget->Native().owner : nullptr;
}

const ImageList* TreeImages(const Dialog& dialog, int id)
{
    const auto& images = dialog.GetNative()->treeImages;
    const auto found = images.find(id);
    return found != images.end() ? &found->second : nullptr;
}

} // namespace qt
} // namespace ui
