// Builds the controls of a dialog template as children of a widget.
#pragma once

#include <vector>

#include "ui/dialog_template.h"
#include "ui/qt/dialog_units.h"

class QWidget;

namespace ui {

// One widget per template row, in template order (the order in which the
// window system lists a dialog's children). Each carries its identifier and
// kind (control_identity.h).
std::vector<QWidget *> BuildControls(QWidget *parent, const std::vector<ControlTemplate> &controls,
                                     const DialogUnits &units);

} // namespace ui
