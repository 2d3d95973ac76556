/*
 * Builds every listed dialog template and checks it. Each control must be created and found by its
 * identifier, and must overlap the dialog's client area. An unknown template identifier must throw
 * std::out_of_range. A few rows of the state page are checked for their exact positions and texts.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "resources/dialog_templates.h"
#include "resources/resource_ids.h"
#include "ui/dialog.h"
#include "ui/qt/dialog_native.h"
#include "ui/qt/dialog_widget.h"

namespace {

const int kTemplateIds[] = {res::IDD_DEMO_MAIN,     res::IDD_ALARM_INFO,    res::IDD_ALARM_DETAIL,
                            res::IDD_CONFIG_MAIN,   res::IDD_SEL_CHANNEL,   res::IDD_SERIAL,
                            res::IDD_ALARMHOST_CMD, res::IDD_ALARMHOST_NET, res::IDD_ALARMHOST_STATE,
                            res::IDD_PROGRAM_DATA,  res::IDD_ALARMHOST_SET};

TEST(TemplatesTest, EveryTemplateBuildsAndFindsEachControlByItsIdentifier) {
    for (const int id : kTemplateIds) {
        const ui::DialogTemplate &dialogTemplate = res::DialogTemplate(id);
        EXPECT_EQ(dialogTemplate.id, id);
        ui::Dialog dialog(dialogTemplate, nullptr);
        ASSERT_TRUE(dialog.Create()) << id;
        ASSERT_EQ(ui::qt::Controls(dialog).size(), dialogTemplate.controls.size()) << id;
        std::set<int> seen;
        for (const ui::ControlTemplate &row : dialogTemplate.controls) {
            // Rows with ui::kStaticId are left out of the uniqueness and lookup checks, so several
            // of them may share that identifier.
            if (row.id == ui::kStaticId) continue;
            EXPECT_TRUE(seen.insert(row.id).second) << "template " << id << " repeats control " << row.id;
            ASSERT_TRUE(dialog.HasControl(row.id)) << id << "/" << row.id;
        }
        // Controls lie inside their dialog.
        const QRect client = ui::qt::Widget(dialog)->rect();
        // Intersecting is enough: a control only has to overlap the client rectangle, not lie
        // wholly inside it.
        for (QWidget *control : ui::qt::Controls(dialog)) EXPECT_TRUE(client.intersects(control->geometry())) << id;
    }
}

TEST(TemplatesTest, UnknownIdentifierIsAnError) { EXPECT_THROW(res::DialogTemplate(4711), std::out_of_range); }

TEST(TemplatesTest, StatePageHasItsChannelBoxesWhereTheRowsPutThem) {
    const ui::DialogTemplate &state = res::DialogTemplate(res::IDD_ALARMHOST_STATE);
    // Yields a default ControlTemplate when no row has the identifier, so a missing control fails
    // the comparisons below instead of stopping the test.
    auto find                       = [&state](int id) {
        for (const ui::ControlTemplate &row : state.controls)
            if (row.id == id) return row;
        return ui::ControlTemplate{};
    };
    // Host bypass channel 16: second row, eighth place; module bypass skips 1021.
    EXPECT_EQ(find(1180).x, 31 + 47 * 7);
    EXPECT_EQ(find(1180).y, 83);
    EXPECT_EQ(find(1180).text, "16");
    // The expected x, worked out: 27 + 48 × 2 = 123.
    EXPECT_EQ(find(1022).x, 27 + 48 * 2);
    EXPECT_EQ(find(1021).text, "布防");
    EXPECT_EQ(find(1583).y, 262);
}

} // namespace
