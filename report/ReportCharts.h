#pragma once

#include "ScreenMeasures.h"

#include <QChart>
#include <QColor>

#include <memory>
#include <optional>

namespace veltrix {

// Colour of the i-th picture level, the same in the captions and the curves.
QColor pictureLevelColour(std::size_t i);

// The charts of the report, each from the measures alone. Their titles say
// what they show; every curve has a legend entry.
std::unique_ptr<QChart> toneChart(const ScreenMeasures& measures);
std::unique_ptr<QChart> peakChart(const ScreenMeasures& measures, std::optional<double> dpi);
std::unique_ptr<QChart> radialPowerChart(const ScreenMeasures& measures);
std::unique_ptr<QChart> anisotropyChart(const ScreenMeasures& measures);
std::unique_ptr<QChart> dotCountChart(const ScreenMeasures& measures);
std::unique_ptr<QChart> dotSizeChart(const ScreenMeasures& measures);

} // namespace veltrix
