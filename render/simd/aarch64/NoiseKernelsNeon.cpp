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
    // 0 .. 2^31 - 2. The product sm is x * 2^31 + l with l below 2^31: SQDMULH by m gives
    // x (the high word of 2sm, which both factors, below 2^31, keep from saturating) and
    // MUL by 2m gives l << 1 (its low word), with the same m in every lane; r = x + l is
    // at most 2^32 - 2 and congruent to sm. Folded once more, (r mod 2^31) + (r >> 31),
    // it is below 2^31 and exact for every product not a multiple of the modulus; of
    // those, 0 stays 0 and a nonzero one (only a stream on 2^31 - 1 makes one) gives
    // 2^31 - 1 again. Both fixed points keep by themselves, as in the SSE2 form, so no
    // stream has anything to tell it. The fold is formed as (r + (r >> 31)) mod 2^31,
    // the same sum (r mod 2^31 is at most 2^31 - 2 where bit 31 is set), so that each of
    // its steps writes over its own input and r needs no copy.
    struct ModTail {};
    static ModTail ModTailFor(bool /*onFixedPoint*/) { return {}; }
    static Int MulMod(Int s, Int twice, ModTail) {
        // m and 2m in one register, each taken by element (GCC writes the MUL in its
        // vector form where it knows the factor).
        const Int factors = vzip1q_u32(vshrq_n_u32(twice, 1), twice);
        const Int high = vreinterpretq_u32_s32(
            vqdmulhq_laneq_s32(vreinterpretq_s32_u32(s), vreinterpretq_s32_u32(factors), 0));
        const Int lowTwice = vmulq_laneq_u32(s, factors, 1);
        const Int r = vsraq_n_u32(high, lowTwice, 1);
        return vandq_u32(vsraq_n_u32(r, r, 31), Broadcast(kRandomModulus));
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
    // SCVTF with fraction bits: one rounding of a * 2^-Bits.
    template <int Bits> static Float ToFloatFixed(Int a) {
        return vcvtq_n_f32_s32(vreinterpretq_s32_u32(a), Bits);
    }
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
    // The step's bits chosen by the masks (never both set): +1, -1 or +0.
    static Float AddOrSubtractOne(Mask up, Mask down, Float t) {
        const Int minusOne = vandq_u32(down.lanes, vreinterpretq_u32_f32(vdupq_n_f32(-1.0f)));
        const Int step = vbslq_u32(up.lanes, vreinterpretq_u32_f32(vdupq_n_f32(1.0f)), minusOne);
        return vaddq_f32(t, vreinterpretq_f32_u32(step));
    }
    static Mask Greater(Int a, Int b) {
        return {vcgtq_s32(vreinterpretq_s32_u32(a), vreinterpretq_s32_u32(b))};
    }
    static Int SelectInt(Mask mask, Int ifSet, Int ifClear) {
        return vbslq_u32(mask.lanes, ifSet, ifClear);
    }

    // The alpha's own steps (simd::PlacesAlpha). The alpha byte moved to the top of its
    // word is alpha * 2^24 exactly: as a fixed-point number with 24 fraction bits it
    // converts to the alpha itself.
    template <AlphaPosition Position> static Float AlphaFloat(Int source) {
        if constexpr (Position == AlphaPosition::First) {
            return vcvtq_n_f32_u32(vshlq_n_u32(source, 24), 24);
        } else {
            return vcvtq_n_f32_u32(vandq_u32(source, Broadcast(0xFF000000u)), 24);
        }
    }

    // FCVTZS saturates where TruncateToInt32 gives INT32_MIN: INT32_MAX for r >= 2^31,
    // 0 for NaN. For Wrap Back both give the same byte (bit 8 of INT32_MAX is set, and
    // its complement's low byte is 0), and 0 and INT32_MIN give the same byte under every
    // rule. Wrap clears the INT32_MAX lanes (no value below 2^31 truncates to it: the
    // largest float there is 2^31 - 128). Clip takes -r: FCVTZS then gives INT32_MIN
    // for r >= 2^31 and INT32_MAX for r < -2^31, which negated wrap to INT32_MIN and
    // INT32_MIN + 1, both below 0 as the rule's INT32_MIN is, while r = -2^31 itself
    // comes back as INT32_MIN + 1, clipped to 0 too.
    template <std::int32_t Overflow> static constexpr bool kNegatedFor = Overflow == kOverflowClip;

    template <std::int32_t Overflow, AlphaPosition Position>
    static Int PlaceAlpha(Int source, Float r) {
        const int32x4_t truncated = vcvtq_s32_f32(r);
        if constexpr (Overflow == kOverflowClip) {
            // SQSHLU by 24 leaves 0 .. 255 at the top of the word, saturating above and
            // below: the clipped byte, in the alpha-last place.
            const Int top = vqshluq_n_s32(vnegq_s32(truncated), 24);
            if constexpr (Position == AlphaPosition::First) {
                return vsriq_n_u32(source, top, 24);
            } else {
                return vbslq_u32(Broadcast(0xFF000000u), top, source);
            }
        } else {
            Int byte = vreinterpretq_u32_s32(truncated);
            if constexpr (Overflow == kOverflowWrapBack) {
                // All ones where bit 8 is set: the complement's low byte there.
                byte = veorq_u32(byte, vtstq_u32(byte, Broadcast(0x100)));
            } else {
                static_assert(Overflow == kOverflowWrap);
                byte = vbicq_u32(byte, vceqq_u32(byte, Broadcast(0x7FFFFFFF)));
            }
            // Only the low byte is taken: the bit select and the insert drop the rest.
            if constexpr (Position == AlphaPosition::First) {
                return vbslq_u32(Broadcast(0xFFu), byte, source);
            } else {
                return vsliq_n_u32(source, byte, 24);
            }
        }
    }
};
static_assert(simd::ConvertsFixedPoint<Neon> && simd::PlacesAlpha<Neon>);

// The SSE2 form's chains, as it has the same lanes. Under LLVM's models (bench/mca-neon)
// no other power of two did better on every model; not yet measured on an ARM core.
using Ops = Neon;
constexpr int kUniformChains = 8;
constexpr int kSquaredChains = 4;
constexpr int kAnimationChains = 2;

// By the name Linux gives NEON in the Features line of /proc/cpuinfo.
#define SPEKLOR_SET_FEATURES "asimd"
#include "render/simd/KernelsTail.inc"
