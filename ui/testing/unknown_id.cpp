/*
 * Keeps one process-wide handler for control identifiers a dialog's template lacks.
 * ReportUnknownId calls it when set; otherwise a strict or debug build prints both identifiers and
 * aborts, and other builds do nothing.
 */
#include "ui/testing/unknown_id.h"

#include <cstdio>
#include <cstdlib>

#include "ui/dialog.h"

namespace ui {
namespace {

UnknownIdHandler &UnknownIdHandlerSlot() {
    static UnknownIdHandler handler;
    return handler;
}

} // namespace

UnknownIdHandler SetUnknownIdHandler(UnknownIdHandler handler) {
    // The slot is a function-local static, so it exists before any dialog reports.
    UnknownIdHandler previous = std::move(UnknownIdHandlerSlot());
    UnknownIdHandlerSlot()    = std::move(handler);
    return previous;
}

void ReportUnknownId(const Dialog &dialog, int id) {
    if (const UnknownIdHandler &handler = UnknownIdHandlerSlot()) {
        handler(dialog, id);
        return;
    }
#if defined(ZAL_UI_STRICT_IDS) || !defined(NDEBUG)
    std::fprintf(stderr, "dialog %d has no control %d\n", dialog.Template().id, id);
    std::abort();
#endif
}

} // namespace ui
