// The shipped English language file on Windows, where an installation puts
// it: <program folder>\Lang\ZALConfig2.txt, found by the program's UTF-16
// path and read with the Windows file functions. The table must give every
// text the Linux test asks of it, and qmrConfig.dll, called with language 2,
// shows the relay dialog with the file's caption and button texts.
#include <windows.h>

#include <string>
#include <vector>

#include "config/language/mutilanguage.h"
#include "config_fixture.h"
#include "english_file_cases.h"
#include "resources/dialogs/alarmhost_cmd_ids.h"

namespace {

using namespace configtest;

std::wstring Wide(const std::string& utf8)
{
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), length);
    return text;
}

// The shipped file copied into <program folder>\Lang for the test's time.
class ShippedEnglishFile : public ConfigDialog {
protected:
    void SetUp() override
    {
        ConfigDialog::SetUp();
        m_folder = Wide(CMutiLanguage::GetModuleDir()) + L"\\Lang";
        m_file = m_folder + L"\\ZALConfig2.txt";
        ASSERT_TRUE(CreateDirectoryW(m_folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
        ASSERT_TRUE(CopyFileW(Wide(ZAL_ENGLISH_LANGUAGE_FILE).c_str(), m_file.c_str(), FALSE))
            << "cannot copy " << ZAL_ENGLISH_LANGUAGE_FILE;
    }
    void TearDown() override
    {
        DeleteFileW(m_file.c_str());
        RemoveDirectoryW(m_folder.c_str());
        ConfigDialog::TearDown();
    }

    std::wstring m_folder;
    std::wstring m_file;
};

TEST_F(ShippedEnglishFile, GivesEveryTextOfTheTranslatedDialogs)
{
    CMutiLanguage language;
    ASSERT_TRUE(language.LoadLanguage(2));
    EXPECT_EQ(englishcases::TextsNotInEnglish(language), std::vector<std::string>{});
}

TEST_F(ShippedEnglishFile, QmrConfigInEnglishShowsTheRelayDialogsTexts)
{
    std::vector<std::string> buttons;
    int result = -1;
    wintest::ModalScript()
        .OnDialog(kAddress,
                  [&](HWND dialog) {
                      HWND page = Open(dialog, pagecases::kCommandPage);
                      ASSERT_NE(page, nullptr);
                      wintest::ModalScript()
                          .OnDialog("Channels",
                                    [&](HWND relays) {
                                        buttons = {wintest::ItemText(relays, IDOK), wintest::ItemText(relays, IDCANCEL)};
                                        wintest::Click(relays, IDCANCEL);
                                    })
                          .Run([&] { wintest::Click(page, res::alarmhost_cmd::IDC_RELAY_STATE); });
                      PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                  })
        .Run([&] { result = qmrConfig(m_device, kAddress, 2); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(buttons, (std::vector<std::string>{"OK", "Cancel"}));
}

} // namespace
