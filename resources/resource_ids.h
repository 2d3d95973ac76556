// Numeric identifiers of the dialog templates, bitmaps and the controls the
// dialog code addresses by name.
#pragma once

namespace res {

// Dialog templates.
enum : int {
    IDD_ABOUTBOX = 100,
    IDD_DEMO_MAIN = 102,
    IDD_ALARM_INFO = 103,
    IDD_ALARM_DETAIL = 104,
    IDD_CONFIG_MAIN = 1002,
    IDD_SEL_CHANNEL = 1148,
    IDD_SERIAL = 1168,
    IDD_ALARMHOST_CMD = 1169,
    IDD_ALARMHOST_NET = 1170,
    IDD_ALARMHOST_STATE = 1173,
    IDD_PROGRAM_DATA = 1174,
    IDD_ALARMHOST_SET = 1175,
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

// Controls of the configuration dialog.
enum : int {
    IDC_PAGE_TREE = 1000,
    IDC_HINT = 1002,
};

// Controls of the about box.
enum : int {
    IDC_ABOUT_ICON = 1011, // the label that shows the program icon
};

// Controls of the alarm detail view.
enum : int {
    IDC_ALARM_DETAIL_TEXT = 1012, // the row's texts, one line per column
};

} // namespace res
