#pragma once
// The print options and the grid export, whose forms live in zq::Ui, for the tests that drive
// them. Every other window's form lives in ::Ui and its header names it as Ui::<form> from inside
// namespace zq: once zq::Ui exists, that lookup stops there. Sources of a test program share a
// translation unit in the unity build, so a window header included after these two would no
// longer find its form; the directive lets the lookup go on into ::Ui.

#include "core/dialogs/TelaOptImp.h"
#include "core/dialogs/frmTabExpGrid.h"

namespace Ui {
}

namespace zq::Ui {
using namespace ::Ui;
}
