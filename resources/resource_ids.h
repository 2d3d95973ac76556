// Numeric identifiers of the dialog templates, bitmaps, strings and icons.
// Each dialog's control ids are in dialogs/<dialog>_ids.h, beside its template.
#pragma once

namespace res {

// Dialog templates.
enum : int {
    IDD_ABOUTBOX        = 100,
    IDD_DEMO_MAIN       = 102,
    IDD_ALARM_INFO      = 103,
    IDD_ALARM_DETAIL    = 104,
    IDD_CONFIG_MAIN     = 1002,
    IDD_SEL_CHANNEL     = 1148,
    IDD_SERIAL          = 1168,
    IDD_ALARMHOST_CMD   = 1169,
    IDD_ALARMHOST_NET   = 1170,
    IDD_ALARMHOST_STATE = 1173,
    IDD_PROGRAM_DATA    = 1174,
    IDD_ALARMHOST_SET   = 1175,
};

// Bitmaps.
enum : int {
    IDB_TREE_IMAGES = 1001, // strip of 16 x 16 images, magenta key colour
};

// Strings.
enum : int {
    IDS_ABOUTBOX = 101, // the menu entry that opens the about box
};

// Icons.
enum : int {
    IDR_MAINFRAME = 128, // the demo's program icon
};

} // namespace res
