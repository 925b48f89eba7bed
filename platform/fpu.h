// Floating-point exceptions of the processor.
#pragma once

namespace platform {

// Masks all six floating-point exceptions (invalid operation, denormal,
// division by zero, overflow, underflow, precision) on the calling thread,
// and so on the threads it starts later: they give their default results
// instead of a fault.
void mask_fpu_exceptions();

// Whether any floating-point exception raises a fault on this thread.
bool fpu_exceptions_unmasked();

}  // namespace platform
