/*
 * Checks ValidateEditInput on one edit in a small created dialog, and IsAllowedText, which accepts
 * a text only when each of its characters occurs in the allowed set. Each table row gives the last
 * valid text, the text after the change and the range options, then the expected result, the
 * edit's text afterwards and what the last valid text has become.
 */
#include <gtest/gtest.h>

#include "config/pagebase/validateeditinput.h"
#include "ui/dialog.h"

namespace {

const std::string kDigits = "0123456789";

const ui::DialogTemplate kProbe{
    910, ui::DialogStyle::Popup, "", "MS Shell Dlg", 8, 100, 40, {{1000, ui::ControlKind::Edit, "", 5, 5, 60, 12}}};

struct Case {
    const char *name;
    const char *last;  // last valid text before the change
    const char *typed; // the edit's text after the change
    int max;
    int min;
    bool checkRange;
    bool rejectLeadingZero;
    bool result;
    const char *shown; // the edit's text afterwards
    const char *lastAfter;
};

// For example, with max 255 the text "300" becomes "255" and the call returns false; with
// rejectLeadingZero, "05" shows the zeroText "1" while the last valid text becomes "05"; a letter
// puts the last valid text back.
const Case kCases[] = {
    {"letter restores the last valid text", "12", "12a", 0, 0, false, false, false, "12", "12"},
    {"empty text is accepted and remembered", "12", "", 0, 0, false, false, true, "", ""},
    {"digits without range, however large", "", "99999999999", 0, 0, false, false, true, "99999999999", "99999999999"},
    {"too large becomes max", "30", "300", 255, 0, true, false, false, "255", "255"},
    {"in range", "1", "12", 255, 0, true, false, true, "12", "12"},
    {"max itself", "25", "255", 255, 0, true, false, true, "255", "255"},
    {"below min is refused but kept", "", "0", 300, 1, true, false, false, "0", "0"},
    {"leading zero becomes zeroText", "", "0", 300, 1, true, true, false, "1", "0"},
    {"leading zero with more digits", "", "05", 300, 1, true, true, false, "1", "05"},
    {"letter in a range box", "25", "2x", 255, 0, true, false, false, "25", "25"},
    {"letter after a too-large text", "3600", "3600x", 3600, 0, true, false, false, "3600", "3600"},
    {"huge number is cut to max, not wrapped", "", "99999999999", 3600, 0, true, false, false, "3600", "3600"},
    {"empty text skips the range check", "5", "", 300, 1, true, true, true, "", ""},
};

TEST(ValidateEditInputTest, TableOfChanges) {
    for (const Case &c : kCases) {
        // Each row gets a fresh dialog, so no row sees text left behind by another.
        ui::Dialog dialog(kProbe, nullptr);
        dialog.Create();
        dialog.SetItemText(1000, c.typed);
        std::string last = c.last;
        const bool result =
            ValidateEditInput(dialog, 1000, kDigits, last, c.max, c.min, c.checkRange, c.rejectLeadingZero, "1");
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(dialog.ItemText(1000), c.shown) << c.name;
        EXPECT_EQ(last, c.lastAfter) << c.name;
    }
}

// Without Create there is no edit window; the call returns true and leaves the last valid text
// alone.
TEST(ValidateEditInputTest, ControlWithoutWindowIsAccepted) {
    ui::Dialog dialog(kProbe, nullptr); // not created: no window, no controls
    std::string last = "7";
    EXPECT_TRUE(ValidateEditInput(dialog, 1000, kDigits, last, 1, 0, true, true, "1"));
    EXPECT_EQ(last, "7");
}

TEST(IsAllowedTextTest, EveryCharacterMustBeAllowed) {
    EXPECT_TRUE(IsAllowedText("", kDigits));
    EXPECT_TRUE(IsAllowedText("0912", kDigits));
    EXPECT_FALSE(IsAllowedText("1-2", kDigits));
    EXPECT_FALSE(IsAllowedText(" 1", kDigits));
    EXPECT_TRUE(IsAllowedText("报警", "警报"));
    // Every byte of 抦 occurs in 报警 (报's first two, 警's last): characters
    // count, not bytes.
    EXPECT_FALSE(IsAllowedText("抦", "报警"));
    // A digit from another script is not among the ASCII digits, so it is refused.
    EXPECT_FALSE(IsAllowedText("٣", kDigits));
}

} // namespace
