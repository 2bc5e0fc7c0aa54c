#pragma once

#include "order/TurnOnOrder.h"

#include <cstdint>
#include <vector>

namespace veltrix {

// A PostScript file that, run before a page is drawn, installs the screen
// as the halftone (<< /HalftoneType ... >> sethalftone), tiled from the
// device's origin, so gray g is drawn with exactly the white pixels the tone
// rule gives for it. 8 bits (eightBit = true): thresholds 1 + floor(255 i / N)
// one byte each, HalftoneType 3 with /Thresholds a hexadecimal string while
// W x H <= 65535 (the longest string PostScript takes), HalftoneType 6 with the
// bytes read through an ASCIIHexDecode and a ReusableStreamDecode filter
// above. 16 bits: HalftoneType 16, one rectangle, thresholds
// 1 + floor(65535 i / N) as two bytes each, most significant first, through
// the same filters. Thresholds run row-major from the top-left pixel.
//
// A page device change (setpagedevice) installs the device's default
// halftone again, so run this after any. Text only: the file is 7-bit ASCII
// with lines of at most 80 characters.
std::vector<std::uint8_t> encodePostScriptHalftone(const TurnOnOrder& order, bool eightBit);

// The largest W x H that HalftoneType 3 takes.
constexpr std::int64_t kMaxType3Pixels = 65535;

} // namespace veltrix
