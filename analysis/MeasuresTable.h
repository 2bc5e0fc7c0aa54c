#pragma once

#include "ScreenMeasures.h"

#include <optional>
#include <string>

namespace veltrix {

// The measures as tab-separated text for scripts: a header row, then one
// row per level 1 .. 254, numbers in the shortest form that reads back
// exactly ("NaN" where a measure has no value, as for the peak of a pattern
// without power). Columns, in order:
//   level, white_pixels, white_share, tone_error,
//   peak_period_px, peak_angle_deg, peak_share, peak_fx, peak_fy
//     (cycles per pixel, y downwards),
//   peak_lpi (only with dpi: dpi / peak_period_px),
//   mean_anisotropy_db,
//   then for 4 and 8: white_dots_C, mean_white_dot_C, largest_white_dot_C,
//   black_holes_C, mean_black_hole_C, largest_black_hole_C.
std::string measuresTable(const ScreenMeasures& measures, std::optional<double> dpi);

} // namespace veltrix
