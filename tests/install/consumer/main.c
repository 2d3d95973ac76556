/* An application outside the tree: starts the kit and checks a few results. */
#include <stdio.h>

#include <zalAlarmHost.h>

int main(void) {
    DeviceHandle handle = 0;
    AlarmRcvInfo *none  = 0;
    if (zalSdkInit() != 0) return 1;
    if (qmrCreate("0.0.0.0", 3721, &handle) != -2) return 2;
    if (zalAlarmRcvInfoGet(none) != -1) return 3;
    if (zalAlarmRcvInfoGetEx(none, ALARM_RECORD_SIZE) != -1) return 5;
    if (zalSdkDeInit() != 0) return 4;
    printf("consumer ok\n");
    return 0;
}
