// Language files for the tests of every platform: one written by Windows in
// GBK, and what the shipped English file (config/Lang/ZALConfig2.txt) must
// give each dialog it translates.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "config/language/mutilanguage.h"
#include "resources/dialog_templates.h"
#include "resources/resource_ids.h"

namespace languagecases {

// [DlgSelChnnel] 0=报警通道 1=确定 2=Cancel, written by Windows in GBK.
inline constexpr char kGbkChannelFile[] =
    "[DlgSelChnnel]\r\n0=\xB1\xA8\xBE\xAF\xCD\xA8\xB5\xC0\r\n1=\xC8\xB7\xB6\xA8\r\n2=Cancel\r\n";

// The dialogs the English file translates: it must give each its caption
// and the text of every control of its template with an identifier and a text.
struct TranslatedDialog {
    const char *section; // the dialog's class name
    int templateId;
};
inline constexpr TranslatedDialog kTranslatedDialogs[] = {{"DlgConfigMain", res::IDD_CONFIG_MAIN},
                                                          {"DlgSelChnnel", res::IDD_SEL_CHANNEL}};

// "section key: text" for each text the table lacks or gives with a
// character outside ASCII; empty when every text is there in English.
inline std::vector<std::string> TextsNotInEnglish(const CMutiLanguage &language) {
    const auto english = [](const std::string &text) {
        return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
    };
    std::vector<std::string> wrong;
    for (const TranslatedDialog &dialog : kTranslatedDialogs) {
        std::vector<std::string> keys{"0"}; // the caption
        for (const ui::ControlTemplate &row : res::DialogTemplate(dialog.templateId).controls) {
            if (row.id >= 1 && !row.text.empty()) keys.push_back(std::to_string(row.id));
        }
        for (const std::string &key : keys) {
            std::string text;
            if (!language.LookupText(dialog.section, key, text) || !english(text))
                wrong.push_back(std::string(dialog.section) + " " + key + ": " + text);
        }
    }
    return wrong;
}

} // namespace languagecases
