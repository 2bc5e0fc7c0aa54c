#pragma once

#include "model/Image.h"
#include "order/TurnOnOrder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace veltrix {

// The files a finished run can be exported as, one row each, for front ends
// that offer them by file type (the window's Export Screen). Each row
// writes with the same writer, from the same ranks or turn-on order, as the
// option of the command-line tool it is named after, so the bytes are the
// same.
struct ScreenExport {
    std::string option; // "--ps": the command-line option it matches
    std::string title; // "PostScript halftone, 8-bit thresholds"
    // The endings its names take, lower case, the usual one first.
    std::vector<std::string> extensions;
};

const std::vector<ScreenExport>& screenExports();

// The export a name's ending asks for (the first row that lists it), or
// nullptr. Endings ".png" and ".pgm" are the turn-on order's, as the
// order comes first; a front end that lets the user pick the type passes
// the row itself to encodeScreenExport.
const ScreenExport* screenExportFor(const std::string& path);

// The file of one export from a run's ranks (a 32-bit plane of whole-number
// floats). The name's ending chooses among a row's endings (the first when
// it ends in none of them). ThresholdMapXml's maps are named "veltrix".
// Throws ExportError where the screen does not fit the format.
std::vector<std::uint8_t> encodeScreenExport(const ScreenExport& format, const Image& ranks,
                                             const std::string& path);

} // namespace veltrix
