// The kernels with AVX-512: sixteen pixels per vector, row remainders through mask
// registers.

// GCC 12's own header starts its undefined vectors from themselves
// (_mm512_undefined_ps), which -Wmaybe-uninitialized then reports at every
// conversion, and -Wuninitialized wherever a product is inlined into a constructor;
// those lanes are never read. Clang has no such warnings.
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif
#include <immintrin.h>

#include "render/simd/x86/VectorState.h"

#define SPEKLOR_SET avx512
#define SPEKLOR_SET_TARGET "avx512f"
#include "render/simd/KernelsPrologue.inc"

struct Avx512 {
    using Int = __m512i;
    using Float = __m512;
    using Mask = __mmask16; // a mask register, one bit a lane
    static constexpr int kLanes = 16;

    static Int Broadcast(std::uint32_t value) { return _mm512_set1_epi32(static_cast<int>(value)); }
    static Float BroadcastFloat(float value) { return _mm512_set1_ps(value); }

    static Int Load(const void* p) { return _mm512_loadu_si512(p); }
    static void Store(void* p, Int v) { _mm512_storeu_si512(p, v); }
    static void StoreStreaming(void* p, Int v) { _mm512_stream_si512(static_cast<__m512i*>(p), v); }
    static void FenceStores() { _mm_sfence(); }
    // The first `count` (1 .. 15) pixels; masked lanes touch no memory and never fault.
    static Mask FirstLanes(int count) { return static_cast<Mask>((1u << count) - 1); }
    static Int LoadPartial(const void* p, int count) {
        return _mm512_maskz_loadu_epi32(FirstLanes(count), p);
    }
    static void StorePartial(void* p, Int v, int count) {
        _mm512_mask_storeu_epi32(p, FirstLanes(count), v);
    }

    static Int Add(Int a, Int b) { return _mm512_add_epi32(a, b); }
    static Int Sub(Int a, Int b) { return _mm512_sub_epi32(a, b); }
    static Int And(Int a, Int b) { return _mm512_and_si512(a, b); }
    static Int Xor(Int a, Int b) { return _mm512_xor_si512(a, b); }
    static Int MergeBytes(Int a, Int keep, Int b) {
        return _mm512_ternarylogic_epi32(a, keep, b, 0xEA);
    }
    static Int MinInt(Int a, Int b) { return _mm512_min_epi32(a, b); }
    static Int MaxInt(Int a, Int b) { return _mm512_max_epi32(a, b); }
    template <int N> static Int ShiftLeft(Int a) { return _mm512_slli_epi32(a, N); }
    template <int N> static Int ShiftRightLogical(Int a) { return _mm512_srli_epi32(a, N); }
    template <int N> static Int ShiftRightArithmetic(Int a) { return _mm512_srai_epi32(a, N); }

    // s * m mod (2^31 - 1), in the terms of the AVX2 form (NoiseKernelsAvx2.cpp). The
    // high and the low words of the even and the odd products are gathered straight
    // into lane order by two masked in-lane moves, each taking the words one product
    // holds in the lanes the other leaves free. A two-source permute (vpermt2d) gathers
    // them as well, but on the cores we measured it issues only on the two pipes the
    // multiplications need, while these moves take any of the four: every kernel ran
    // faster this way, the static ones by up to 13 %.
    struct ModTail {
        Int modulus; // what the last step subtracts: 0 on the fixed point 2^31 - 1
    };
    static ModTail ModTailFor(bool onFixedPoint) {
        return {Broadcast(onFixedPoint ? 0 : kRandomModulus)};
    }
    static Int MulMod(Int s, Int twice, ModTail tail) {
        const __m512 even = _mm512_castsi512_ps(_mm512_mul_epu32(s, twice));
        const __m512 odd = _mm512_castsi512_ps(_mm512_mul_epu32(_mm512_srli_epi64(s, 32), twice));
        const Int high = _mm512_castps_si512(_mm512_mask_movehdup_ps(odd, 0x5555, even));
        const Int low = _mm512_castps_si512(_mm512_mask_moveldup_ps(even, 0xAAAA, odd));
        const Int r = _mm512_add_epi32(high, _mm512_srli_epi32(low, 1));
        return _mm512_min_epu32(r, _mm512_sub_epi32(r, tail.modulus));
    }

    // a + b mod (2^31 - 1) for a, b in 0 .. 2^31 - 2.
    static Int AddMod(Int a, Int b) {
        const Int sum = _mm512_add_epi32(a, b);
        return _mm512_min_epu32(sum, _mm512_sub_epi32(sum, Broadcast(kRandomModulus)));
    }
    // Lanes left alone are below the modulus already, which the minimum keeps.
    static Int AddModWhere(Mask mask, Int a, Int b) {
        const Int sum = _mm512_mask_add_epi32(a, mask, a, b);
        return _mm512_min_epu32(sum, _mm512_sub_epi32(sum, Broadcast(kRandomModulus)));
    }

    static Float ToFloat(Int a) { return _mm512_cvtepi32_ps(a); }
    // x86 answers INT32_MIN for NaN and out of range: TruncateToInt32's rule as it is.
    static Int Truncate(Float a) { return _mm512_cvttps_epi32(a); }
    static Int FloatBits(Float a) { return _mm512_castps_si512(a); }
    static Float Add(Float a, Float b) { return _mm512_add_ps(a, b); }
    static Float Sub(Float a, Float b) { return _mm512_sub_ps(a, b); }
    static Float Mul(Float a, Float b) { return _mm512_mul_ps(a, b); }
    static Float MulAddExactProduct(Float a, Float b, Float c) { return _mm512_fmadd_ps(a, b, c); }
    static Float AddOrSubtractOne(Mask up, Mask down, Float t) {
        const Float one = _mm512_set1_ps(1.0f);
        const Float raised = _mm512_mask_add_ps(t, up, t, one);
        return _mm512_mask_sub_ps(raised, down, raised, one); // raised is t where down is set
    }
    static Mask Greater(Int a, Int b) { return _mm512_cmpgt_epi32_mask(a, b); }
    static Int SelectInt(Mask mask, Int ifSet, Int ifClear) {
        return _mm512_mask_blend_epi32(mask, ifClear, ifSet);
    }
};

// Chains per stream. A window moves each stream on by one product, whose latency
// (about 16 cycles on the cores we measured) the next window waits for: the static
// kernels, which do little else per pixel, need windows of 64 pixels to hide it; the
// animated ones have enough other work at 32 and run out of registers beyond.
using Ops = Avx512;
constexpr int kUniformChains = 4;
constexpr int kSquaredChains = 4;
constexpr int kAnimationChains = 2;

#define SPEKLOR_SET_FEATURES "avx512f"
#define SPEKLOR_SET_CPU "avx512f"
#define SPEKLOR_SET_STATE x86::kZmmStateBits
#include "render/simd/KernelsTail.inc"

#pragma GCC diagnostic pop
