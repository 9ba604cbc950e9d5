#pragma once
// The computation window's menus as data: 147 in region mode 23, 181 in the
// other region modes. No Qt here.

#include <vector>

#include "shell/Menus.h"

// Menu 147: the Compute popup names 7359 after the region's coordinate
// connectivities.
const std::vector<MenuItem>& CalVolMenu147();
// Menu 181.
const std::vector<MenuItem>& CalVolMenu181();
