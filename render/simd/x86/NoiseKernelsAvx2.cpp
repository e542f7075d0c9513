// The kernels with AVX2: eight pixels per vector.

#include <immintrin.h>

#include "render/simd/x86/VectorState.h"

#define SPEKLOR_SET avx2
#define SPEKLOR_SET_TARGET "avx2"
#include "render/simd/KernelsPrologue.inc"

struct Avx2 {
    using Int = __m256i;
    using Float = __m256;
    struct Mask {
        __m256 lanes; // all ones where set
    };
    static constexpr int kLanes = 8;

    static Int Broadcast(std::uint32_t value) { return _mm256_set1_epi32(static_cast<int>(value)); }
    static Float BroadcastFloat(float value) { return _mm256_set1_ps(value); }

    static Int Load(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
    static void Store(void* p, Int v) { _mm256_storeu_si256(static_cast<__m256i*>(p), v); }
    static void StoreStreaming(void* p, Int v) { _mm256_stream_si256(static_cast<__m256i*>(p), v); }
    static void FenceStores() { _mm_sfence(); }
    // The first `count` (1 .. 7) pixels; masked lanes touch no memory.
    static Int FirstLanes(int count) {
        return _mm256_cmpgt_epi32(_mm256_set1_epi32(count),
                                  _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    }
    static Int LoadPartial(const void* p, int count) {
        return _mm256_maskload_epi32(static_cast<const int*>(p), FirstLanes(count));
    }
    static void StorePartial(void* p, Int v, int count) {
        _mm256_maskstore_epi32(static_cast<int*>(p), FirstLanes(count), v);
    }

    static Int Add(Int a, Int b) { return _mm256_add_epi32(a, b); }
    static Int Sub(Int a, Int b) { return _mm256_sub_epi32(a, b); }
    static Int And(Int a, Int b) { return _mm256_and_si256(a, b); }
    static Int Xor(Int a, Int b) { return _mm256_xor_si256(a, b); }
    static Int MergeBytes(Int a, Int keep, Int b) { return _mm256_blendv_epi8(b, a, keep); }
    static Int MinInt(Int a, Int b) { return _mm256_min_epi32(a, b); }
    static Int MaxInt(Int a, Int b) { return _mm256_max_epi32(a, b); }
    template <int N> static Int ShiftLeft(Int a) { return _mm256_slli_epi32(a, N); }
    template <int N> static Int ShiftRightLogical(Int a) { return _mm256_srli_epi32(a, N); }
    template <int N> static Int ShiftRightArithmetic(Int a) { return _mm256_srai_epi32(a, N); }

    // s * m mod (2^31 - 1) for states s in 0 .. 2^31 - 1, given twice = 2m with m in
    // 1 .. 2^31 - 2. The 64-bit products y = 2sm hold x = sm >> 31 in their high word
    // and (x mod 2^31) << 1 in their low word; r = (x >> 31) + (x mod 2^31) is below
    // 2^32 and congruent to sm, and one conditional subtraction of the modulus (the
    // unsigned minimum of r and r - modulus) finishes. 0 stays 0; a stream on the
    // fixed point 2^31 - 1 subtracts 0 instead, since for it r is exactly 2^31 - 1.
    struct ModTail {
        Int modulus; // what the last step subtracts
    };
    static ModTail ModTailFor(bool onFixedPoint) {
        return {Broadcast(onFixedPoint ? 0 : kRandomModulus)};
    }
    static Int MulMod(Int s, Int twice, ModTail tail) {
        const __m256 even = _mm256_castsi256_ps(_mm256_mul_epu32(s, twice));
        const __m256 odd = _mm256_castsi256_ps(_mm256_mul_epu32(_mm256_srli_epi64(s, 32), twice));
        // Lanes 0 2 1 3 of each half: high words, then low words.
        const Int high = _mm256_castps_si256(_mm256_shuffle_ps(even, odd, _MM_SHUFFLE(3, 1, 3, 1)));
        const Int low = _mm256_castps_si256(_mm256_shuffle_ps(even, odd, _MM_SHUFFLE(2, 0, 2, 0)));
        const Int r = _mm256_add_epi32(high, _mm256_srli_epi32(low, 1));
        const Int reduced = _mm256_min_epu32(r, _mm256_sub_epi32(r, tail.modulus));
        return _mm256_shuffle_epi32(reduced, _MM_SHUFFLE(3, 1, 2, 0)); // back to lanes 0 1 2 3
    }

    // a + b mod (2^31 - 1) for a, b in 0 .. 2^31 - 2.
    static Int AddMod(Int a, Int b) {
        const Int sum = _mm256_add_epi32(a, b);
        return _mm256_min_epu32(sum, _mm256_sub_epi32(sum, Broadcast(kRandomModulus)));
    }
    // b only where set; lanes left alone are below the modulus, which the minimum keeps.
    static Int AddModWhere(Mask mask, Int a, Int b) {
        return AddMod(a, _mm256_and_si256(_mm256_castps_si256(mask.lanes), b));
    }

    static Float ToFloat(Int a) { return _mm256_cvtepi32_ps(a); }
    // x86 answers INT32_MIN for NaN and out of range: TruncateToInt32's rule as it is.
    static Int Truncate(Float a) { return _mm256_cvttps_epi32(a); }
    static Int FloatBits(Float a) { return _mm256_castps_si256(a); }
    static Float Add(Float a, Float b) { return _mm256_add_ps(a, b); }
    static Float Sub(Float a, Float b) { return _mm256_sub_ps(a, b); }
    static Float Mul(Float a, Float b) { return _mm256_mul_ps(a, b); }
    static Float MulAddExactProduct(Float a, Float b, Float c) {
        return _mm256_add_ps(_mm256_mul_ps(a, b), c);
    }
    // The masks as integers are -1 where set: down - up is the step, as a float.
    static Float AddOrSubtractOne(Mask up, Mask down, Float t) {
        return _mm256_add_ps(t,
                             _mm256_cvtepi32_ps(_mm256_sub_epi32(_mm256_castps_si256(down.lanes),
                                                                 _mm256_castps_si256(up.lanes))));
    }
    static Mask Greater(Int a, Int b) { return {_mm256_castsi256_ps(_mm256_cmpgt_epi32(a, b))}; }
    static Int SelectInt(Mask mask, Int ifSet, Int ifClear) {
        return _mm256_castps_si256(
            _mm256_blendv_ps(_mm256_castsi256_ps(ifClear), _mm256_castsi256_ps(ifSet), mask.lanes));
    }
};

// Chains per stream: windows long enough that the one product a window moves each
// stream on by (its latency the next window waits for) hides behind the window's
// other work, and no longer than the registers hold.
using Ops = Avx2;
constexpr int kUniformChains = 4;
constexpr int kSquaredChains = 4;
constexpr int kAnimationChains = 2;

// AVX for the float lanes, AVX2 for the integer ones.
#define SPEKLOR_SET_FEATURES "avx avx2"
#define SPEKLOR_SET_CPU "avx2"
#define SPEKLOR_SET_STATE x86::kYmmStateBits
#include "render/simd/KernelsTail.inc"
