#pragma once

namespace veltrix::python {

// Makes the library's errors Python exceptions carrying the same message:
// MemoryError beyond the memory limit (and when memory runs out), OSError
// for files that cannot be read or written, ValueError for bad arguments.
void registerErrorTranslation();

} // namespace veltrix::python
