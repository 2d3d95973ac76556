// The language files on Windows, where an installation puts them:
// <program folder>\Lang\ZALConfig<n>.txt, found by the program's UTF-16 path
// and read with the Windows file functions, GBK through code page 936. The
// shipped English file must give every text the Linux test asks of it, and
// qmrConfig.dll, called with language 2, shows them.
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "config/language/mutilanguage.h"
#include "config_fixture.h"
#include "language_file_cases.h"
#include "resources/dialogs/alarmhost_cmd_ids.h"

namespace {

using namespace configtest;

// Converts in two calls: the first, with no buffer, returns the number of UTF-16 units, and the
// second fills a string of exactly that size. An empty view gives an empty string.
std::wstring Wide(std::string_view utf8) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), length);
    return text;
}

// <program folder>\Lang\ZALConfig2.txt for the test's time.
class LanguageFile : public ConfigDialog {
protected:
    void SetUp() override {
        ConfigDialog::SetUp();
        // The folder beside the loaded module, widened so that a non-ASCII program path still
        // reaches the W file functions.
        m_folder = Wide(CMutiLanguage::GetModuleDir()) + L"\\Lang";
        m_file   = m_folder + L"\\ZALConfig2.txt";
        // An existing folder counts as success, so a folder that is already there does not fail
        // SetUp.
        ASSERT_TRUE(CreateDirectoryW(m_folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    }
    void TearDown() override {
        // The file goes first because RemoveDirectoryW removes only an empty folder; a folder that
        // holds other files is left in place.
        DeleteFileW(m_file.c_str());
        RemoveDirectoryW(m_folder.c_str());
        ConfigDialog::TearDown();
    }

    void CopyShippedFile() const {
        // FALSE lets the copy replace a file already at m_file.
        ASSERT_TRUE(CopyFileW(Wide(ZAL_ENGLISH_LANGUAGE_FILE).c_str(), m_file.c_str(), FALSE))
            << "cannot copy " << ZAL_ENGLISH_LANGUAGE_FILE;
    }
    void Write(std::string_view bytes) const {
        // CREATE_ALWAYS truncates any earlier file, so it holds exactly `bytes`; share mode 0
        // keeps it closed to others until CloseHandle.
        HANDLE file =
            CreateFileW(m_file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        EXPECT_TRUE(WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
        CloseHandle(file);
    }

    std::wstring m_folder;
    std::wstring m_file;
};

TEST_F(LanguageFile, ShippedEnglishFileGivesEveryTextOfTheTranslatedDialogs) {
    CopyShippedFile();
    CMutiLanguage language;
    // Language 2 reads the file SetUp named, ZALConfig2.txt.
    ASSERT_TRUE(language.LoadLanguage(2));
    // Compared with an empty vector, so a failure lists every text that was missing.
    EXPECT_EQ(languagecases::TextsNotInEnglish(language), std::vector<std::string>{});
}

TEST_F(LanguageFile, GbkFileIsReadThroughItsCodePage) {
    Write(languagecases::kGbkChannelFile);
    CMutiLanguage language;
    ASSERT_TRUE(language.LoadLanguage(2));
    const struct {
        const char *key;
        const char *text;
    } cases[] = {{"0", "报警通道"}, {"1", "确定"}, {"2", "Cancel"}};
    for (const auto &c : cases) {
        std::string text;
        // Each key of section DlgSelChnnel must be found, and its text is compared as UTF-8.
        EXPECT_TRUE(language.LookupText("DlgSelChnnel", c.key, text)) << c.key;
        EXPECT_EQ(text, c.text) << c.key;
    }
}

TEST_F(LanguageFile, QmrConfigInEnglishShowsTheRelayDialogsTexts) {
    CopyShippedFile();
    std::vector<std::string> buttons;
    int result = -1;
    // Two nested scripts. The outer one waits for the configuration dialog while qmrConfig runs
    // its modal loop. The inner one waits for the "Channels" dialog while the relay-state click
    // runs that dialog's own loop.
    wintest::ModalScript()
        .OnDialog(kAddress,
                  [&](HWND dialog) {
                      HWND page = Open(dialog, pagecases::kCommandPage);
                      ASSERT_NE(page, nullptr);
                      wintest::ModalScript()
                          .OnDialog(
                              "Channels",
                              [&](HWND relays) {
                                  // Read before the cancel, since the dialog is destroyed once it
                                  // is cancelled.
                                  buttons = {wintest::ItemText(relays, IDOK), wintest::ItemText(relays, IDCANCEL)};
                                  wintest::Click(relays, IDCANCEL);
                              })
                          .Run([&] { wintest::Click(page, res::alarmhost_cmd::IDC_RELAY_STATE); });
                      // Posted, so that the dialog handles it in its own loop after this step
                      // returns.
                      PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                  })
        .Run([&] { result = qmrConfig(m_device, kAddress, 2); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(buttons, (std::vector<std::string>{"OK", "Cancel"}));
}

} // namespace
