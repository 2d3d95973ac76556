// The Qt backend of ui::Dialog: a DialogWidget and the widgets the builder
// makes of the template.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>

#include "ui/qt/artwork.h"
#include "ui/qt/classic_style.h"
#include "ui/qt/control_identity.h"
#include "ui/qt/dialog_builder.h"
#include "ui/qt/dialog_native.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/ipv4_address_edit.h"
#include "ui/qt/list_view.h"
#include "ui/qt/tree_view.h"
#include "ui/qt/typing_limit.h"

namespace ui {
namespace {

// QString::fromStdString and toStdString both treat the std::string as UTF-8.
QString Q(const std::string &text) { return QString::fromStdString(text); }
std::string S(const QString &text) { return text.toStdString(); }
// Rect and QRect are both x, y, width and height, so the conversion copies field by field.
QRect ToQRect(const Rect &r) { return QRect(r.x, r.y, r.width, r.height); }
Rect FromQRect(const QRect &r) { return Rect{r.x(), r.y(), r.width(), r.height()}; }

// The template's face and point size set both the dialog's font and its dialog units, so the
// constructor calls this twice.
QFont FontFor(const DialogTemplate &dialogTemplate) {
    return DialogFont(dialogTemplate.fontFace, dialogTemplate.pointSize);
}

// Tree items keep the caller's data and image index in two custom roles on column 0, next to the
// display text, so TreeItemOf can read back what InsertTreeItem stored.
constexpr int kDataRole  = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;

// A TreeItem handle is the QTreeWidgetItem pointer itself; a null item becomes a null handle,
// which is how Related reports that there is no such item.
QTreeWidgetItem *ItemOf(TreeItem item) { return reinterpret_cast<QTreeWidgetItem *>(item); }
TreeItem HandleOf(QTreeWidgetItem *item) { return reinterpret_cast<TreeItem>(item); }

} // namespace

// Each backend made here is a DialogWindow bound to `dialog`.
std::unique_ptr<DialogBackend> MakeDialogBackend(Dialog &dialog) { return std::make_unique<qt::DialogWindow>(dialog); }

namespace qt {

// The units are fixed from the template's font before anything is laid out, because Build turns
// every template measure into pixels with them. The widget takes the parent dialog's widget as its
// Qt parent, which is why the destructor may find it already gone.
DialogWindow::DialogWindow(Dialog &dialog)
    : DialogBackend(dialog), m_units(DialogUnits::FromFont(FontFor(Template()))) {
    Dialog *parent = Parent();
    m_widget       = new DialogWidget(*this, parent != nullptr ? qt::Widget(*parent) : nullptr);
    // Post sends through this pointer, which is set only here.
    m_postTarget   = m_widget;
    m_widget->setFont(FontFor(Template()));
    // The style is set on this widget only, and the application's style stays as the host program
    // set it.
    m_widget->setStyle(ClassicStyle());
    // A child template becomes an embedded widget that stays hidden until shown; every other style
    // stays a window with the template's caption.
    if (Template().style == DialogStyle::Child) {
        m_widget->setWindowFlags(Qt::Widget); // QDialog turns a plain widget flag into a window
        m_widget->hide();
    } else {
        m_widget->setWindowTitle(Q(Template().caption));
    }
}

// m_widget is a guarded pointer: once the parent has deleted the window, data() is null and the
// delete does nothing.
DialogWindow::~DialogWindow() {
    // A parent dialog that went first has taken the window with it.
    delete m_widget.data();
}

// Searches in template order, so the first control with the identifier wins; an unknown identifier
// gives null.
QWidget *DialogWindow::Control(int id) const {
    for (QWidget *control : m_controls) {
        if (ControlId(control) == id) return control;
    }
    return nullptr;
}

// The row must be an element of Template().controls. Its offset in that vector indexes m_controls,
// which BuildControls fills in the same order: the third row, at offset 2, gives m_controls[2].
// This holds only while the controls exist, since DestroyControls empties the vector.
QWidget *DialogWindow::At(const ControlTemplate &row) const {
    return m_controls[static_cast<std::size_t>(&row - Template().controls.data())];
}

// A null row stands for the dialog window itself, so each row-taking method below serves both the
// dialog and its controls.
QWidget *DialogWindow::Target(const ControlTemplate *row) const { return row != nullptr ? At(*row) : m_widget.data(); }

// Image lists are keyed by control identifier; the result is null when SetTreeImages was never
// called for that identifier or the controls have been destroyed.
const ImageList *DialogWindow::TreeImages(int id) const {
    const auto found = m_treeImages.find(id);
    return found != m_treeImages.end() ? &found->second : nullptr;
}

// Every control reports what it tells; the dialog picks what its kind sends.
void DialogWindow::Connect(QWidget *control, int id) {
    // Using the dialog widget as the context drops every connection when that widget is deleted.
    QObject *context  = m_widget;
    // notify makes one slot for each kind of event and captures the identifier, so Notified learns
    // which control spoke.
    const auto notify = [this, id](Event event) { return [this, id, event] { Notified(id, event); }; };
    // Only the first cast that succeeds makes a connection, so a widget that is several of these
    // types gets just one kind of report.
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        QObject::connect(button, &QAbstractButton::clicked, context, notify(Event::Clicked));
    else if (auto *edit = qobject_cast<QLineEdit *>(control))
        QObject::connect(edit, &QLineEdit::textChanged, context, notify(Event::Changed));
    else if (auto *text = qobject_cast<QPlainTextEdit *>(control))
        QObject::connect(text, &QPlainTextEdit::textChanged, context, notify(Event::Changed));
    else if (auto *address = qobject_cast<Ipv4AddressEdit *>(control))
        QObject::connect(address, &Ipv4AddressEdit::Changed, context, notify(Event::Changed));
    else if (auto *list = qobject_cast<ListView *>(control))
        QObject::connect(list, &ListView::RowDoubleClicked, context,
                         [this, id](int row) { Notified(id, Event::DoubleClicked, row); });
    else if (auto *tree = qobject_cast<QTreeWidget *>(control))
        QObject::connect(tree, &QTreeWidget::itemSelectionChanged, context, notify(Event::SelectionChanged));
    else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        // Qt emits activated only when the user picks an item, not when SetCurSel changes it, so a
        // selection made in code sends no notice; the chosen index travels with the event.
        QObject::connect(combo, &QComboBox::activated, context,
                         [this, id](int item) { Notified(id, Event::SelectionChanged, item); });
        // Only an editable combo has a line edit, and its editingFinished is sent as EditDone.
        if (combo->lineEdit() != nullptr)
            QObject::connect(combo->lineEdit(), &QLineEdit::editingFinished, context, notify(Event::EditDone));
    }
}

// ---- The window

bool DialogWindow::Build() {
    // The template's size in dialog units becomes pixels through m_units; a popup is fixed at that
    // size, and every other style only starts at it.
    const QSize client(m_units.X(Template().cx), m_units.Y(Template().cy));
    if (Template().style == DialogStyle::Popup)
        m_widget->setFixedSize(client);
    else
        m_widget->resize(client);
    // BuildControls returns the widgets in template order, the order At relies on.
    m_controls = BuildControls(m_widget, Template().controls, m_units);
    // The controls are connected before Built runs, so changes made to them from there already
    // reach Notified.
    for (QWidget *control : m_controls) Connect(control, ControlId(control));
    Built();
    return true;
}

// The controls are built on first use, and after the loop Ending runs while they still exist
// before DestroyControls deletes them, so the next run builds them afresh. exec returns the value
// that done was given.
int DialogWindow::RunModal() {
    if (!IsBuilt()) Build();
    const int result = m_widget->exec();
    Ending();
    DestroyControls();
    return result;
}

// Ended runs before any widget goes. Deleting each control also drops its connections, and once
// both containers are empty At and TreeImages no longer reach the old controls.
void DialogWindow::DestroyControls() {
    Ended();
    for (QWidget *control : m_controls) delete control;
    m_controls.clear();
    m_treeImages.clear();
}

// QDialog::done hides the dialog, and for a modal one it makes exec return `result`.
void DialogWindow::End(int result) { m_widget->done(result); }

// QWidget::rect always starts at 0,0, like a Windows client rectangle.
Rect DialogWindow::ClientRect() const { return FromQRect(m_widget->rect()); }

// Converts a rectangle given in dialog units to pixels using the units of the template's font.
Rect DialogWindow::MapDialogRect(const Rect &units) const {
    return FromQRect(m_units.Rect(units.x, units.y, units.width, units.height));
}

// The owner is the top-level window around the parent widget. Without a parent, owner stays empty
// and the primary screen's work area bounds the placement; with one, the work area of the owner's
// screen does.
DialogBackend::Frames DialogWindow::PlacementFrames() const {
    const QWidget *owner = m_widget->parentWidget() != nullptr ? m_widget->parentWidget()->window() : nullptr;
    QScreen *screen      = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    Frames frames{FromQRect(m_widget->frameGeometry()), std::nullopt, FromQRect(screen->availableGeometry())};
    if (owner != nullptr) frames.owner = FromQRect(owner->frameGeometry());
    return frames;
}

// move() places the frame; its size is known once the window exists.
void DialogWindow::MoveFrame(int x, int y) { m_widget->move(x, y); }

// update schedules a repaint, so the new strip shows on the next paint.
void DialogWindow::SetGradientStrip(const Rect &rect, const std::string &text) {
    m_strip = Strip{rect, Q(text)};
    m_widget->update();
}

// Each call makes a new QTimer that is a child of the dialog widget and dies with it. Its address
// is the handle the caller keeps for StopTimer, and timerId only travels back through TimerFired.
std::uintptr_t DialogWindow::StartTimer(int timerId, int milliseconds) {
    auto *timer = new QTimer(m_widget);
    timer->setInterval(milliseconds);
    QObject::connect(timer, &QTimer::timeout, timer, [this, timerId] { TimerFired(timerId); });
    timer->start();
    return reinterpret_cast<std::uintptr_t>(timer);
}

// The handle alone identifies the timer, so the identifier goes unused.
void DialogWindow::StopTimer(int, std::uintptr_t running) {
    // A timer may be stopped from its own tick.
    auto *timer = reinterpret_cast<QTimer *>(running);
    timer->stop();
    // The timer is stopped first so that no further tick fires, and deleting it later waits for
    // the event loop.
    timer->deleteLater();
}

// The window lives as long as the dialog object.
void DialogWindow::Post(std::uint32_t message) { m_postTarget->PostFromAnyThread(message); }

// This backend's native handle is the DialogWidget pointer.
void *DialogWindow::NativeWindow() const { return m_widget.data(); }

// For a control the geometry is relative to its parent; for the dialog window it is the area
// inside the frame, in screen coordinates.
Rect DialogWindow::Bounds(const ControlTemplate *row) const { return FromQRect(Target(row)->geometry()); }

void DialogWindow::SetBounds(const ControlTemplate *row, const Rect &rect) { Target(row)->setGeometry(ToQRect(rect)); }

// ---- Any control

bool DialogWindow::GetState(const ControlTemplate *row, State state) const {
    // Checked reads the target as a QAbstractButton, so it may only be asked of button controls.
    QWidget *target = Target(row);
    switch (state) {
    case State::Enabled:
        return target->isEnabled();
    case State::Visible:
        // isVisible is false while any ancestor is hidden, so a control inside a hidden child
        // dialog reads as not visible.
        return target->isVisible();
    case State::Checked:
        return static_cast<QAbstractButton *>(target)->isChecked();
    }
    return false;
}

// Checked follows the same rule as in GetState: the target must be a button.
void DialogWindow::SetState(const ControlTemplate *row, State state, bool on) {
    QWidget *target = Target(row);
    switch (state) {
    case State::Enabled:
        target->setEnabled(on);
        break;
    case State::Visible:
        target->setVisible(on);
        break;
    case State::Checked:
        static_cast<QAbstractButton *>(target)->setChecked(on);
        break;
    }
}

// A combo gives its current text, which is the edit part when it is editable and the chosen item
// otherwise; every other control goes through WindowText.
std::string DialogWindow::Text(const ControlTemplate *row) const {
    if (auto *combo = qobject_cast<QComboBox *>(Target(row))) return S(combo->currentText());
    return S(WindowText(Target(row)));
}

// A line edit takes the text through SetTextWhole and an editable combo takes it into its edit
// part; every other target goes through SetWindowText.
void DialogWindow::SetText(const ControlTemplate *row, const std::string &text) {
    QWidget *target = Target(row);
    if (auto *edit = qobject_cast<QLineEdit *>(target))
        SetTextWhole(edit, Q(text));
    else if (auto *combo = qobject_cast<QComboBox *>(target); combo && combo->isEditable())
        combo->setEditText(Q(text));
    else
        SetWindowText(target, Q(text));
}

// With a row, the icon goes onto that row's label as a 32 x 32 pixmap; without one, it becomes the
// window's icon. An unknown identifier gives a null icon, and so an empty pixmap.
void DialogWindow::SetIcon(const ControlTemplate *row, int iconId) {
    if (row != nullptr)
        As<QLabel>(*row)->setPixmap(Icon(iconId).pixmap(32, 32));
    else
        m_widget->setWindowIcon(Icon(iconId));
}

void DialogWindow::Focus(const ControlTemplate &row) { At(row)->setFocus(); }

// rgb is read as 0xRRGGBB: 0x123456 gives red 0x12 (18), green 0x34 (52) and blue 0x56 (86). Only
// the WindowText colour role changes.
void DialogWindow::SetTextColour(const ControlTemplate &row, std::uint32_t rgb) {
    QPalette palette = At(row)->palette();
    palette.setColor(QPalette::WindowText, QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
    At(row)->setPalette(palette);
}

// Only single-line edits take a limit; any other kind of control is left as it is.
void DialogWindow::LimitText(const ControlTemplate &row, int characters) {
    if (auto *edit = qobject_cast<QLineEdit *>(At(row))) LimitTyping(edit, characters);
}

void DialogWindow::SelectAllText(const ControlTemplate &row) {
    if (auto *edit = qobject_cast<QLineEdit *>(At(row)))
        edit->selectAll();
    else if (auto *text = qobject_cast<QPlainTextEdit *>(At(row)))
        text->selectAll();
}

// ---- Combo boxes

void DialogWindow::ClearEntries(const ControlTemplate &row) { As<QComboBox>(row)->clear(); }

// Qt appends an item whose position is at or past the end; the position is returned exactly as it
// was given.
int DialogWindow::InsertEntry(const ControlTemplate &row, int position, const std::string &text) {
    As<QComboBox>(row)->insertItem(position, Q(text));
    return position;
}

void DialogWindow::DeleteEntry(const ControlTemplate &row, int position) { As<QComboBox>(row)->removeItem(position); }

int DialogWindow::EntryCount(const ControlTemplate &row) const { return As<QComboBox>(row)->count(); }

std::string DialogWindow::EntryText(const ControlTemplate &row, int position) const {
    return S(As<QComboBox>(row)->itemText(position));
}

// The data is stored as a 64-bit integer and read back with toLongLong, so an item without data
// reads as 0.
void DialogWindow::SetEntryData(const ControlTemplate &row, int position, std::intptr_t data) {
    As<QComboBox>(row)->setItemData(position, QVariant::fromValue(static_cast<qint64>(data)));
}

std::intptr_t DialogWindow::EntryData(const ControlTemplate &row, int position) const {
    return static_cast<std::intptr_t>(As<QComboBox>(row)->itemData(position).toLongLong());
}

// -1 when nothing is chosen, as in an empty box.
int DialogWindow::CurSel(const ControlTemplate &row) const { return As<QComboBox>(row)->currentIndex(); }

void DialogWindow::SetCurSel(const ControlTemplate &row, int position) {
    As<QComboBox>(row)->setCurrentIndex(position);
}

// ---- Trees

int DialogWindow::SetTreeImages(const ControlTemplate &row, int bitmapId, int size, std::uint32_t keyRgb) {
    // The key colour is made opaque ARGB by setting the alpha byte, so 0xFF00FF becomes
    // 0xFFFF00FF. A second call for the same control replaces its list, and the result is the
    // number of images the new list holds.
    return m_treeImages.insert_or_assign(row.id, ImageList(Bitmap(bitmapId), size, 0xFF000000u | keyRgb))
        .first->second.Count();
}

TreeItem DialogWindow::InsertTreeItem(const ControlTemplate &row, TreeItem parent, const std::string &text, int image,
                                      std::uintptr_t data) {
    // A null parent makes a top-level item of the tree; otherwise the new item becomes the last
    // child of the given item.
    auto *item = parent != nullptr ? new QTreeWidgetItem(ItemOf(parent)) : new QTreeWidgetItem(As<TreeView>(row));
    item->setText(0, Q(text));
    item->setData(0, kDataRole, QVariant::fromValue(static_cast<quint64>(data)));
    item->setData(0, kImageRole, image);
    const ImageList *images = TreeImages(row.id);
    // An image index outside the list, or a tree with no images, leaves the item without an icon,
    // but the index is still stored for TreeItemOf.
    if (images != nullptr && image >= 0 && image < images->Count()) item->setIcon(0, images->Icon(image));
    return HandleOf(item);
}

// The row is not needed, because the handle alone leads to the item's text and roles.
DialogBackend::TreeItemContent DialogWindow::TreeItemOf(const ControlTemplate &, TreeItem item) const {
    const QTreeWidgetItem *q = ItemOf(item);
    return {S(q->text(0)), q->data(0, kImageRole).toInt(),
            static_cast<std::uintptr_t>(q->data(0, kDataRole).toULongLong())};
}

// The item must be non-null for every relation except FirstRoot and Selected, which do not read
// it.
TreeItem DialogWindow::Related(const ControlTemplate &row, TreeItem item, Relation relation) const {
    const TreeView *tree = As<TreeView>(row);
    QTreeWidgetItem *q   = ItemOf(item);
    switch (relation) {
    case Relation::Parent:
        return HandleOf(q->parent());
    case Relation::FirstChild:
        return HandleOf(q->child(0));
    case Relation::FirstRoot:
        return HandleOf(tree->topLevelItem(0));
    case Relation::NextSibling:
        // NextSibling takes the entry after the item among its parent's children, or among the
        // top-level items for a root. After the last one, child and topLevelItem give null, so the
        // handle is null.
        if (QTreeWidgetItem *parent = q->parent()) return HandleOf(parent->child(parent->indexOfChild(q) + 1));
        return HandleOf(tree->topLevelItem(tree->indexOfTopLevelItem(q) + 1));
    case Relation::Selected: {
        const QList<QTreeWidgetItem *> selected = tree->selectedItems();
        return selected.isEmpty() ? nullptr : HandleOf(selected.first());
    }
    }
    return nullptr;
}

void DialogWindow::SelectTreeItem(const ControlTemplate &row, TreeItem item) {
    TreeView *tree = As<TreeView>(row);
    // A null handle leaves no current item and also clears any selection.
    tree->setCurrentItem(ItemOf(item));
    if (item == nullptr) tree->clearSelection();
}

int DialogWindow::TreeItemHeight(const ControlTemplate &row) const { return As<TreeView>(row)->ItemHeight(); }

void DialogWindow::SetTreeItemHeight(const ControlTemplate &row, int pixels) {
    As<TreeView>(row)->SetItemHeight(pixels);
}

// ---- List views

void DialogWindow::SetListViewLook(const ControlTemplate &row, unsigned looks) {
    // Each look bit is applied only when it is set; a cleared bit undoes nothing already applied.
    ListView *list = As<ListView>(row);
    if (looks & kFullRowSelect) list->setSelectionBehavior(QAbstractItemView::SelectRows);
    if (looks & kGridLines) {
        // A style sheet that draws items must also say how selected ones look.
        list->setStyleSheet(QStringLiteral("QTreeView::item { border-right: 1px solid #d8d8d8; "
                                           "border-bottom: 1px solid #d8d8d8; }"
                                           "QTreeView::item:selected { background: palette(highlight); "
                                           "color: palette(highlighted-text); }"));
    }
}

// The header is rebuilt: all titles and widths are read, the new column is inserted at `column`,
// which must lie from 0 to the current count, and everything is set again. For example, A(80) and
// B(60) with column 1 and C(40) give A(80), C(40), B(60). Each title also becomes its header
// tooltip.
void DialogWindow::InsertColumn(const ControlTemplate &row, int column, const std::string &title, int widthPixels) {
    ListView *list = As<ListView>(row);
    QStringList titles;
    std::vector<int> widths;
    for (int i = 0; i < list->columnCount(); ++i) {
        titles << list->headerItem()->text(i);
        widths.push_back(list->columnWidth(i));
    }
    titles.insert(column, Q(title));
    widths.insert(widths.begin() + column, widthPixels);
    // The count is raised before the labels are set, and the widths are reapplied afterwards.
    list->setColumnCount(static_cast<int>(titles.size()));
    list->setHeaderLabels(titles);
    for (int i = 0; i < static_cast<int>(titles.size()); ++i) {
        list->setColumnWidth(i, widths[static_cast<std::size_t>(i)]);
        list->headerItem()->setToolTip(i, titles[i]);
    }
}

int DialogWindow::ColumnCount(const ControlTemplate &row) const { return As<ListView>(row)->columnCount(); }

std::string DialogWindow::ColumnTitle(const ControlTemplate &row, int column) const {
    return S(As<ListView>(row)->headerItem()->text(column));
}

// The tooltip follows the title, as InsertColumn sets it.
void DialogWindow::SetColumnTitle(const ControlTemplate &row, int column, const std::string &title) {
    As<ListView>(row)->headerItem()->setText(column, Q(title));
    As<ListView>(row)->headerItem()->setToolTip(column, Q(title));
}

int DialogWindow::ColumnWidth(const ControlTemplate &row, int column) const {
    return As<ListView>(row)->columnWidth(column);
}

// Cell i goes into column i, and columns without a cell stay empty; the position is returned as it
// was given.
int DialogWindow::InsertRow(const ControlTemplate &row, int at, const std::vector<std::string> &cells) {
    auto *item = new QTreeWidgetItem;
    for (std::size_t column = 0; column < cells.size(); ++column)
        item->setText(static_cast<int>(column), Q(cells[column]));
    As<ListView>(row)->insertTopLevelItem(at, item);
    return at;
}

void DialogWindow::DeleteAllRows(const ControlTemplate &row) { As<ListView>(row)->clear(); }

int DialogWindow::RowCount(const ControlTemplate &row) const { return As<ListView>(row)->topLevelItemCount(); }

// topLevelItem gives null for a row out of range, and that becomes an empty text.
std::string DialogWindow::CellText(const ControlTemplate &row, int at, int column) const {
    const QTreeWidgetItem *item = As<ListView>(row)->topLevelItem(at);
    return item != nullptr ? S(item->text(column)) : std::string();
}

// -1 when nothing is selected; otherwise the row of the first selected item.
int DialogWindow::SelectedRow(const ControlTemplate &row) const {
    const ListView *list                    = As<ListView>(row);
    const QList<QTreeWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->indexOfTopLevelItem(selected.first());
}

// ---- IPv4 address controls

Ipv4Octets DialogWindow::Address(const ControlTemplate &row) const { return As<Ipv4AddressEdit>(row)->Address(); }

// No octets calls Clear instead of writing an address.
void DialogWindow::SetAddress(const ControlTemplate &row, const std::optional<Ipv4Octets> &octets) {
    if (octets)
        As<Ipv4AddressEdit>(row)->SetAddress(*octets);
    else
        As<Ipv4AddressEdit>(row)->Clear();
}

bool DialogWindow::IsAddressBlank(const ControlTemplate &row) const { return As<Ipv4AddressEdit>(row)->IsBlank(); }

// ---- Access for the backend and tests

DialogWindow &Window(const Dialog &dialog) { return static_cast<DialogWindow &>(dialog.Backend()); }

// Each of these goes through Window, whose static_cast requires the dialog's backend to be a
// DialogWindow.
DialogWidget *Widget(const Dialog &dialog) { return Window(dialog).Widget(); }

QWidget *Control(const Dialog &dialog, int id) { return Window(dialog).Control(id); }

const std::vector<QWidget *> &Controls(const Dialog &dialog) { return Window(dialog).Controls(); }

// Leads from a widget back to its Dialog; any widget other than a DialogWidget, or null, gives
// null.
Dialog *DialogOf(const QWidget *window) {
    const auto *widget = qobject_cast<const DialogWidget *>(window);
    return widget != nullptr ? &widget->Window().Owner() : nullptr;
}

// Null when the control has no image list, as in the member version.
const ImageList *TreeImages(const Dialog &dialog, int id) { return Window(dialog).TreeImages(id); }

} // namespace qt
} // namespace ui
