/*
 * Builds an extended dialog template in memory from a DialogTemplate table. ClassOf turns each
 * control's kind and flag bits into a window class name and styles. The constructor uses
 * TemplateWriter to append, in order, the header, the font block and then one item per control to
 * the word vector the object owns. Every field is written as 16-bit words: DWORDs low word first,
 * and strings as NUL-terminated UTF-16 runs.
 */
#include "ui/win32/in_memory_template.h"

#include <commctrl.h>

#include <string_view>

#include "ui/win32/utf16.h"

namespace ui::win32 {
namespace {

// Writes the fields of the template in order, padding as the format asks.
class TemplateWriter {
public:
    // Holds a reference only, so the writer must not outlive the vector it appends to.
    explicit TemplateWriter(std::vector<WORD> &words) : m_words(words) {}

    void Word(WORD value) { m_words.push_back(value); }
    // Low word first matches the little-endian layout: 0x00010002 is written as 0x0002 and then
    // 0x0001.
    void Dword(DWORD value) {
        Word(LOWORD(value));
        Word(HIWORD(value));
    }
    // The cast goes through short so that a negative coordinate keeps its bits: -1 is written as
    // 0xFFFF.
    void Short(int value) { Word(static_cast<WORD>(static_cast<short>(value))); }
    // Each wchar_t is one 16-bit unit on Windows and is stored as one word. An empty text writes
    // only the terminating zero.
    void Text(std::wstring_view text) {
        m_words.insert(m_words.end(), text.begin(), text.end());
        Word(0);
    }
    // Two words make a DWORD, so an odd word count gets one zero word: after 13 words, one pad
    // makes 14.
    void AlignToDword() {
        if (m_words.size() % 2 != 0) Word(0);
    }

private:
    std::vector<WORD> &m_words;
};

DWORD DialogStyle(const DialogTemplate &dialog) {
    // DS_SETFONT tells the dialog manager that the header carries the point size, weight, italic,
    // charset and face, which the constructor always writes.
    const DWORD font = DS_SETFONT;
    if (dialog.style == ui::DialogStyle::Child) return WS_CHILD | DS_CONTROL | font; // hidden until the page is shown
    return WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | font;
}

} // namespace

ControlClass ClassOf(const ControlTemplate &control) {
    const unsigned style = control.style;
    // Every control is a visible child. kBorder is used only by the tree and the list view, while
    // an edit box is always bordered.
    DWORD common         = WS_CHILD | WS_VISIBLE;
    if (style & kDisabled) common |= WS_DISABLED;
    const DWORD border = (style & kBorder) ? WS_BORDER : 0;
    switch (control.kind) {
    case ControlKind::StaticLeft:
        return {L"STATIC", common | SS_LEFT, 0};
    case ControlKind::StaticRight:
        return {L"STATIC", common | SS_RIGHT, 0};
    case ControlKind::StaticCenter:
        return {L"STATIC", common | SS_CENTER, 0};
    case ControlKind::Edit: {
        DWORD edit = common | WS_BORDER | WS_TABSTOP;
        if (style & kMultiLine)
            edit |= ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL;
        else
            edit |= ES_AUTOHSCROLL;
        if (style & kReadOnly) edit |= ES_READONLY;
        return {L"EDIT", edit, 0};
    }
    case ControlKind::PushButton:
        return {L"BUTTON", common | WS_TABSTOP | BS_PUSHBUTTON, 0};
    case ControlKind::DefPushButton:
        return {L"BUTTON", common | WS_TABSTOP | BS_DEFPUSHBUTTON, 0};
    case ControlKind::CheckBox:
        return {L"BUTTON", common | WS_TABSTOP | BS_AUTOCHECKBOX | ((style & kLeftText) ? BS_LEFTTEXT : 0), 0};
    case ControlKind::GroupBox:
        return {L"BUTTON", common | BS_GROUPBOX, 0};
    case ControlKind::DropDownList:
        return {L"COMBOBOX", common | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0};
    case ControlKind::DropDownCombo:
        return {L"COMBOBOX", common | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, 0};
    case ControlKind::Tree: {
        DWORD tree = common | border | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES;
        if (style & kLinesAtRoot) tree |= TVS_LINESATROOT;
        if (style & kShowSelAlways) tree |= TVS_SHOWSELALWAYS;
        if (style & kNoScroll) tree |= TVS_NOSCROLL;
        if (style & kNoHScroll) tree |= TVS_NOHSCROLL;
        return {WC_TREEVIEWW, tree, 0};
    }
    case ControlKind::ListViewReport:
        return {WC_LISTVIEWW,
                common | border | WS_TABSTOP | LVS_REPORT | ((style & kShowSelAlways) ? LVS_SHOWSELALWAYS : 0), 0};
    case ControlKind::Ipv4Address:
        return {WC_IPADDRESSW, common | WS_TABSTOP, 0};
    }
    // Reached only for a kind value outside the enumerators above; such a control becomes a plain
    // static with no text alignment style.
    return {L"STATIC", common, 0};
}

InMemoryTemplate::InMemoryTemplate(const DialogTemplate &dialog) {
    TemplateWriter out(m_words);
    out.Word(1);      // dlgVer
    out.Word(0xFFFF); // signature: the extended form
    out.Dword(0);     // helpID
    out.Dword(0);     // exStyle
    out.Dword(DialogStyle(dialog));
    out.Word(static_cast<WORD>(dialog.controls.size()));
    out.Short(0);
    out.Short(0);
    out.Short(dialog.cx);
    out.Short(dialog.cy);
    out.Word(0); // no menu
    out.Word(0); // the dialog class
    out.Text(Utf16(dialog.caption));
    // This font block exists because DialogStyle always sets DS_SETFONT.
    out.Word(static_cast<WORD>(dialog.pointSize));
    out.Word(FW_NORMAL);
    // The italic flag is the low byte and the charset is the high byte of this word.
    out.Word(MAKEWORD(FALSE, DEFAULT_CHARSET)); // italic, charset
    out.Text(Utf16(dialog.fontFace));

    for (const ControlTemplate &control : dialog.controls) {
        // Every item must start on a DWORD boundary, and the previous item can end on an odd word.
        out.AlignToDword();
        const ControlClass cls = ClassOf(control);
        out.Dword(0); // helpID
        out.Dword(cls.exStyle);
        out.Dword(cls.style);
        out.Short(control.x);
        out.Short(control.y);
        out.Short(control.cx);
        out.Short(control.cy);
        // The extended item form takes the identifier as a full DWORD.
        out.Dword(static_cast<DWORD>(control.id));
        // The class is given by name rather than by ordinal.
        out.Text(cls.name);
        out.Text(Utf16(control.text));
        // A zero size means no creation data follows. The next item's padding comes from
        // AlignToDword.
        out.Word(0); // no creation data
    }
}

} // namespace ui::win32
