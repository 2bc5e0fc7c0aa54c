#pragma once

#include "Image.h"

namespace veltrix {

// Sets every byte of image to 0. An empty image is left alone: Image::clear
// would pass memset the null buffer of an empty vector.
inline void clearPixels(Image& image)
{
    if (!image.isEmpty())
        image.clear();
}

} // namespace veltrix
