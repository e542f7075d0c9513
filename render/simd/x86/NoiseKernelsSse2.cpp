// The kernels with SSE2, which every x86-64 CPU has: four pixels per vector. The
// path for CPUs without AVX2.

#include <emmintrin.h>

#define SPEKLOR_SET sse2 // baseline: no target of its own
#include "render/simd/KernelsPrologue.inc"

// The first 1 .. 3 pixels of a row go through a buffer (BufferedPartials).
struct Sse2 : simd::BufferedPartials<Sse2> {
    using Int = __m128i;
    using Float = __m128;
    struct Mask {
        __m128 lanes; // all ones where set
    };
    static constexpr int kLanes = 4;

    static Int Broadcast(std::uint32_t value) { return _mm_set1_epi32(static_cast<int>(value)); }
    static Float BroadcastFloat(float value) { return _mm_set1_ps(value); }

    static Int Load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
    static void Store(void* p, Int v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }
    static void StoreStreaming(void* p, Int v) { _mm_stream_si128(static_cast<__m128i*>(p), v); }
    static void FenceStores() { _mm_sfence(); }

    static Int Add(Int a, Int b) { return _mm_add_epi32(a, b); }
    static Int Sub(Int a, Int b) { return _mm_sub_epi32(a, b); }
    static Int And(Int a, Int b) { return _mm_and_si128(a, b); }
    static Int Xor(Int a, Int b) { return _mm_xor_si128(a, b); }
    static Int MergeBytes(Int a, Int keep, Int b) {
        return _mm_or_si128(_mm_and_si128(a, keep), b);
    }
    static Int Pick(Int mask, Int ifSet, Int ifClear) {
        return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, ifClear));
    }
    static Int MinInt(Int a, Int b) { return Pick(_mm_cmpgt_epi32(a, b), b, a); }
    static Int MaxInt(Int a, Int b) { return Pick(_mm_cmpgt_epi32(a, b), a, b); }
    template <int N> static Int ShiftLeft(Int a) { return _mm_slli_epi32(a, N); }
    template <int N> static Int ShiftRightLogical(Int a) { return _mm_srli_epi32(a, N); }
    template <int N> static Int ShiftRightArithmetic(Int a) { return _mm_srai_epi32(a, N); }

    // s * m mod (2^31 - 1), as in the AVX2 form (NoiseKernelsAvx2.cpp) up to the last
    // step: without an unsigned minimum, r is folded once more, (r mod 2^31) + (r >> 31),
    // which keeps both fixed points by itself, so no stream has anything to tell it.
    struct ModTail {};
    static ModTail ModTailFor(bool /*onFixedPoint*/) { return {}; }
    static Int MulMod(Int s, Int twice, ModTail) {
        const __m128 even = _mm_castsi128_ps(_mm_mul_epu32(s, twice));
        const __m128 odd = _mm_castsi128_ps(_mm_mul_epu32(_mm_srli_epi64(s, 32), twice));
        const Int high = _mm_castps_si128(_mm_shuffle_ps(even, odd, _MM_SHUFFLE(3, 1, 3, 1)));
        const Int low = _mm_castps_si128(_mm_shuffle_ps(even, odd, _MM_SHUFFLE(2, 0, 2, 0)));
        Int r = _mm_add_epi32(high, _mm_srli_epi32(low, 1));
        r = _mm_add_epi32(_mm_and_si128(r, Broadcast(kRandomModulus)), _mm_srli_epi32(r, 31));
        return _mm_shuffle_epi32(r, _MM_SHUFFLE(3, 1, 2, 0));
    }

    // a + b mod (2^31 - 1) for a, b in 0 .. 2^31 - 2: the sum less the modulus, and
    // the modulus back where that went below 0.
    static Int AddMod(Int a, Int b) {
        const Int less = _mm_sub_epi32(_mm_add_epi32(a, b), Broadcast(kRandomModulus));
        return _mm_add_epi32(less,
                             _mm_and_si128(_mm_srai_epi32(less, 31), Broadcast(kRandomModulus)));
    }
    // b only where set; a + 0 comes back as a.
    static Int AddModWhere(Mask mask, Int a, Int b) {
        return AddMod(a, _mm_and_si128(_mm_castps_si128(mask.lanes), b));
    }

    static Float ToFloat(Int a) { return _mm_cvtepi32_ps(a); }
    // x86 answers INT32_MIN for NaN and out of range: TruncateToInt32's rule as it is.
    static Int Truncate(Float a) { return _mm_cvttps_epi32(a); }
    static Int FloatBits(Float a) { return _mm_castps_si128(a); }
    static Float Add(Float a, Float b) { return _mm_add_ps(a, b); }
    static Float Sub(Float a, Float b) { return _mm_sub_ps(a, b); }
    static Float Mul(Float a, Float b) { return _mm_mul_ps(a, b); }
    static Float MulAddExactProduct(Float a, Float b, Float c) {
        return _mm_add_ps(_mm_mul_ps(a, b), c);
    }
    // The masks as integers are -1 where set: down - up is the step, as a float.
    static Float AddOrSubtractOne(Mask up, Mask down, Float t) {
        return _mm_add_ps(t, _mm_cvtepi32_ps(_mm_sub_epi32(_mm_castps_si128(down.lanes),
                                                           _mm_castps_si128(up.lanes))));
    }
    static Mask Greater(Int a, Int b) { return {_mm_castsi128_ps(_mm_cmpgt_epi32(a, b))}; }
    static Int SelectInt(Mask mask, Int ifSet, Int ifClear) {
        return Pick(_mm_castps_si128(mask.lanes), ifSet, ifClear);
    }
};

// Twice the chains of the AVX2 form: half the lanes per vector.
using Ops = Sse2;
constexpr int kUniformChains = 8;
constexpr int kSquaredChains = 4;
constexpr int kAnimationChains = 2;

#define SPEKLOR_SET_FEATURES "sse2"
#include "render/simd/KernelsTail.inc"
