// The dialog templates, found by their identifier (resource_ids.h).
#pragma once

#include "ui/dialog_template.h"

namespace res {

// Throws std::out_of_range for an identifier that has no template.
const ui::DialogTemplate &DialogTemplate(int id);

} // namespace res
