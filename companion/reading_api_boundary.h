// The boundary of every C function of the companion library: the method's
// floating-point environment inside, the caller's given back, and no
// exception out.
#pragma once

#include "readers/method_floating_point.h"

namespace vivezeru5 {

// Runs `compute` in the method's floating-point environment; `fallback` if
// it throws.
template <typename Compute, typename Value>
Value withinBoundary(Compute compute, Value fallback) noexcept {
    const MethodFloatingPointScope environment;
    try {
        return compute();
    } catch (...) {
        return fallback;
    }
}

}  // namespace vivezeru5
