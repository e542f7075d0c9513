// A library the baseline check must refuse: one function of the AVX2 set, and one
// outside every set that is compiled for AVX2 all the same.
#include <immintrin.h>

namespace speklor::avx2 {
__attribute__((target("avx2"))) void Kernel(int* p) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm256_set1_epi32(p[8]));
}
} // namespace speklor::avx2

namespace speklor {
__attribute__((target("avx2"))) void Baseline(int* p) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm256_set1_epi32(p[9]));
}
} // namespace speklor
