// TfmToolBar: handlers whose work lands with later features. Each is here in its design state
// and does nothing yet (a button whose work is not built stays as designed, doing nothing; a test
// answers "no"). Taking one over means deleting it from this file and writing it in the file of
// its concern (tool_bar_wizard.cpp, tool_bar_layers.cpp, tool_bar_commands.cpp,
// tool_bar_snapshots.cpp).
#include "toolbar/tool_bar.h"

namespace orvo {


// ---- Snapshots ------------------------------------------------------------------------------------

void TfmToolBar::btnShowPrintClick() {}

} // namespace orvo
