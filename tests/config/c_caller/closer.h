/* Closes the configuration dialog from inside the Qt application that
 * qmrConfig makes for a caller without one. */
#ifndef CLOSER_H
#define CLOSER_H

#ifdef __cplusplus
extern "C" {
#endif

enum CloserAction { CLOSE_WITH_OK, CLOSE_WITH_CANCEL, CLOSE_WITH_CLOSE_BOX };

/* The way the next dialog is to be closed. */
void closer_arm(enum CloserAction action);
/* How many Qt applications have been constructed so far. */
int closer_applications_seen(void);
/* How many dialogs have been closed so far. */
int closer_dialogs_closed(void);

#ifdef __cplusplus
}
#endif

#endif
