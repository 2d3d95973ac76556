// ui::Dialog: what is the same on every toolkit. The backend
// (dialog_backend.h) makes the window and reaches the controls.
#include "ui/dialog.h"

#include <algorithm>

#include "ui/dialog_backend.h"
#include "ui/placement.h"
#include "ui/testing/unknown_id.h"

namespace ui {
namespace {

using Kinds = std::initializer_list<ControlKind>;
using K     = ControlKind;

// Kind lists that restrict which controls an accessor acts on. kTextBoxes includes the combo
// boxes, so LimitText and SelectAllText work on them too.
constexpr Kinds kButtons{K::PushButton, K::DefPushButton, K::CheckBox};
constexpr Kinds kTextBoxes{K::Edit, K::DropDownList, K::DropDownCombo};
constexpr Kinds kCombos{K::DropDownList, K::DropDownCombo};
constexpr Kinds kTrees{K::Tree};
constexpr Kinds kLists{K::ListViewReport};
constexpr Kinds kAddresses{K::Ipv4Address};

// Which event each kind of control sends, as the Windows controls notify
// their dialog: an IPv4 address control passes on its fields' EN_CHANGE.
bool Sends(ControlKind kind, Event event) {
    using enum ControlKind;
    // Notified drops any event that the control's kind does not send. For example, Changed from a
    // DropDownList runs no handler.
    switch (event) {
    case Event::Clicked:
        return kind == PushButton || kind == DefPushButton || kind == CheckBox;
    case Event::Changed:
        return kind == Edit || kind == Ipv4Address;
    case Event::SelectionChanged:
        return kind == DropDownList || kind == DropDownCombo || kind == Tree;
    case Event::EditDone:
        return kind == DropDownCombo;
    case Event::DoubleClicked:
        return kind == ListViewReport;
    }
    return false;
}

// OK and Cancel are accepted as command ids even when the template has no row for them.
bool IsCommandId(int id) { return id == kIdOk || id == kIdCancel; }

} // namespace

Dialog::Dialog(const DialogTemplate &dialogTemplate, Dialog *parent) : m_template(dialogTemplate), m_parent(parent) {
    // Only the backend is made here; the window exists once Create or DoModal builds it.
    m_backend = MakeDialogBackend(*this);
}

Dialog::~Dialog() = default;

const ControlTemplate *Dialog::Row(int id) const {
    const auto &rows = m_template.controls;
    // The first row with the id wins; an unknown id is reported through ReportUnknownId before
    // null is returned.
    const auto row   = std::find_if(rows.begin(), rows.end(), [id](const ControlTemplate &r) { return r.id == id; });
    if (row != rows.end()) return &*row;
    ReportUnknownId(*this, id);
    return nullptr;
}

const ControlTemplate *Dialog::Live(int id, std::initializer_list<ControlKind> kinds) const {
    const ControlTemplate *row = Row(id);
    if (row == nullptr || !m_built) return nullptr;
    // Null is returned for an unknown id, for a window not built, or for a row whose kind is not
    // in the list. An empty list accepts any kind. Every setter then does nothing.
    if (kinds.size() != 0 && std::find(kinds.begin(), kinds.end(), row->kind) == kinds.end()) return nullptr;
    return row;
}

// ---- Life of the window

bool Dialog::Create() { return !m_built && m_backend->Build(); }

int Dialog::DoModal() { return m_backend->RunModal(); }

void Dialog::EndDialog(int result) { m_backend->End(result); }

bool Dialog::Built() {
    // Set first, so that control calls made from OnInitDialog pass Live's check.
    m_built = true;
    // Placed before its initialisation runs, so that a message box shown
    // from there opens over the dialog and not where it was made.
    if (m_template.style == DialogStyle::Popup) {
        const DialogBackend::Frames frames = m_backend->PlacementFrames();
        // Popups are centred over the owner's frame, or over the work area when there is no owner.
        const Rect placed =
            CentredOver(frames.owner.value_or(frames.workArea), frames.own.width, frames.own.height, frames.workArea);
        m_backend->MoveFrame(placed.x, placed.y);
    }
    return OnInitDialog();
}

void Dialog::Ended() {
    // Cleared first, so any later control call returns through Live doing nothing.
    m_built = false;
    // The window may be ending with the dialog object: nothing of it may
    // run any more.
    for (const auto &[timerId, timer] : m_timers) m_backend->StopTimer(timerId, timer.running);
    m_handlers.clear();
    m_timers.clear();
    m_messages.clear();
    m_windowCommands.clear();
    m_windowCommandTexts.clear();
}

// ---- The dialog's own window

void Dialog::Show(bool visible) { m_backend->SetState(nullptr, DialogBackend::State::Visible, visible); }

std::string Dialog::Caption() const { return m_backend->Text(nullptr); }

void Dialog::SetCaption(const std::string &caption) { m_backend->SetText(nullptr, caption); }

void Dialog::SetIcon(int iconId) { m_backend->SetIcon(nullptr, iconId); }

Rect Dialog::ClientRect() const { return m_backend->ClientRect(); }

void Dialog::SetWindowRect(const Rect &rect) { m_backend->SetBounds(nullptr, rect); }

void Dialog::AddWindowCommand(const std::string &text, std::function<void()> command) {
    // Commands and their texts are kept in parallel, so the index passed to RunWindowCommand
    // selects both.
    m_windowCommands.push_back(std::move(command));
    m_windowCommandTexts.push_back(text);
    m_backend->AddWindowCommand();
}

void Dialog::RunWindowCommand(std::size_t index) {
    if (index >= m_windowCommands.size()) return;
    // A copy, because a command that adds another window command may reallocate the vector while
    // it runs.
    const std::function<void()> run = m_windowCommands[index];
    run();
}

void Dialog::SetGradientStrip(const Rect &rect, const std::string &text) { m_backend->SetGradientStrip(rect, text); }

// ---- Any control

bool Dialog::HasControl(int id) const {
    const auto &rows = m_template.controls;
    // Unlike Row, an unknown id here is not reported; the result is just false, and false also
    // before the window is built.
    return m_built && std::any_of(rows.begin(), rows.end(), [id](const ControlTemplate &r) { return r.id == id; });
}

std::string Dialog::ItemText(int id) const {
    // An empty kind list, so any control's text can be read.
    return Read(id, {}, std::string(), [this](const ControlTemplate &row) { return m_backend->Text(&row); });
}

void Dialog::SetItemText(int id, const std::string &text) {
    if (const ControlTemplate *row = Live(id)) m_backend->SetText(row, text);
}

void Dialog::EnableItem(int id, bool enabled) {
    if (const ControlTemplate *row = Live(id)) m_backend->SetState(row, DialogBackend::State::Enabled, enabled);
}

void Dialog::ShowItem(int id, bool visible) {
    if (const ControlTemplate *row = Live(id)) m_backend->SetState(row, DialogBackend::State::Visible, visible);
}

void Dialog::FocusItem(int id) {
    if (const ControlTemplate *row = Live(id)) m_backend->Focus(*row);
}

void Dialog::SetItemRect(int id, const Rect &rect) {
    if (const ControlTemplate *row = Live(id)) m_backend->SetBounds(row, rect);
}

void Dialog::SetItemTextColour(int id, std::uint32_t rgb) {
    if (const ControlTemplate *row = Live(id)) m_backend->SetTextColour(*row, rgb);
}

void Dialog::SetItemIcon(int id, int iconId) {
    // Only the static kinds take an icon; any other kind is ignored.
    if (const ControlTemplate *row = Live(id, {K::StaticLeft, K::StaticRight, K::StaticCenter}))
        m_backend->SetIcon(row, iconId);
}

bool Dialog::IsChecked(int id) const {
    return Read(id, kButtons, false, [this](const ControlTemplate &row) {
        return m_backend->GetState(&row, DialogBackend::State::Checked);
    });
}

void Dialog::SetCheck(int id, bool checked) {
    if (const ControlTemplate *row = Live(id, kButtons))
        m_backend->SetState(row, DialogBackend::State::Checked, checked);
}

void Dialog::LimitText(int id, int characters) {
    if (const ControlTemplate *row = Live(id, kTextBoxes)) m_backend->LimitText(*row, characters);
}

void Dialog::SelectAllText(int id) {
    if (const ControlTemplate *row = Live(id, kTextBoxes)) m_backend->SelectAllText(*row);
}

// ---- Combo boxes

void Dialog::ClearListItems(int id) {
    if (const ControlTemplate *row = Live(id, kCombos)) m_backend->ClearEntries(*row);
}

int Dialog::AddListItem(int id, const std::string &text) { return InsertListItem(id, -1, text); }

int Dialog::InsertListItem(int id, int position, const std::string &text) {
    return Read(id, kCombos, -1, [&](const ControlTemplate &row) {
        const int count = m_backend->EntryCount(row);
        // Out-of-range positions append. For example, with 3 entries, position 7 or -1 inserts at
        // 3, which is how AddListItem appends.
        return m_backend->InsertEntry(row, position < 0 || position > count ? count : position, text);
    });
}

void Dialog::DeleteListItem(int id, int position) {
    if (const ControlTemplate *row = Live(id, kCombos)) m_backend->DeleteEntry(*row, position);
}

int Dialog::ListItemCount(int id) const {
    return Read(id, kCombos, 0, [this](const ControlTemplate &row) { return m_backend->EntryCount(row); });
}

std::string Dialog::ListItemText(int id, int position) const {
    return Read(id, kCombos, std::string(),
                [&](const ControlTemplate &row) { return m_backend->EntryText(row, position); });
}

void Dialog::SetListItemData(int id, int position, std::intptr_t data) {
    if (const ControlTemplate *row = Live(id, kCombos)) m_backend->SetEntryData(*row, position, data);
}

int Dialog::CurSel(int id) const {
    return Read(id, kCombos, -1, [this](const ControlTemplate &row) { return m_backend->CurSel(row); });
}

void Dialog::SetCurSel(int id, int position) {
    if (const ControlTemplate *row = Live(id, kCombos)) m_backend->SetCurSel(*row, position);
}

int Dialog::FindListItem(int id, const std::string &text) const {
    // Exactly, case and all (CB_FINDSTRINGEXACT would ignore case).
    return Read(id, kCombos, -1, [&](const ControlTemplate &row) {
        const int count = m_backend->EntryCount(row);
        // A linear scan that returns the first exact match, or -1 when there is none.
        for (int i = 0; i < count; ++i) {
            if (m_backend->EntryText(row, i) == text) return i;
        }
        return -1;
    });
}

// ---- Trees

int Dialog::SetTreeImages(int id, int bitmapId, int size, std::uint32_t keyRgb) {
    return Read(id, kTrees, 0,
                [&](const ControlTemplate &row) { return m_backend->SetTreeImages(row, bitmapId, size, keyRgb); });
}

TreeItem Dialog::InsertTreeItem(int id, TreeItem parent, const std::string &text, int image, std::uintptr_t data) {
    return Read(id, kTrees, TreeItem(nullptr),
                [&](const ControlTemplate &row) { return m_backend->InsertTreeItem(row, parent, text, image, data); });
}

std::uintptr_t Dialog::TreeItemData(int id, TreeItem item) const {
    return Read(id, kTrees, std::uintptr_t(0), [&](const ControlTemplate &row) {
        // A null item gives 0 without asking the backend.
        return item != nullptr ? m_backend->TreeItemOf(row, item).data : 0;
    });
}

TreeItem Dialog::TreeChild(int id, TreeItem item) const {
    using Relation = DialogBackend::Relation;
    return Read(id, kTrees, TreeItem(nullptr), [&](const ControlTemplate &row) {
        // A null item asks for the first root item, so TreeChild(id, nullptr) starts a walk from
        // the top.
        return m_backend->Related(row, item, item != nullptr ? Relation::FirstChild : Relation::FirstRoot);
    });
}

TreeItem Dialog::SelectedTreeItem(int id) const {
    return Read(id, kTrees, TreeItem(nullptr), [&](const ControlTemplate &row) {
        return m_backend->Related(row, nullptr, DialogBackend::Relation::Selected);
    });
}

void Dialog::SelectTreeItem(int id, TreeItem item) {
    if (const ControlTemplate *row = Live(id, kTrees)) m_backend->SelectTreeItem(*row, item);
}

int Dialog::TreeItemHeight(int id) const {
    return Read(id, kTrees, 0, [this](const ControlTemplate &row) { return m_backend->TreeItemHeight(row); });
}

void Dialog::SetTreeItemHeight(int id, int pixels) {
    if (const ControlTemplate *row = Live(id, kTrees)) m_backend->SetTreeItemHeight(*row, pixels);
}

// ---- List views

void Dialog::SetListViewLook(int id, unsigned looks) {
    if (const ControlTemplate *row = Live(id, kLists)) m_backend->SetListViewLook(*row, looks);
}

void Dialog::InsertColumn(int id, int column, const std::string &title, int widthPixels) {
    if (const ControlTemplate *row = Live(id, kLists)) {
        const int count = m_backend->ColumnCount(*row);
        // Out-of-range columns are clamped to the end, as InsertListItem does with positions.
        m_backend->InsertColumn(*row, column < 0 || column > count ? count : column, title, widthPixels);
    }
}

int Dialog::ColumnCount(int id) const {
    return Read(id, kLists, 0, [this](const ControlTemplate &row) { return m_backend->ColumnCount(row); });
}

void Dialog::SetColumnTitle(int id, int column, const std::string &title) {
    const ControlTemplate *row = Live(id, kLists);
    // Unlike InsertColumn, an out-of-range column is ignored rather than clamped.
    if (row != nullptr && column >= 0 && column < m_backend->ColumnCount(*row))
        m_backend->SetColumnTitle(*row, column, title);
}

int Dialog::InsertRow(int id, int row, const std::vector<std::string> &cells) {
    return Read(id, kLists, -1, [&](const ControlTemplate &list) {
        const int count = m_backend->RowCount(list);
        // The same clamp as for columns: with 5 rows, row -1 or 9 is inserted at 5.
        return m_backend->InsertRow(list, row < 0 || row > count ? count : row, cells);
    });
}

void Dialog::DeleteAllRows(int id) {
    if (const ControlTemplate *row = Live(id, kLists)) m_backend->DeleteAllRows(*row);
}

std::string Dialog::CellText(int id, int row, int column) const {
    return Read(id, kLists, std::string(),
                [&](const ControlTemplate &list) { return m_backend->CellText(list, row, column); });
}

// ---- IPv4 address controls

Ipv4Octets Dialog::Address(int id) const {
    return Read(id, kAddresses, Ipv4Octets{}, [this](const ControlTemplate &row) { return m_backend->Address(row); });
}

void Dialog::SetAddress(int id, const Ipv4Octets &octets) {
    if (const ControlTemplate *row = Live(id, kAddresses)) m_backend->SetAddress(*row, octets);
}

void Dialog::ClearAddress(int id) {
    // nullopt leaves the address control empty rather than setting it to 0.0.0.0.
    if (const ControlTemplate *row = Live(id, kAddresses)) m_backend->SetAddress(*row, std::nullopt);
}

// ---- Events, timers, messages

void Dialog::On(int id, Event event, std::function<void()> handler) {
    // Wrapped into the item-taking form, which drops the item.
    On(id, event, std::function<void(int)>([handler = std::move(handler)](int) { handler(); }));
}

void Dialog::On(int id, Event event, std::function<void(int item)> handler) {
    // Unknown ids are refused (and reported by Row), except Clicked on OK or Cancel. A second
    // handler for the same id and event replaces the first.
    if (!(event == Event::Clicked && IsCommandId(id)) && Row(id) == nullptr) return;
    m_handlers[{id, event}] = std::move(handler);
}

void Dialog::Notified(int id, Event event, int item) {
    const auto handler = m_handlers.find({id, event});
    // OK and Cancel are commands as much as buttons: a handler of the
    // button takes their place, as the Windows dialog manager routes them.
    if (event == Event::Clicked && IsCommandId(id) && handler == m_handlers.end()) {
        if (id == kIdOk)
            OnOK();
        else
            OnCancel();
        return;
    }
    if (handler == m_handlers.end()) return;
    const auto &rows = m_template.controls;
    const auto row   = std::find_if(rows.begin(), rows.end(), [id](const ControlTemplate &r) { return r.id == id; });
    // Without a row only OK and Cancel pass; with a row its kind must send the event, as Sends
    // decides.
    if (row == rows.end() ? !IsCommandId(id) : !Sends(row->kind, event)) return;
    // A handler may replace itself; the call runs on a copy.
    const std::function<void(int)> run = handler->second;
    run(item);
}

void Dialog::SetTimer(int timerId, int milliseconds, std::function<void()> tick) {
    // Any earlier timer with this id is stopped first, so one id never has two backend timers.
    KillTimer(timerId);
    m_timers[timerId] = Timer{std::move(tick), m_backend->StartTimer(timerId, milliseconds)};
}

void Dialog::KillTimer(int timerId) {
    // A timer may be killed from its own tick.
    const auto timer = m_timers.find(timerId);
    if (timer == m_timers.end()) return;
    m_backend->StopTimer(timerId, timer->second.running);
    m_timers.erase(timer);
}

void Dialog::TimerFired(int timerId) {
    const auto tick = m_timers.find(timerId);
    if (tick == m_timers.end()) return;
    // A copy, so that a KillTimer from inside the tick, which erases the map entry, does not
    // destroy the function while it runs.
    const std::function<void()> run = tick->second.tick;
    run();
}

void Dialog::OnMessage(std::uint32_t message, std::function<void()> handler) {
    m_messages[message] = std::move(handler);
}

// False when no handler is registered for the message. The handler runs on a copy, so it may
// replace itself through OnMessage.
bool Dialog::MessageArrived(std::uint32_t message) {
    const auto handler = m_messages.find(message);
    if (handler == m_messages.end()) return false;
    const std::function<void()> run = handler->second;
    run();
    return true;
}

void Dialog::Post(std::uint32_t message) { m_backend->Post(message); }

void *Dialog::NativeWindow() const { return m_backend->NativeWindow(); }

} // namespace ui
