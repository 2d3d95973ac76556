// zalAlarmHostDemo: how an alarm centre drives the M360N kit.
#include "demo/zalalarmhostdemoapp.h"

int main(int argc, char **argv) {
    CzalAlarmHostDemoApp app(argc, argv);
    return app.InitInstance();
}
