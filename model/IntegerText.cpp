#include "IntegerText.h"

#include "Errors.h"

namespace veltrix {

// TODO: implementation arrives with its own change.

} // namespace veltrix
