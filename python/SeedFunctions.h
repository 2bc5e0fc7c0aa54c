#pragma once

#include <pybind11/pybind11.h>

namespace veltrix::python {

// veltrix.seed(kind, width, height, **params): the seeds of
// veltrix-screen seed as uint8 arrays, 255 white.
void defineSeedFunctions(pybind11::module_& module);

} // namespace veltrix::python
