// The real message box on Win32: MessageBoxW, modal to the owner's top-level window.
#include "ui/toolkit_message_box.h"

#include <windows.h>

#include "ui/dialog.h"
#include "ui/win32/utf16.h"
#include "ui/win32/visual_styles.h"

namespace ui {
namespace {

UINT IconFlag(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::None:
        return 0;
    case MessageIcon::Error:
        return MB_ICONERROR;
    case MessageIcon::Warning:
        return MB_ICONWARNING;
    case MessageIcon::Information:
        return MB_ICONINFORMATION;
    case MessageIcon::Question:
        return MB_ICONQUESTION;
    }
    return 0;
}

UINT ButtonsFlag(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok:
        return MB_OK;
    case MessageButtons::OkCancel:
        return MB_OKCANCEL;
    case MessageButtons::YesNo:
        return MB_YESNO;
    }
    return MB_OK;
}

} // namespace

int ShowToolkitMessageBox(const MessageBoxRequest &request) {
    const win32::VisualStylesScope styles;
    HWND owner = request.owner ? static_cast<HWND>(request.owner->NativeWindow()) : nullptr;
    if (owner) owner = GetAncestor(owner, GA_ROOT);
    // IDOK, IDCANCEL, IDYES and IDNO are the values of kIdOk and the others.
    return MessageBoxW(owner, win32::Utf16(request.text).c_str(), win32::Utf16(request.caption).c_str(),
                       IconFlag(request.icon) | ButtonsFlag(request.buttons) | MB_APPLMODAL);
}

} // namespace ui
