// These tests write <test program folder>/Lang, so CTest runs them one at a
// time (RESOURCE_LOCK).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "config/command/dlgselchnnel.h"
#include "config/main/dlgconfigmain.h"
#include "config/main/qmrconfigapp.h"
#include "config/language/mutilanguage.h"
#include "language_file_cases.h"
#include "resources/dialog_templates.h"
#include "resources/dialogs/config_main_ids.h"
#include "resources/dialogs/sel_channel_ids.h"
#include "resources/resource_ids.h"
#include "temp_dir.h"
#include "ui/dialog.h"
#include "ui/testing/dialog_readers.h"

namespace {

namespace fs = std::filesystem;

// Each test starts with an empty Lang folder beside the module. LC_ALL and LC_MESSAGES are cleared
// and LANG is set to C, so the locale is C unless a case sets LC_ALL itself.
class LanguageFileTest : public testing::Test {
protected:
    void SetUp() override {
        m_langDir = fs::path(CMutiLanguage::GetModuleDir()) / "Lang";
        fs::remove_all(m_langDir);
        fs::create_directories(m_langDir);
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_MESSAGES");
        ::setenv("LANG", "C", 1);
    }
    // Removing the folder keeps one test's language file from reaching the next.
    void TearDown() override { fs::remove_all(m_langDir); }

    void WriteLanguageFile(std::string_view bytes) const { WriteFile(m_langDir / "ZALConfig2.txt", bytes); }

    // Lists the file names in the Lang folder, used to prove that loading opened or created
    // nothing else.
    std::set<std::string> LangFolder() const {
        std::set<std::string> names;
        for (const auto &entry : fs::directory_iterator(m_langDir)) names.insert(entry.path().filename().string());
        return names;
    }

    fs::path m_langDir;
};

TEST_F(LanguageFileTest, SelectorChoosesTheLanguageAndWhetherTheFileIsRead) {
    WriteLanguageFile("[T]\n0=第二语言\n");
    struct Case {
        int selector;
        const char *locale; // LC_ALL, or null for the C locale
        int language;
        bool result;
        bool fileRead;
    };
    // Selector 0 follows the locale: Chinese gives language 1 without reading the file, while
    // English or C gives 2 and reads it. Selectors 1 and 5 give 1 without the file, and 2 reads
    // it. Selector -1 fails with language -1.
    const Case cases[] = {
        {0, "zh_CN.UTF-8", 1, true, false}, {0, "en_US.UTF-8", 2, true, true}, {0, nullptr, 2, true, true},
        {1, nullptr, 1, true, false},       {2, nullptr, 2, true, true},       {5, nullptr, 1, true, false},
        {-1, nullptr, -1, false, false},
    };
    for (const Case &c : cases) {
        // LC_ALL overrides LANG, so setting or clearing it alone decides which locale selector 0
        // sees.
        if (c.locale != nullptr)
            ::setenv("LC_ALL", c.locale, 1);
        else
            ::unsetenv("LC_ALL");
        CMutiLanguage language;
        EXPECT_EQ(language.LoadLanguage(c.selector), c.result) << c.selector;
        EXPECT_EQ(language.Language(), c.language) << c.selector;
        std::string text;
        EXPECT_EQ(language.LookupText("T", "0", text), c.fileRead) << c.selector;
        if (c.fileRead) {
            EXPECT_EQ(text, "第二语言");
            EXPECT_EQ(language.FilePath(), (m_langDir / "ZALConfig2.txt").string());
        }
        // Each case must leave the folder holding only the written file.
        EXPECT_EQ(LangFolder(), std::set<std::string>{"ZALConfig2.txt"}) << "no other file opened or made";
    }
}

// Loading language 2 with the folder present but no file creates an empty file. After the folder
// is removed, loading fails and the folder is not recreated.
TEST_F(LanguageFileTest, MissingFileIsCreatedOnlyWhenTheLangFolderExists) {
    CMutiLanguage language;
    EXPECT_TRUE(language.LoadLanguage(2));
    EXPECT_EQ(LangFolder(), std::set<std::string>{"ZALConfig2.txt"});
    EXPECT_EQ(fs::file_size(m_langDir / "ZALConfig2.txt"), 0u);
    fs::remove_all(m_langDir);
    EXPECT_FALSE(language.LoadLanguage(2));
    EXPECT_FALSE(fs::exists(m_langDir));
}

TEST_F(LanguageFileTest, GbkFileGivesTheChannelDialogItsCaptionAndButtonTexts) {
    // The GBK-encoded file must be read into the same texts a UTF-8 file would give.
    WriteLanguageFile(languagecases::kGbkChannelFile);
    CMutiLanguage language;
    ASSERT_TRUE(language.LoadLanguage(2));
    ui::Dialog dialog(res::DialogTemplate(res::IDD_SEL_CHANNEL), nullptr);
    dialog.Create();
    language.ApplyToDialog(&dialog, "DlgSelChnnel");
    EXPECT_EQ(dialog.Caption(), "报警通道");
    EXPECT_EQ(dialog.ItemText(1), "确定");
    EXPECT_EQ(dialog.ItemText(2), "Cancel");
    // Labels the file does not name keep their template texts; IDC_FIRST_LABEL+15 is the sixteenth
    // label, "16".
    EXPECT_EQ(dialog.ItemText(res::sel_channel::IDC_FIRST_LABEL), "1");
    EXPECT_EQ(dialog.ItemText(res::sel_channel::IDC_FIRST_LABEL + 15), "16");
    // A null dialog is passed with nothing to check; the test only needs the call to return.
    language.ApplyToDialog(nullptr, "DlgSelChnnel");
}

TEST_F(LanguageFileTest, ListEntriesReplaceItemsAndColumnsBySeparator) {
    using enum ui::ControlKind;
    // The file has no key 0 for this section, so the caption "不变" must stay.
    const ui::DialogTemplate probe{900,
                                   ui::DialogStyle::Popup,
                                   "不变",
                                   "MS Shell Dlg",
                                   8,
                                   300,
                                   200,
                                   {
                                       {1100, DropDownList, "", 5, 5, 60, 60, ui::kNone, {"a", "b", "c", "d"}},
                                       {1101, ListViewReport, "", 5, 30, 200, 80},
                                       {1103, StaticLeft, "保持", 5, 140, 60, 10},
                                       {1104, Edit, "编辑", 5, 160, 60, 12},
                                   }};
    // Values split at the two-character sequence \n, and the text before the first separator is
    // dropped. For 1100, "\nX\n\nY" gives X, empty and Y for items 0 to 2. The empty entry leaves
    // item 1 as "b", and item 3 is untouched.
    WriteLanguageFile("[Probe]\n"
                      "1100=\\nX\\n\\nY\n"       // items 0 and 2
                      "1101=忽略\\n甲\\n\\n丙\n" // before the first separator: ignored
                      "1103=\n"                  // empty: the text stays
                      "1104=新文字\n");
    CMutiLanguage language;
    ASSERT_TRUE(language.LoadLanguage(2));
    ui::Dialog dialog(probe, nullptr);
    dialog.Create();
    // Items 0 and 1 get data 10 and 11. Item 0 is replaced and ends with 0; item 1 is not replaced
    // and keeps 11.
    dialog.SetListItemData(1100, 0, 10);
    dialog.SetListItemData(1100, 1, 11);
    // Item 2 is selected and then replaced, which checks that replacing an item keeps the
    // selection.
    dialog.SetCurSel(1100, 2);
    for (int i = 0; i < 4; ++i) dialog.InsertColumn(1101, i, "c" + std::to_string(i), 40);

    language.ApplyToDialog(&dialog, "Probe");

    EXPECT_EQ(dialog.Caption(), "不变");
    ASSERT_EQ(dialog.ListItemCount(1100), 4);
    EXPECT_EQ(dialog.ListItemText(1100, 0), "X");
    EXPECT_EQ(dialog.ListItemText(1100, 1), "b");
    EXPECT_EQ(dialog.ListItemText(1100, 2), "Y");
    EXPECT_EQ(dialog.ListItemText(1100, 3), "d");
    EXPECT_EQ(ui::testing::ListItemData(dialog, 1100, 0), 0) << "a replaced item loses its value";
    EXPECT_EQ(ui::testing::ListItemData(dialog, 1100, 1), 11);
    EXPECT_EQ(dialog.CurSel(1100), 2) << "a replaced item keeps its selection";
    EXPECT_EQ(ui::testing::ColumnTitle(dialog, 1101, 0), "甲");
    EXPECT_EQ(ui::testing::ColumnTitle(dialog, 1101, 1), "c1");
    EXPECT_EQ(ui::testing::ColumnTitle(dialog, 1101, 2), "丙");
    EXPECT_EQ(ui::testing::ColumnTitle(dialog, 1101, 3), "c3");
    EXPECT_EQ(dialog.ItemText(1103), "保持");
    EXPECT_EQ(dialog.ItemText(1104), "新文字");
}

// The file's caption and hint entries are ignored, since the caption stays the address and the
// hint stays empty. Its entry for control 1 is still applied.
TEST_F(LanguageFileTest, ConfigDialogKeepsAddressCaptionAndEmptyHintWhateverTheFileSays) {
    WriteLanguageFile("[DlgConfigMain]\n0=别的标题\n1002=提示文字\n1=确定\n");
    DlgConfigMain dialog(0, "10.1.1.1", 2, nullptr);
    dialog.Create();
    EXPECT_EQ(dialog.Caption(), "10.1.1.1");
    EXPECT_EQ(dialog.ItemText(res::config_main::IDC_HINT), "");
    EXPECT_EQ(dialog.ItemText(1), "确定");
}

TEST_F(LanguageFileTest, ShippedEnglishFileHasEveryTextOfTheTranslatedDialogs) {
    // ZAL_ENGLISH_LANGUAGE_FILE is the build-supplied path of the shipped English file.
    fs::copy_file(ZAL_ENGLISH_LANGUAGE_FILE, m_langDir / "ZALConfig2.txt");
    // DlgConfigMain loads its language into the application's shared CMutiLanguage, so this
    // reference sees what Create chose.
    CMutiLanguage &language = TheApp().m_language;

    // Language 0 on an English system, as the demo calls qmrConfig.
    DlgConfigMain main(0, "10.1.1.1", 0, nullptr);
    ASSERT_TRUE(main.Create());
    // Selector 0 under the C locale set in SetUp resolves to language 2, as the selector cases
    // show.
    ASSERT_EQ(language.Language(), 2);
    EXPECT_EQ(language.FilePath(), (m_langDir / "ZALConfig2.txt").string());
    // The channel dialog is a child of the main dialog and takes its texts from the same loaded
    // language.
    DlgSelChnnel channels(16, RelayStatePara{}, &main);
    ASSERT_TRUE(channels.Create());
    EXPECT_EQ(channels.Caption(), "Channels");
    EXPECT_EQ(channels.ItemText(1), "OK");
    EXPECT_EQ(channels.ItemText(2), "Cancel");

    // Every text the table can give (the caption, and each control with an
    // identifier), in English: no character outside ASCII.
    EXPECT_EQ(languagecases::TextsNotInEnglish(language), std::vector<std::string>{});
}

} // namespace
