// In the dialog tests, a control identifier that a dialog lacks fails the
// test that named it.
#include <gtest/gtest.h>

#include "ui/dialog.h"
#include "ui/testing/unknown_id.h"

namespace {

class UnknownIdsFail : public testing::Environment {
public:
    void SetUp() override {
        ui::SetUnknownIdHandler([](const ui::Dialog &dialog, int id) {
            ADD_FAILURE() << "dialog " << dialog.Template().id << " has no control " << id;
        });
    }
    void TearDown() override { ui::SetUnknownIdHandler({}); }
};

[[maybe_unused]] testing::Environment *const g_unknownIdsFail = testing::AddGlobalTestEnvironment(new UnknownIdsFail);

} // namespace
