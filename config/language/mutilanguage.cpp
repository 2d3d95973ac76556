#include "config/language/mutilanguage.h"

#include <vector>

#include "config/language/platform.h"
#include "config/language/systemlanguage.h"
#include "ui/control_class.h"
#include "ui/dialog.h"

namespace {

// Items, column titles and tab captions are separated by a backslash and
// the letter n, written as two characters.
constexpr std::string_view kSeparator = "\\n";

// Language numbers run below the count of these names.
constexpr int kLanguageTypeCount = 20;

// Control identifier of a top-level dialog, as the window system reports it.
constexpr int kDialogId = 0;

// Titles after the first separator, one per separator; a value without any
// separator gives none.
std::vector<std::string> TitlesOf(const std::string &value) {
    std::vector<std::string> titles;
    std::size_t start = value.find(kSeparator);
    if (start == std::string::npos) return titles;
    for (start += kSeparator.size();;) {
        const std::size_t end = value.find(kSeparator, start);
        titles.push_back(value.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return titles;
        start = end + kSeparator.size();
    }
}

} // namespace

CMutiLanguage::CMutiLanguage() : m_pTable(std::make_unique<CIniFile>()) {
    for (int i = 0; i < kLanguageTypeCount; ++i) m_langNames[i] = "LangType" + std::to_string(i);
}

CMutiLanguage::~CMutiLanguage() = default;

bool CMutiLanguage::LoadLanguage(int selector) {
    m_pTable = std::make_unique<CIniFile>();
    if (m_langNames.empty()) return false;
    const int language = cfg::ResolveLanguage(selector, cfg::SystemDefaultLangId());
    m_nLanguage        = language;
    if (language == 1) return true; // the built-in texts: every lookup in the empty table fails
    m_strDir = GetModuleDir();
    if (static_cast<unsigned>(language) > m_langNames.size()) return false;
    m_strFile = m_strDir + "/Lang/ZALConfig" + std::to_string(language) + ".txt";
    return m_pTable->Load(m_strFile);
}

void CMutiLanguage::ApplyToDialog(ui::Dialog *dialog, const std::string &section) {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_pDlg = dialog;
    if (m_pDlg == nullptr) return;
    std::string caption = m_pDlg->Caption();
    LookupText(section, std::to_string(kDialogId), caption);
    if (!caption.empty()) m_pDlg->SetCaption(caption);
    for (const ui::ControlTemplate &child : m_pDlg->Template().controls) {
        m_pChild = &child;
        ApplyToControl(m_pChild, section);
    }
    m_pChild = nullptr;
}

void CMutiLanguage::ApplyToControl(const ui::ControlTemplate *control, const std::string &section) {
    if (control == nullptr || m_pDlg == nullptr) return;
    const std::string_view className = ui::WindowClassName(control->kind);
    const int id                     = control->id;
    const std::string key            = std::to_string(id);
    if (className == "ComboBox" || className == "SysListView32") {
        std::string value;
        LookupText(section, key, value);
        if (className == "ComboBox")
            ApplyComboBox(id, value);
        else
            ApplyListView(id, value);
        return;
    }
    if (id < 1 || id > 0xFFFE) return;
    std::string text;
    LookupText(section, key, text);
    if (!text.empty()) m_pDlg->SetItemText(id, text);
}

bool CMutiLanguage::LookupText(const std::string &section, const std::string &key, std::string &text) const {
    return m_pTable->GetString(section, key, text);
}

std::string CMutiLanguage::GetModuleDir() { return cfg::ProgramFolder(); }

void CMutiLanguage::ApplyComboBox(int id, const std::string &value) {
    // The value begins with a separator; item i is the text after the i-th.
    std::size_t start = kSeparator.size();
    const int count   = m_pDlg->ListItemCount(id);
    for (int i = 0; i < count; ++i) {
        std::size_t end = value.find(kSeparator, start);
        if (end == std::string::npos) end = value.size();
        const std::string item = end > start ? value.substr(start, end - start) : std::string();
        start                  = end + kSeparator.size();
        if (!item.empty()) {
            // A replaced item keeps its place and loses its attached value.
            const bool selected = m_pDlg->CurSel(id) == i;
            m_pDlg->DeleteListItem(id, i);
            m_pDlg->InsertListItem(id, i, item);
            if (selected) m_pDlg->SetCurSel(id, i);
        }
    }
}

void CMutiLanguage::ApplyListView(int id, const std::string &value) {
    const std::vector<std::string> titles = TitlesOf(value);
    const int count                       = m_pDlg->ColumnCount(id);
    for (int i = 0; i < count && static_cast<std::size_t>(i) < titles.size(); ++i) {
        if (!titles[static_cast<std::size_t>(i)].empty())
            m_pDlg->SetColumnTitle(id, i, titles[static_cast<std::size_t>(i)]);
    }
}
