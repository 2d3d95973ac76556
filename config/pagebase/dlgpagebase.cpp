/*
 * Builds each page from its template id and creates its window at most once through CreatePage.
 */
#include "config/pagebase/dlgpagebase.h"

#include "resources/dialog_templates.h"

DlgPageBase::DlgPageBase(int templateId, ui::Dialog *parent) : ui::Dialog(res::DialogTemplate(templateId), parent) {}

bool DlgPageBase::CreatePage() {
    if (m_bCreated) return true;
    // The flag is set before Create, so a failed Create is never retried, and later calls return
    // true.
    m_bCreated = true;
    return Create();
}
