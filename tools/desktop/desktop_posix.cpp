// Elsewhere the tools run from a shell: no double clicks, no own console.
#include "desktop/desktop.h"

namespace desktop {

bool DoubleClicked() { return false; }
void GoToOwnFolder() {}
void WaitForEnter() {}

}  // namespace desktop
