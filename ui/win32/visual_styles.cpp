/*
 * Lets windows that this module creates use the common controls 6 when the module carries a
 * manifest resource. The first VisualStylesScope makes a function-local static ModuleContext from
 * that resource and keeps it. Each scope then activates the context for its own lifetime and
 * deactivates it by cookie when destroyed, so scopes on one thread must end in the reverse order
 * they began. The first scope also registers the common control classes once, after its activation
 * attempt.
 */
#include "ui/win32/visual_styles.h"

#include <commctrl.h>

namespace ui::win32 {
namespace {

// The manifest resource of a DLL (ISOLATIONAWARE_MANIFEST_RESOURCE_ID).
constexpr WORD kLibraryManifest = 2;
constexpr WORD kManifestType    = 24; // RT_MANIFEST

// The activation context of this module's manifest, made once and kept
// until the module unloads.
class ModuleContext {
public:
    ModuleContext() {
        HINSTANCE module = ThisModule();
        // When there is no manifest, m_context stays null and scopes activate nothing.
        if (!FindResourceW(module, MAKEINTRESOURCEW(kLibraryManifest), MAKEINTRESOURCEW(kManifestType))) return;
        ACTCTXW request{};
        request.cbSize         = sizeof request;
        request.dwFlags        = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
        request.hModule        = module;
        request.lpResourceName = MAKEINTRESOURCEW(kLibraryManifest);
        HANDLE context         = CreateActCtxW(&request);
        // Failure is reported as INVALID_HANDLE_VALUE, not null, so only a real context is stored
        // and null keeps meaning "none".
        if (context != INVALID_HANDLE_VALUE) m_context = context;
    }
    ~ModuleContext() {
        if (m_context) ReleaseActCtx(m_context);
    }
    ModuleContext(const ModuleContext &)            = delete;
    ModuleContext &operator=(const ModuleContext &) = delete;

    HANDLE Get() const { return m_context; }

private:
    HANDLE m_context = nullptr;
};

void RegisterClassesOnce() {
    // The static's initializer runs once; its result is kept only to force that single call.
    static const bool registered = [] {
        INITCOMMONCONTROLSEX classes{sizeof classes, ICC_STANDARD_CLASSES | ICC_TREEVIEW_CLASSES |
                                                         ICC_LISTVIEW_CLASSES | ICC_INTERNET_CLASSES | ICC_TAB_CLASSES};
        return InitCommonControlsEx(&classes) != FALSE;
    }();
    (void)registered;
}

} // namespace

HINSTANCE ThisModule() {
    HMODULE module = nullptr;
    // Looking up the address of this function finds the module that holds this code, which is the
    // DLL and not the program that loaded it. Because the reference count is left unchanged,
    // nothing has to be freed.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ThisModule), &module);
    return module;
}

VisualStylesScope::VisualStylesScope() {
    static ModuleContext context;
    // m_active is true only when activation succeeded, so the destructor deactivates only what
    // this scope activated.
    if (context.Get()) m_active = ActivateActCtx(context.Get(), &m_cookie) != FALSE;
    RegisterClassesOnce();
}

VisualStylesScope::~VisualStylesScope() {
    if (m_active) DeactivateActCtx(0, m_cookie);
}

} // namespace ui::win32
