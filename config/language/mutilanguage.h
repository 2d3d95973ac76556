// The text table that gives a dialog its caption and control texts from the
// language file the caller chose, in place of the built-in (template) texts.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "config/language/inifile.h"

namespace ui {
class Dialog;
struct ControlTemplate;
} // namespace ui

class CMutiLanguage {
public:
    CMutiLanguage();
    virtual ~CMutiLanguage();

    // Chooses the language (see qmrConfig) and reads its file into a fresh
    // table. FALSE when no file could be read for a language that has one.
    bool LoadLanguage(int selector);

    // Translates the caption and every direct child control of `dialog` from
    // `section` (by convention the dialog's class name); the controls are
    // visited in template order, the order the window system lists them.
    void ApplyToDialog(ui::Dialog *dialog, const std::string &section);
    void ApplyToControl(const ui::ControlTemplate *control, const std::string &section);

    bool LookupText(const std::string &section, const std::string &key, std::string &text) const;

    // Folder of the running program, without a trailing separator.
    static std::string GetModuleDir();

    int Language() const { return m_nLanguage; }
    const std::string &FilePath() const { return m_strFile; }

private:
    void ApplyComboBox(int id, const std::string &value);
    void ApplyListView(int id, const std::string &value);

    std::unique_ptr<CIniFile> m_pTable;
    int m_nLanguage                     = 1;
    ui::Dialog *m_pDlg                  = nullptr;
    const ui::ControlTemplate *m_pChild = nullptr; // the control being visited
    std::string m_strDir;
    std::string m_strFile;
    std::map<int, std::string> m_langNames;
    std::mutex m_lock;
};
