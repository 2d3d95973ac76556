// What the shipped English file (config/Lang/ZALConfig2.txt) must give each
// dialog it translates: the caption and the text of every control of the
// template that has an identifier and a text, all of them in English. Read
// by the Linux and the Windows tests alike.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "config/language/mutilanguage.h"
#include "resources/dialog_templates.h"
#include "resources/resource_ids.h"

namespace englishcases {

struct TranslatedDialog {
    const char* section; // the dialog's class name
    int templateId;
};
inline constexpr TranslatedDialog kTranslatedDialogs[] = {{"DlgConfigMain", res::IDD_CONFIG_MAIN},
                                                          {"DlgSelChnnel", res::IDD_SEL_CHANNEL}};

// "section key: text" for each text the table lacks or gives with a
// character outside ASCII; empty when every text is there in English.
inline std::vector<std::string> TextsNotInEnglish(const CMutiLanguage& language)
{
    const auto english = [](const std::string& text) {
        return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
    };
    std::vector<std::string> wrong;
    for (const TranslatedDialog& dialog : kTranslatedDialogs) {
        std::vector<std::string> keys{"0"}; // the caption
        for (const ui::ControlTemplate& row : res::DialogTemplate(dialog.templateId).controls) {
            if (row.id >= 1 && !row.text.empty())
                keys.push_back(std::to_string(row.id));
        }
        for (const std::string& key : keys) {
            std::string text;
            if (!language.LookupText(dialog.section, key, text) || !english(text))
                wrong.push_back(std::string(dialog.section) + " " + key + ": " + text);
        }
    }
    return wrong;
}

} // namespace englishcases
