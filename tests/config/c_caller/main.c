/* qmrConfig called from a plain C program that runs no Qt application.
 * With --no-display the environment offers no display: qmrConfig must
 * return 0 without a dialog instead of ending the program. */
#include <stdio.h>
#include <string.h>

#include "closer.h"
#include "qmrConfig.h"

static int without_display(void) {
    const int result = qmrConfig(0, "192.168.1.100", 1);
    const int ok     = result == 0 && closer_applications_seen() == 0;
    printf("no display: result %d, applications %d: %s\n", result, closer_applications_seen(), ok ? "ok" : "FAILED");
    printf("%d passed, %d failed\n", ok, !ok);
    return ok ? 0 : 1;
}

int main(int argc, char **argv) {
    static const enum CloserAction actions[] = {CLOSE_WITH_OK, CLOSE_WITH_CANCEL, CLOSE_WITH_CLOSE_BOX};
    static const char *const names[]         = {"OK", "Cancel", "close box"};
    int failed                               = 0;
    if (argc > 1 && strcmp(argv[1], "--no-display") == 0) return without_display();
    for (int i = 0; i < 3; ++i) {
        closer_arm(actions[i]);
        const int result = qmrConfig(0, "192.168.1.100", 1);
        const int ok     = result == 0 && closer_applications_seen() == i + 1 && closer_dialogs_closed() == i + 1;
        printf("%s: result %d, applications %d, dialogs closed %d: %s\n", names[i], result, closer_applications_seen(),
               closer_dialogs_closed(), ok ? "ok" : "FAILED");
        failed += ok ? 0 : 1;
    }
    printf("%d passed, %d failed\n", 3 - failed, failed);
    return failed == 0 ? 0 : 1;
}
