/*
 * Gives a Qt dialog its caption and control texts from a language file. LoadLanguage reads the
 * chosen file into a fresh CIniFile table; ApplyToDialog then walks the dialog's controls, and
 * ApplyToControl sets plain texts or hands combo boxes, list views and tab bars to helpers that
 * split the value at the separators. ApplyToDialog holds m_lock while m_pDlg and m_pChild point at
 * the dialog and the control being visited.
 */
#include "config/mutilanguage.h"

#include <QComboBox>
#include <QTabBar>
#include <QTreeWidget>

#include <filesystem>
#include <system_error>

#include "config/systemlanguage.h"
#include "ui/qt/control_identity.h"
#include "ui/qt/dialog.h"

namespace {

// Items, column titles and tab captions are separated by a backslash and
// the letter n, written as two characters.
const QString kSeparator = QStringLiteral("\\n");

// Language numbers run below the count of these names.
constexpr int kLanguageTypeCount = 20;

// Titles after the first separator, one per separator; a value without any
// separator gives none.
QStringList TitlesOf(const QString& value)
{
    const qsizetype first = value.indexOf(kSeparator);
    if (first < 0)
        return {};
    // The 2 is the separator's length: for x followed by separator, A, separator, separator, C the
    // titles are A, an empty one and C.
    return value.mid(first + 2).split(kSeparator);
}

} // namespace

CMutiLanguage::CMutiLanguage() : m_pTable(std::make_unique<CIniFile>())
{
    for (int i = 0; i < kLanguageTypeCount; ++i)
        m_langNames[i] = "LangType" + std::to_string(i);
}

CMutiLanguage::~CMutiLanguage() = default;

bool CMutiLanguage::LoadLanguage(int selector)
{
    // The table is replaced first, so texts of an earlier language never survive a later call,
    // even one that returns early.
    m_pTable = std::make_unique<CIniFile>();
    if (m_langNames.empty())
        return false;
    const int language = cfg::ResolveLanguage(selector, cfg::SystemDefaultLangId());
    m_nLanguage = language;
    if (language == 1)
        return true; // the built-in texts: every lookup in the empty table fails
    m_strDir = GetModuleDir();
    // A negative number cast to unsigned exceeds the 20 names, so it returns false here.
    if (static_cast<unsigned>(language) > m_langNames.size())
        return false;
    // With a program folder of /opt/app and language 2 this is /opt/app/Lang/ZALConfig2.txt.
    m_strFile = m_strDir + "/Lang/ZALConfig" + std::to_string(language) + ".txt";
    return m_pTable->Load(m_strFile);
}

void CMutiLanguage::ApplyToDialog(ui::Dialog* dialog, const std::string& section)
{
    const std::lock_guard<std::mutex> lock(m_lock);
    m_pDlg = dialog;
    if (m_pDlg == nullptr)
        return;
    QString caption = m_pDlg->windowTitle();
    // A failed lookup leaves the current title in place, so the caption changes only for keys the
    // table holds.
    LookupText(section, std::to_string(ui::ControlId(m_pDlg)), caption);
    if (!caption.isEmpty())
        m_pDlg->setWindowTitle(caption);
    for (QWidget* child : m_pDlg->Controls()) {
        m_pChild = child;
        ApplyToControl(m_pChild, section);
    }
    m_pChild = nullptr;
}

void CMutiLanguage::ApplyToControl(QWidget* control, const std::string& section)
{
    if (control == nullptr)
        return;
    const QString className = ui::WindowClassName(control).trimmed();
    const int id = ui::ControlId(control);
    const std::string key = std::to_string(id);
    if (className == QLatin1String("ComboBox") || className == QLatin1String("SysListView32") ||
        className == QLatin1String("SysTabControl32")) {
        QString value;
        LookupText(section, key, value);
        if (className == QLatin1String("ComboBox"))
            ApplyComboBox(control, value);
        else if (className == QLatin1String("SysListView32"))
            ApplyListView(control, value);
        else
            ApplyTabControl(control, value);
        return;
    }
    // Plain controls outside 1 to 0xFFFE are left as they are.
    if (id < 1 || id > 0xFFFE)
        return;
    QString text;
    LookupText(section, key, text);
    if (!text.isEmpty())
        ui::SetWindowText(control, text);
}

bool CMutiLanguage::LookupText(const std::string& section, const std::string& key, QString& text) const
{
    std::string value;
    if (!m_pTable->GetString(section, key, value))
        return false;
    // The stored bytes are read as UTF-8; on a miss the caller's text stays untouched.
    text = QString::fromStdString(value);
    return true;
}

std::string CMutiLanguage::GetModuleDir()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

void CMutiLanguage::ApplyComboBox(QWidget* control, const QString& value)
{
    auto* combo = qobject_cast<QComboBox*>(control);
    if (combo == nullptr)
        return;
    // The value begins with a separator; item i is the text after the i-th.
    qsizetype start = 2;
    for (int i = 0; i < combo->count(); ++i) {
        qsizetype end = value.indexOf(kSeparator, start);
        if (end < 0)
            end = value.size();
        // For separator, A, separator, B on a three-item box, item 0 becomes A, item 1 B, and item
        // 2, finding no text, keeps its own; an empty value changes nothing.
        const QString item = end > start ? value.mid(start, end - start) : QString();
        start = end + 2;
        if (!item.isEmpty()) {
            // A replaced item keeps its place and loses its attached value.
            combo->setItemText(i, item);
            // Clearing the data removes the value stored under the default user role.
            combo->setItemData(i, QVariant());
        }
    }
}

void CMutiLanguage::ApplyListView(QWidget* control, const QString& value)
{
    // A control that is not a QTreeWidget is skipped even when its class name says list view.
    auto* list = qobject_cast<QTreeWidget*>(control);
    if (list == nullptr)
        return;
    const QStringList titles = TitlesOf(value);
    for (int i = 0; i < list->columnCount() && i < titles.size(); ++i) {
        if (!titles[i].isEmpty())
            list->headerItem()->setText(i, titles[i]);
    }
}

void CMutiLanguage::ApplyTabControl(QWidget* control, const QString& value)
{
    auto* tabs = qobject_cast<QTabBar*>(control);
    if (tabs == nullptr)
        return;
    const QStringList titles = TitlesOf(value);
    for (int i = 0; i < tabs->count() && i < titles.size(); ++i) {
        if (!titles[i].isEmpty())
            tabs->setTabText(i, titles[i]);
    }
}
