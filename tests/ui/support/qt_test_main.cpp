// main() of the widget tests: the QApplication is made only when tests run,
// not when CTest lists them. A control identifier that a dialog lacks fails
// the test that named it.
#include <gtest/gtest.h>

#include <QApplication>

#include "ui/dialog.h"
#include "ui/testing/unknown_id.h"

namespace {

int g_argc     = 1;
char g_name[]  = "zalWidgetTests";
char *g_argv[] = {g_name, nullptr};

class QtApplicationEnvironment : public testing::Environment {
public:
    void SetUp() override {
        m_app = std::make_unique<QApplication>(g_argc, g_argv);
        ui::SetUnknownIdHandler([](const ui::Dialog &dialog, int id) {
            ADD_FAILURE() << "dialog " << dialog.Template().id << " has no control " << id;
        });
    }
    void TearDown() override {
        ui::SetUnknownIdHandler({});
        m_app.reset();
    }

private:
    std::unique_ptr<QApplication> m_app;
};

} // namespace

int main(int argc, char **argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);
    return RUN_ALL_TESTS();
}
