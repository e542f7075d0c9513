// The kernels with NEON (Advanced SIMD), which every AArch64 CPU has: four pixels per
// vector. Its float operations obey the FPCR as the scalar ones do, so the render's
// default float environment (round to nearest, no flush to zero) holds for them too.

#include <arm_neon.h>

#define SPEKLOR_SET neon // baseline: no target of its own
#include "render/simd/KernelsPrologue.inc"

// The first 1 .. 3 pixels of a row go through a buffer (BufferedPartials).
struct Neon : simd::BufferedPartials<Neon> {
    using Int = uint32x4_t;
    using Float = float32x4_t;
    struct Mask {
        uint32x4_t lanes; // all ones where set
    };
    static constexpr int kLanes = 4;

    static Int Broadcast(std::uint32_t value) { return vdupq_n_u32(value); }
    static Float BroadcastFloat(float value) { return vdupq_n_f32(value); }

    // Through bytes: a pixel row need not be aligned to its words.
    static Int Load(const void* p) {
        return vreinterpretq_u32_u8(vld1q_u8(static_cast<const std::uint8_t*>(p)));
    }
    static void Store(void* p, Int v) {
        vst1q_u8(static_cast<std::uint8_t*>(p), vreinterpretq_u8_u32(v));
    }
    // No streaming store to have: STNP is only a hint, and a plain store leaves nothing
    // to order afterwards.
    static void StoreStreaming(void* p, Int v) { Store(p, v); }
    static void FenceStores() {}

    static Int Add(Int a, Int b) { return vaddq_u32(a, b); }
    static Int Sub(Int a, Int b) { return vsubq_u32(a, b); }
    static Int And(Int a, Int b) { return vandq_u32(a, b); }
    static Int Xor(Int a, Int b) { return veorq_u32(a, b); }
    // b has no bit inside keep, so the bit select's (b AND NOT keep) is b itself.
    static Int MergeBytes(Int a, Int keep, Int b) { return vbslq_u32(keep, a, b); }
    static Int MinInt(Int a, Int b) {
        return vreinterpretq_u32_s32(vminq_s32(vreinterpretq_s32_u32(a), vreinterpretq_s32_u32(b)));
    }
    static Int MaxInt(Int a, Int b) {
        return vreinterpretq_u32_s32(vmaxq_s32(vreinterpretq_s32_u32(a), vreinterpretq_s32_u32(b)));
    }
    template <int N> static Int ShiftLeft(Int a) { return vshlq_n_u32(a, N); }
    template <int N> static Int ShiftRightLogical(Int a) { return vshrq_n_u32(a, N); }
    template <int N> static Int ShiftRightArithmetic(Int a) {
        return vreinterpretq_u32_s32(vshrq_n_s32(vreinterpretq_s32_u32(a), N));
    }

    // s * m mod (2^31 - 1) for states s in 0 .. 2^31 - 1, given twice = 2m with m in
    // 0 .. 2^31 - 2. The 64-bit products y = 2sm hold x = sm >> 31 in their high word
    // and (x mod 2^31) << 1 in their low word, which the unzips take apart in lane
    // order; r = (sm >> 31) + (sm mod 2^31) is at most 2^32 - 2 and congruent to sm.
    // Folded once more, (r mod 2^31) + (r >> 31), it is below 2^31 and exact for every
    // product not a multiple of the modulus; of those, 0 stays 0 and a nonzero one
    // (only a stream on 2^31 - 1 makes one) gives 2^31 - 1 again. Both fixed points
    // keep by themselves, as in the SSE2 form, so no stream has anything to tell it.
    struct ModTail {};
    static ModTail ModTailFor(bool /*onFixedPoint*/) { return {}; }
    static Int MulMod(Int s, Int twice, ModTail) {
        const Int low = vreinterpretq_u32_u64(vmull_u32(vget_low_u32(s), vget_low_u32(twice)));
        const Int high = vreinterpretq_u32_u64(vmull_high_u32(s, twice));
        const Int r = vsraq_n_u32(vuzp2q_u32(low, high), vuzp1q_u32(low, high), 1);
        return vsraq_n_u32(vandq_u32(r, Broadcast(kRandomModulus)), r, 31);
    }

    // a + b mod (2^31 - 1) for a, b in 0 .. 2^31 - 2: the unsigned minimum of the sum
    // and the sum less the modulus, which wraps above it where the sum is smaller.
    static Int AddMod(Int a, Int b) {
        const Int sum = vaddq_u32(a, b);
        return vminq_u32(sum, vsubq_u32(sum, Broadcast(kRandomModulus)));
    }
    // b only where set; lanes left alone are below the modulus, which the minimum keeps.
    static Int AddModWhere(Mask mask, Int a, Int b) { return AddMod(a, vandq_u32(mask.lanes, b)); }

    static Float ToFloat(Int a) { return vcvtq_f32_s32(vreinterpretq_s32_u32(a)); }
    // FCVTZS saturates, and gives 0 for NaN; TruncateToInt32 gives INT32_MIN for both.
    // |a| < 2^31 is false exactly for NaN and the lanes outside the range (-2^31 itself
    // converts to INT32_MIN already), and those lanes are set to INT32_MIN.
    static Int Truncate(Float a) {
        const Int converted = vreinterpretq_u32_s32(vcvtq_s32_f32(a));
        const Int inRange = vcaltq_f32(a, vdupq_n_f32(2147483648.0f));
        return vbslq_u32(inRange, converted, Broadcast(0x80000000u));
    }
    static Int FloatBits(Float a) { return vreinterpretq_u32_f32(a); }
    static Float Add(Float a, Float b) { return vaddq_f32(a, b); }
    static Float Sub(Float a, Float b) { return vsubq_f32(a, b); }
    static Float Mul(Float a, Float b) { return vmulq_f32(a, b); }
    // Two roundings, never FMLA: -ffp-contract=off keeps GCC from fusing the pair.
    static Float MulAddExactProduct(Float a, Float b, Float c) {
        return vaddq_f32(vmulq_f32(a, b), c);
    }
    // The masks as integers are -1 where set: down - up is the step, as a float.
    static Float AddOrSubtractOne(Mask up, Mask down, Float t) {
        return vaddq_f32(t, vcvtq_f32_s32(vreinterpretq_s32_u32(vsubq_u32(down.lanes, up.lanes))));
    }
    static Mask Greater(Int a, Int b) {
        return {vcgtq_s32(vreinterpretq_s32_u32(a), vreinterpretq_s32_u32(b))};
    }
    static Int SelectInt(Mask mask, Int ifSet, Int ifClear) {
        return vbslq_u32(mask.lanes, ifSet, ifClear);
    }
};

// The SSE2 form's chains, as it has the same lanes; not yet measured on an ARM core.
using Ops = Neon;
constexpr int kUniformChains = 8;
constexpr int kSquaredChains = 4;
constexpr int kAnimationChains = 2;

// By the name Linux gives NEON in the Features line of /proc/cpuinfo.
#define SPEKLOR_SET_FEATURES "asimd"
#include "render/simd/KernelsTail.inc"
