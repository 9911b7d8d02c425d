// Labels: a small bitmap font of our own, drawn straight into a picture.
#pragma once

#include "base/image/image.h"

#include <string>

namespace preview {

// Draws `text` with its top left corner at (x, y), each font pixel `scale`
// pixels square. Printable ASCII only; anything else shows as '?'.
void DrawText(base::Image& image, int x, int y, const std::string& text, base::Rgba colour, int scale = 1);

// The size `text` takes when drawn at `scale`.
int TextWidth(const std::string& text, int scale = 1);
int TextHeight(int scale = 1);

}  // namespace preview
