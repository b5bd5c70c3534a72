#include "image/pixel_kernels.h"

namespace orvo::detail {

const PixelKernels& avx2PixelKernelsUnchecked(); // pixel_kernels_avx2.cpp: only on a CPU with AVX2

const PixelKernels* avx2PixelKernels()
{
    static const bool supported = [] {
        __builtin_cpu_init(); // may run before the runtime asked the CPU itself
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return supported ? &avx2PixelKernelsUnchecked() : nullptr;
}

const PixelKernels& pixelKernels()
{
    static const PixelKernels& chosen = avx2PixelKernels() ? *avx2PixelKernels() : sse2PixelKernels();
    return chosen;
}

} // namespace orvo::detail
