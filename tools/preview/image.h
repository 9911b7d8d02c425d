// The preview's pictures are the tools' one picture type (base/image).
#pragma once

#include "base/image/image.h"

namespace preview {

using base::Image;
using base::Rgba;

}  // namespace preview
