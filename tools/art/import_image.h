// The pictures the import works on: any size, RGBA, straight alpha.
#pragma once

#include "preview/image.h"

namespace art {

using Image = preview::Image;
using Rgba = preview::Rgba;

}  // namespace art
