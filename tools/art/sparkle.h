// The collect effect: a bright star that bursts open and fades away.
#pragma once

#include "art/picture.h"

namespace art {

// Frame `frame` of `frameCount`: the first is small and at full strength,
// later ones larger and fainter, and the last almost clear, so that the
// effect ends without a pop.
base::Image SparkleFrame(int frame, int frameCount, int side);

}  // namespace art
