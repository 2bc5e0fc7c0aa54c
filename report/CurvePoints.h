#pragma once

#include <QList>
#include <QPointF>

namespace veltrix {

// How many columns a curve keeps across its x range: more than a chart of
// the sheet spans in device pixels, in the PNG and in a PDF zoomed in a few
// times.
constexpr int kCurveColumns = 1000;

// The points of a curve a chart needs to draw it as the whole curve would
// look: the x range left .. right is cut into columns, and of the points
// of each column the first, the lowest, the highest and the last are kept,
// in their order (a line through them covers the same pixels within its
// column, spikes included). At most 4 points a column, whatever the length
// of the curve; a curve of no more points than that is returned as it is.
// The points are in ascending x; those outside left .. right count to the
// first or last column.
QList<QPointF> boundedCurve(const QList<QPointF>& points, double left, double right, int columns);

} // namespace veltrix
