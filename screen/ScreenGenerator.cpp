#include "ScreenGenerator.h"

#include <cstdio>

namespace veltrix {

float makeScreen(WorkingState& state, GenerationObserver* observer)
{
    return makeScreenLiteral(state, observer);
}

std::string formatRank(float rank)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", double(rank));
    return text;
}

} // namespace veltrix
