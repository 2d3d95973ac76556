#include <gtest/gtest.h>

#include <unistd.h>

#include "config/language/inifile.h"
#include "temp_dir.h"

namespace {

// Lines as a language file may hold them; the comments on the right name
// what each one tries.
const char kFile[] = "; before any section\r\n"
                     "[DlgConfigMain]\r\n"
                     "0=标题\r\n"
                     "10=十\r\n"           // contains the key 1 but is key 10
                     "1 =等号前有空格\r\n" // space before "=": not key 1
                     "3= 前有空格\r\n"     // space after "=": part of the value
                     "4=a//b\r\n"          // a comment, value or not
                     "5=末尾空格   \r\n"   // trailing spaces stay
                     "  6=前导空白\r\n"    // leading white space before the key
                     "7=\r\n"              // empty value
                     "[DlgSelChnnel]\r\n"
                     "2=[x]\r\n" // "[" without the digit 1 ends the search for 1
                     "1=在方括号之后\r\n"
                     "[DlgConfigMain]\r\n" // only the first header of a section counts
                     "8=第二节\r\n";

class IniFileTest : public testing::Test {
protected:
    void SetUp() override {
        WriteFile(m_dir.Path() / "lang.txt", kFile);
        ASSERT_TRUE(m_ini.Load((m_dir.Path() / "lang.txt").string()));
    }

    TempDir m_dir;
    CIniFile m_ini;
};

TEST_F(IniFileTest, LinesWithoutTheirEnds) {
    ASSERT_EQ(m_ini.Lines().size(), 15u);
    EXPECT_EQ(m_ini.Lines()[2], "0=标题");
    EXPECT_EQ(m_ini.Lines()[7], "5=末尾空格   ");
}

TEST_F(IniFileTest, FindKeyAndGetStringOnTheTrickyLines) {
    struct Case {
        const char *section;
        const char *key;
        int line;          // FindKey
        const char *value; // GetString, or null when it fails
    };
    const Case cases[] = {
        {"DlgConfigMain", "0", 3, "标题"},     {"DlgConfigMain", "10", 4, "十"},
        {"DlgConfigMain", "1", -2, nullptr},   {"DlgConfigMain", "3", 6, " 前有空格"},
        {"DlgConfigMain", "4", -2, nullptr},   {"DlgConfigMain", "5", 8, "末尾空格   "},
        {"DlgConfigMain", "6", 9, "前导空白"}, {"DlgConfigMain", "7", 10, ""},
        {"DlgConfigMain", "8", -2, nullptr},   {"DlgSelChnnel", "2", 12, "[x]"},
        {"DlgSelChnnel", "1", -2, nullptr},    {"DlgSelChnnel", "9", -2, nullptr},
        {"NoSuchDialog", "0", -1, nullptr},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(m_ini.FindKey(c.section, c.key), c.line) << c.section << "/" << c.key;
        std::string out = "unchanged";
        EXPECT_EQ(m_ini.GetString(c.section, c.key, out), c.value != nullptr) << c.section << "/" << c.key;
        EXPECT_EQ(out, c.value != nullptr ? c.value : "unchanged") << c.section << "/" << c.key;
    }
}

TEST(IniFileLoadTest, NothingIsFoundBeforeALoad) {
    CIniFile ini;
    std::string out;
    EXPECT_FALSE(ini.GetString("DlgConfigMain", "0", out));
    EXPECT_EQ(ini.FindKey("DlgConfigMain", "0"), -1);
}

TEST(IniFileLoadTest, MissingFileIsCreatedEmptyWhenItsFolderExists) {
    TempDir dir;
    const auto path = dir.Path() / "ZALConfig2.txt";
    CIniFile ini;
    EXPECT_TRUE(ini.Load(path.string()));
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(ini.Lines().empty());
    EXPECT_FALSE(ini.Load((dir.Path() / "Lang" / "ZALConfig2.txt").string()));
}

TEST(IniFileLoadTest, ReadOnlyFileIsStillRead) {
    TempDir dir;
    const auto path = dir.Path() / "ZALConfig2.txt";
    WriteFile(path, "[DlgSelChnnel]\n0=通道\n");
    std::filesystem::permissions(path, std::filesystem::perms(0444));
    // root may write anything; read as an ordinary user would.
    const bool wasRoot = ::geteuid() == 0;
    ASSERT_TRUE(!wasRoot || ::seteuid(65534) == 0);
    CIniFile ini;
    const bool loaded = ini.Load(path.string());
    ASSERT_TRUE(!wasRoot || ::seteuid(0) == 0);
    EXPECT_TRUE(loaded);
    std::string out;
    EXPECT_TRUE(ini.GetString("DlgSelChnnel", "0", out));
    EXPECT_EQ(out, "通道");
}

TEST(IniFileLoadTest, GbkAndUtf8FilesReadAlike) {
    TempDir dir;
    WriteFile(dir.Path() / "gbk.txt", "[DlgSelChnnel]\r\n1=\xC8\xB7\xB6\xA8\r\n"); // 确定 in GBK
    WriteFile(dir.Path() / "utf8.txt", "\xEF\xBB\xBF[DlgSelChnnel]\n1=确定\n");
    for (const char *name : {"gbk.txt", "utf8.txt"}) {
        CIniFile ini;
        ASSERT_TRUE(ini.Load((dir.Path() / name).string())) << name;
        std::string out;
        EXPECT_TRUE(ini.GetString("DlgSelChnnel", "1", out)) << name;
        EXPECT_EQ(out, "确定") << name;
    }
}

} // namespace
