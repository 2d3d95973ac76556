// What every backend of the dialog layer does alike, as one table of cases
// that the Qt tests (tests/ui) and the Win32 tests under wine
// (tests/windows/dialogs) both run. A case registers handlers that write
// what they see, has a user (a backend's Driver) or the code act, and lists
// what the dialog saw. A user's action may make a control tell the same
// thing more than once (a field of an address per key); repeats in a row
// are written once.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/dialog.h"
#include "ui/testing/unknown_id.h"

namespace conformance {

enum : int { kEdit = 10, kCheck, kList, kCombo, kTree, kAddress, kButton, kLabel };

inline const ui::DialogTemplate &CaseTemplate() {
    using enum ui::ControlKind;
    static const ui::DialogTemplate dialog{4100,
                                           ui::DialogStyle::Popup,
                                           "一致",
                                           "MS Shell Dlg",
                                           8,
                                           300,
                                           160,
                                           {
                                               {kEdit, Edit, "", 5, 5, 80, 12},
                                               {kCheck, CheckBox, "选中", 90, 5, 60, 10},
                                               {kList, DropDownList, "", 5, 22, 80, 60, ui::kNone, {"常开", "常闭"}},
                                               {kCombo, DropDownCombo, "", 90, 22, 60, 60},
                                               {kTree, Tree, "", 5, 40, 80, 80, ui::kBorder | ui::kShowSelAlways},
                                               {kAddress, Ipv4Address, "", 110, 125, 90, 13},
                                               {kButton, PushButton, "保存", 210, 125, 40, 14},
                                               {kLabel, StaticLeft, "提示", 5, 145, 100, 10},
                                               {ui::kIdOk, DefPushButton, "OK", 245, 140, 50, 14},
                                           }};
    return dialog;
}

// A user's hands on a backend's controls.
class Driver {
public:
    virtual ~Driver()                              = default;
    virtual void Click(ui::Dialog &dialog, int id) = 0;
    // Keys typed at the end of an edit box (or a combo box's edit part).
    virtual void TypeKeys(ui::Dialog &dialog, int id, const std::string &text) = 0;
    // One digit key in the first field of an address control.
    virtual void TypeAddressDigit(ui::Dialog &dialog, int id) = 0;
    // The Down key in a closed drop-down list.
    virtual void PickNext(ui::Dialog &dialog, int id) = 0;
    // Enter or Escape pressed with the keyboard focus on control `id`.
    virtual void Enter(ui::Dialog &dialog, int id)  = 0;
    virtual void Escape(ui::Dialog &dialog, int id) = 0;
    virtual void CloseBox(ui::Dialog &dialog)       = 0;
};

enum class Act {
    // by the user
    Click,
    TypeKeys,
    TypeAddressDigit,
    PickNext,
    Enter,
    Escape,
    CloseBox,
    // by the code
    SetText,
    SetCurSel,
    AddEntry,
    FindEntry,
    ReadText,
    AddTreeItem,
    SelectFirstTreeItem
};

struct Step {
    Act act;
    int id           = 0;
    std::string text = {};
    int position     = 0;
};

struct Handler {
    int id;
    ui::Event event;
};

struct Case {
    const char *name;
    std::vector<Handler> handlers;
    std::vector<Step> steps;
    std::vector<std::string> seen;
};

inline std::string EventName(ui::Event event) {
    switch (event) {
    case ui::Event::Clicked:
        return "clicked";
    case ui::Event::Changed:
        return "changed";
    case ui::Event::SelectionChanged:
        return "selection";
    case ui::Event::EditDone:
        return "done";
    case ui::Event::DoubleClicked:
        return "double-clicked";
    }
    return "?";
}

inline const std::vector<Case> &Cases() {
    using ui::Event;
    static const std::vector<Case> cases{
        // Which event each kind of control sends.
        {"a button's click", {{kButton, Event::Clicked}}, {{Act::Click, kButton}}, {"16 clicked -1"}},
        {"a check box's click", {{kCheck, Event::Clicked}}, {{Act::Click, kCheck}}, {"11 clicked -1"}},
        {"typing in an edit box", {{kEdit, Event::Changed}}, {{Act::TypeKeys, kEdit, "7"}}, {"10 changed -1"}},
        {"the code's text in an edit box", {{kEdit, Event::Changed}}, {{Act::SetText, kEdit, "x"}}, {"10 changed -1"}},
        {"a pick in a drop-down list, not the code's selection",
         {{kList, Event::SelectionChanged}},
         {{Act::SetCurSel, kList, "", 0}, {Act::PickNext, kList}},
         {"12 selection 1"}},
        {"a typed text finished by Enter in a drop-down combo, which is no OK",
         {{kCombo, Event::EditDone}},
         {{Act::TypeKeys, kCombo, "9"}, {Act::Enter, kCombo}},
         {"13 done -1"}},
        {"typing in an address control",
         {{kAddress, Event::Changed}},
         {{Act::TypeAddressDigit, kAddress}},
         {"15 changed -1"}},
        {"the code's selection in a tree",
         {{kTree, Event::SelectionChanged}},
         {{Act::AddTreeItem, kTree, "串口"}, {Act::SelectFirstTreeItem, kTree}},
         {"14 selection -1"}},
        {"a handler of one kind hears no other",
         {{kEdit, Event::Clicked}, {kButton, Event::Changed}},
         {{Act::TypeKeys, kEdit, "1"}, {Act::Click, kButton}},
         {}},
        // OK and Cancel.
        {"the OK button without a handler", {}, {{Act::Click, ui::kIdOk}}, {"OnOK"}},
        {"Enter on an edit box", {}, {{Act::Enter, kEdit}}, {"OnOK"}},
        {"Escape", {}, {{Act::Escape, kEdit}}, {"OnCancel"}},
        {"the close box", {}, {{Act::CloseBox}}, {"OnCancel"}},
        {"a Clicked handler on OK takes OnOK's place",
         {{ui::kIdOk, Event::Clicked}},
         {{Act::Click, ui::kIdOk}},
         {"1 clicked -1"}},
        {"and so for Enter", {{ui::kIdOk, Event::Clicked}}, {{Act::Enter, kEdit}}, {"1 clicked -1"}},
        {"a Clicked handler on Cancel takes Escape, with no Cancel button",
         {{ui::kIdCancel, Event::Clicked}},
         {{Act::Escape, kEdit}},
         {"2 clicked -1"}},
        // List search, and identifiers the template lacks.
        {"list search is exact, case and all",
         {},
         {{Act::AddEntry, kCombo, "b"},
          {Act::AddEntry, kCombo, "a"},
          {Act::AddEntry, kCombo, "A"},
          {Act::FindEntry, kCombo, "a"},
          {Act::FindEntry, kCombo, "c"}},
         {"entry 0", "entry 1", "entry 2", "found 1", "found -1"}},
        {"an unknown identifier is reported, a known one of another kind is not",
         {{4711, Event::Clicked}},
         {{Act::ReadText, 4712}, {Act::FindEntry, kEdit, "a"}, {Act::ReadText, kLabel}},
         {"unknown 4711", "unknown 4712", "text ", "found -1", "text 提示"}},
    };
    return cases;
}

// The dialog a case runs on: OK and Cancel write what they would do.
class CaseDialog : public ui::Dialog {
public:
    explicit CaseDialog(std::vector<std::string> &seen) : ui::Dialog(CaseTemplate(), nullptr), m_seen(seen) {}

protected:
    void OnOK() override { m_seen.push_back("OnOK"); }
    void OnCancel() override { m_seen.push_back("OnCancel"); }

private:
    std::vector<std::string> &m_seen;
};

inline void Write(std::vector<std::string> &seen, std::string what) {
    if (seen.empty() || seen.back() != what) seen.push_back(std::move(what));
}

// What the dialog saw in `c`, driven by `driver`; the dialog is created,
// not shown, unless `show` makes it so first.
inline std::vector<std::string> Run(const Case &c, Driver &driver, const std::function<void(ui::Dialog &)> &show = {}) {
    std::vector<std::string> seen;
    const ui::UnknownIdHandler previous =
        ui::SetUnknownIdHandler([&seen](const ui::Dialog &, int id) { Write(seen, "unknown " + std::to_string(id)); });
    {
        CaseDialog dialog(seen);
        dialog.Create();
        if (show) show(dialog);
        for (const Handler &h : c.handlers) {
            dialog.On(h.id, h.event, [&seen, h](int item) {
                Write(seen, std::to_string(h.id) + " " + EventName(h.event) + " " + std::to_string(item));
            });
        }
        for (const Step &s : c.steps) {
            switch (s.act) {
            case Act::Click:
                driver.Click(dialog, s.id);
                break;
            case Act::TypeKeys:
                driver.TypeKeys(dialog, s.id, s.text);
                break;
            case Act::TypeAddressDigit:
                driver.TypeAddressDigit(dialog, s.id);
                break;
            case Act::PickNext:
                driver.PickNext(dialog, s.id);
                break;
            case Act::Enter:
                driver.Enter(dialog, s.id);
                break;
            case Act::Escape:
                driver.Escape(dialog, s.id);
                break;
            case Act::CloseBox:
                driver.CloseBox(dialog);
                break;
            case Act::SetText:
                dialog.SetItemText(s.id, s.text);
                break;
            case Act::SetCurSel:
                dialog.SetCurSel(s.id, s.position);
                break;
            case Act::AddEntry:
                Write(seen, "entry " + std::to_string(dialog.AddListItem(s.id, s.text)));
                break;
            case Act::FindEntry:
                Write(seen, "found " + std::to_string(dialog.FindListItem(s.id, s.text)));
                break;
            case Act::ReadText:
                Write(seen, "text " + dialog.ItemText(s.id));
                break;
            case Act::AddTreeItem:
                dialog.InsertTreeItem(s.id, nullptr, s.text, -1, 0);
                break;
            case Act::SelectFirstTreeItem:
                dialog.SelectTreeItem(s.id, dialog.TreeChild(s.id, nullptr));
                break;
            }
        }
    }
    ui::SetUnknownIdHandler(previous);
    return seen;
}

} // namespace conformance
