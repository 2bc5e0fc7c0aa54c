#include "MeasuresTable.h"

#include <charconv>
#include <cmath>

namespace veltrix {

namespace {

std::string number(double value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Inf" : "-Inf";
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string number(std::int64_t value)
{
    return std::to_string(value);
}

class Row {
public:
    Row& operator<<(const std::string& text) { return cell(text); }
    Row& operator<<(double value) { return cell(number(value)); }
    Row& operator<<(std::int64_t value) { return cell(number(value)); }
    std::string line() const { return text_ + '\n'; }

private:
    Row& cell(const std::string& text)
    {
        if (!text_.empty())
            text_ += '\t';
        text_ += text;
        return *this;
    }

    std::string text_;
};

void addRegionColumns(Row& row, const DotsAndHoles& regions)
{
    row << regions.whiteDots.count << regions.whiteDots.meanSize << regions.whiteDots.largest
        << regions.blackHoles.count << regions.blackHoles.meanSize << regions.blackHoles.largest;
}

} // namespace

std::string measuresTable(const ScreenMeasures& measures, std::optional<double> dpi)
{
    Row header;
    header << std::string("level") << std::string("white_pixels") << std::string("white_share")
           << std::string("tone_error") << std::string("peak_period_px") << std::string("peak_angle_deg")
           << std::string("peak_share") << std::string("peak_fx") << std::string("peak_fy");
    if (dpi)
        header << std::string("peak_lpi");
    header << std::string("mean_anisotropy_db");
    for (const char* connected : { "4", "8" })
        for (const char* column : { "white_dots_", "mean_white_dot_", "largest_white_dot_", "black_holes_",
                 "mean_black_hole_", "largest_black_hole_" })
            header << std::string(column) + connected;
    std::string table = header.line();

    const double nan = std::nan("");
    for (const LevelMeasures& level : measures.levels) {
        const SpectralPeak& peak = level.peak;
        Row row;
        row << std::int64_t { level.level } << level.whitePixels << level.whiteShare << level.toneError;
        if (peak.found)
            row << peak.periodPx << peak.angleDeg << peak.share << peak.fx << peak.fy;
        else
            row << nan << nan << nan << nan << nan;
        if (dpi)
            row << (peak.found ? *dpi / peak.periodPx : nan);
        row << level.meanAnisotropyDb;
        addRegionColumns(row, level.fourConnected);
        addRegionColumns(row, level.eightConnected);
        table += row.line();
    }
    return table;
}

} // namespace veltrix
