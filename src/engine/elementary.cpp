// SPDX-License-Identifier: GPL-3.0-or-later
#include "elementary.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "elementary_detail.h"

namespace kv {
namespace {

using u64 = std::uint64_t;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr u64 kSignBit = u64{1} << 63;

u64 bitsOf(double x) {
    u64 u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}
double fromBits(u64 u) {
    double x;
    std::memcpy(&x, &u, sizeof x);
    return x;
}

// 0, ±inf or NaN, from the bits.
bool zeroInfNan(u64 i) { return 2 * i - 1 >= 2 * bitsOf(kInf) - 1; }
bool isSignaling(double x) { return 2 * (bitsOf(x) ^ 0x0008000000000000u) > 2 * u64{0x7ff8000000000000u}; }
// For the bits of a finite non-zero double: 0 not an integer, 1 odd, 2 even.
int checkInt(u64 iy) {
    const int e = static_cast<int>(iy >> 52 & 0x7ff);
    if (e < 0x3ff) return 0;
    if (e > 0x3ff + 52) return 2;
    if (iy & ((u64{1} << (0x3ff + 52 - e)) - 1)) return 0;
    if (iy & (u64{1} << (0x3ff + 52 - e))) return 1;
    return 2;
}

// glibc's log and pow tables (128 subintervals each), read from the library.
constexpr int kLogTableBits = 7;
constexpr unsigned kLogN = 1u << kLogTableBits;
#include "libm_tables.inc"

// The constants of glibc's sin and cos (s_sin.c, usncs.h), as its library holds them.
constexpr double kSinCosBig = 0x1.8p45;  // leaves |x| rounded to a multiple of 1/128 in the low bits
constexpr double kSinTaylorLimit = 0x1.020c49ba5e354p-3;  // 0.126
constexpr double kSinS1 = -0x1.5555555555555p-3, kSinS2 = 0x1.1111111110ecep-7,
                 kSinS3 = -0x1.a01a019db08b8p-13, kSinS4 = 0x1.71de27b9a7ed9p-19,
                 kSinS5 = -0x1.addffc2fcdf59p-26;
constexpr double kSinSn3 = -0x1.5555555555515p-3, kSinSn5 = 0x1.11110e829872fp-7;
constexpr double kSinCs2 = 0x1p-1, kSinCs4 = -0x1.5555555555535p-5, kSinCs6 = 0x1.6c16bedd9e239p-10;
constexpr double kSinHalfPiHi = 0x1.921fb54442d18p+0, kSinHalfPiLo = 0x1.1a62633145c07p-54;  // π/2
constexpr double kSinHalfPiInv = 0x1.45f306dc9c883p-1, kSinToInt = 0x1.8p52;                 // 2/π
constexpr double kSinMp1 = 0x1.921fb58000000p+0, kSinMp2 = -0x1.dde973c000000p-27;           // π/2 in
constexpr double kSinPp3 = -0x1.cb3b398000000p-55, kSinPp4 = -0x1.d747f23e32ed7p-83;         // four parts

// ---- The table 2^(k/128) ≈ H[k] (1 + T[k]), k = 0 … 127, computed here once ----------------
//
// H[k] is 2^(k/128) rounded to a double and T[k] the relative rest rounded to a double; T[k]
// needs 2^(k/128) to some 160 bits, so it is computed in fixed point with 256 fraction bits:
// ln 2 from Σ 1/(j 2^j), then the Taylor series of exp(k ln 2 / 128).

constexpr int kFrac = 8;  // fraction limbs of 32 bits
constexpr int kLimbs = kFrac + 1;
constexpr u64 kLimbMask = 0xffffffffu;
using Fixed = std::array<u64, kLimbs>;  // lowest limb first, each < 2^32; limb kFrac: integer part

Fixed add(Fixed a, const Fixed& b) {
    u64 carry = 0;
    for (int i = 0; i < kLimbs; ++i) {
        const u64 t = a[i] + b[i] + carry;
        a[i] = t & kLimbMask;
        carry = t >> 32;
    }
    return a;
}

// a − b for a ≥ b.
Fixed sub(Fixed a, const Fixed& b) {
    u64 borrow = 0;
    for (int i = 0; i < kLimbs; ++i) {
        const u64 t = a[i] + (u64{1} << 32) - b[i] - borrow;
        a[i] = t & kLimbMask;
        borrow = (t >> 32) ? 0 : 1;
    }
    return a;
}

bool less(const Fixed& a, const Fixed& b) {
    for (int i = kLimbs - 1; i >= 0; --i)
        if (a[i] != b[i]) return a[i] < b[i];
    return false;
}

// a × b, the bits below 2^-256 cut off.
Fixed mul(const Fixed& a, const Fixed& b) {
    std::array<u64, 2 * kLimbs> p{};
    for (int i = 0; i < kLimbs; ++i) {
        u64 carry = 0;
        for (int j = 0; j < kLimbs; ++j) {
            const u64 t = a[i] * b[j] + p[i + j] + carry;
            p[i + j] = t & kLimbMask;
            carry = t >> 32;
        }
        p[i + kLimbs] = carry;
    }
    Fixed r;
    for (int i = 0; i < kLimbs; ++i) r[i] = p[i + kFrac];
    return r;
}

Fixed mulSmall(Fixed a, u64 k) {
    u64 carry = 0;
    for (int i = 0; i < kLimbs; ++i) {
        const u64 t = a[i] * k + carry;
        a[i] = t & kLimbMask;
        carry = t >> 32;
    }
    return a;
}

Fixed divSmall(Fixed a, u64 d) {
    u64 rem = 0;
    for (int i = kLimbs - 1; i >= 0; --i) {
        const u64 cur = (rem << 32) | a[i];
        a[i] = cur / d;
        rem = cur % d;
    }
    return a;
}

// Bit `pos` counted from the lowest bit (value 2^(pos − 256)).
bool bitAt(const Fixed& a, int pos) { return pos >= 0 && ((a[pos / 32] >> (pos % 32)) & 1u); }
void setBit(Fixed& a, int pos) { a[pos / 32] |= u64{1} << (pos % 32); }

// The nearest double (ties to even).
double toDouble(const Fixed& a) {
    int top = 32 * kLimbs - 1;
    while (top >= 0 && !bitAt(a, top)) --top;
    if (top < 0) return 0.0;
    u64 mantissa = 0;
    for (int pos = top; pos > top - 53; --pos) mantissa = (mantissa << 1) | (bitAt(a, pos) ? 1u : 0u);
    bool sticky = false;
    for (int pos = top - 54; pos >= 0 && !sticky; --pos) sticky = bitAt(a, pos);
    if (bitAt(a, top - 53) && (sticky || (mantissa & 1u))) ++mantissa;
    return std::ldexp(static_cast<double>(mantissa), top - 52 - 32 * kFrac);
}

// A double in [1, 2), exactly.
Fixed fromDouble(double h) {
    const u64 mantissa = (bitsOf(h) & ((u64{1} << 52) - 1)) | (u64{1} << 52);
    Fixed a{};
    for (int b = 0; b <= 52; ++b)
        if ((mantissa >> b) & 1u) setBit(a, 32 * kFrac - 52 + b);
    return a;
}

Fixed ln2() {
    Fixed s{};
    for (int j = 1; j <= 32 * kFrac; ++j) {
        Fixed bit{};
        setBit(bit, 32 * kFrac - j);
        s = add(s, divSmall(bit, static_cast<u64>(j)));
    }
    return s;
}

Fixed expFixed(const Fixed& x) {
    Fixed one{};
    one[kFrac] = 1;
    Fixed sum = one, term = one;
    for (u64 n = 1; n < 200; ++n) {
        term = divSmall(mul(term, x), n);
        if (term == Fixed{}) break;
        sum = add(sum, term);
    }
    return sum;
}

constexpr int kN = detail::kExpN;

detail::ExpTable buildExpTable() {
    detail::ExpTable t;
    const Fixed l2 = ln2();
    std::array<Fixed, kN + 1> e;
    for (int k = 0; k <= kN; ++k) e[k] = expFixed(divSmall(mulSmall(l2, static_cast<u64>(k)), kN));
    for (int k = 0; k < kN; ++k) {
        const double H = k == 0 ? 1.0 : toDouble(e[k]);
        t.sbits[k] = bitsOf(H) - (static_cast<u64>(k) << (52 - detail::kExpTableBits));
        if (k == 0) {
            t.tail[k] = 0.0;
            continue;
        }
        // T = D/H with D = 2^(k/128) − H; with q = |D| 2^(−k/128): |T| = q (1 ± q) to 2^-160.
        const Fixed h = fromDouble(H);
        const bool above = less(h, e[k]);
        const Fixed q = mul(above ? sub(e[k], h) : sub(h, e[k]), divSmall(e[kN - k], 2));
        const Fixed q2 = mul(q, q);
        const double T = toDouble(above ? add(q, q2) : sub(q, q2));
        t.tail[k] = above ? T : -T;
    }
    return t;
}

}  // namespace

const detail::ExpTable& detail::expTable() {
    static const ExpTable t = buildExpTable();
    return t;
}

// The algorithms twice: built for FMA CPUs (the instruction inline), and for any CPU (the fused
// multiply-add emulated in double arithmetic).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define KV_ELEMENTARY_HW_FMA 1
#pragma GCC push_options
#pragma GCC target("fma")
namespace hw {
#define KV_FMA __builtin_fma
#include "elementary_impl.h"
#undef KV_FMA
}  // namespace hw
#pragma GCC pop_options
#endif

namespace soft {

// a × b + c rounded once, without an FMA instruction: the exact product as a sum of two
// doubles (Veltkamp's split, Dekker's product), its exact sum with c (Knuth's TwoSum), the low
// parts added with rounding to odd, then one rounding to nearest (Boldo and Melquiond,
// "Emulation of FMA and correctly rounded sums: proved algorithms using rounding to odd", IEEE
// Trans. Computers 57(4), 2008, algorithm 5.4). Exact for the operands the algorithms here give
// it: finite, their products far from overflow and underflow. The C runtime's fma will not do:
// MinGW's misses the last bit.
double emulate(double a, double b, double c) {
    constexpr double kSplit = 0x1p27 + 1.0;
    const double sa = kSplit * a, ah = sa - (sa - a), al = a - ah;
    const double sb = kSplit * b, bh = sb - (sb - b), bl = b - bh;
    const double ph = a * b;
    const double pl = ((ah * bh - ph) + ah * bl + al * bh) + al * bl;
    const double th = c + ph;  // TwoSum(c, ph) = th + tl exactly
    const double tb = th - c;
    const double tl = (c - (th - tb)) + (ph - tb);
    double v = tl + pl;  // then rounded to odd: an inexact sum keeps an odd last bit
    const double vb = v - tl;
    const double ve = (tl - (v - vb)) + (pl - vb);
    if (ve != 0.0 && (bitsOf(v) & 1u) == 0)
        v = fromBits((ve > 0.0) == (v > 0.0) ? bitsOf(v) + 1 : bitsOf(v) - 1);
    return th + v;
}

#define KV_FMA emulate
#include "elementary_impl.h"
#undef KV_FMA
}  // namespace soft

bool elementaryHardwareFma() {
#ifdef KV_ELEMENTARY_HW_FMA
    static const bool hasFma = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("fma") != 0;
    }();
    return hasFma;
#else
    return false;
#endif
}

#ifdef KV_ELEMENTARY_HW_FMA
#define KV_DISPATCH(call) (elementaryHardwareFma() ? hw::call : soft::call)
double detail::expHardwareFma(double x) { return hw::expImpl(x); }
#else
#define KV_DISPATCH(call) (soft::call)
double detail::expHardwareFma(double x) { return soft::expImpl(x); }
#endif

double detail::emulatedFma(double a, double b, double c) { return soft::emulate(a, b, c); }
double detail::softwareFmaExp(double x) { return soft::expImpl(x); }
double detail::softwareFmaLog(double x) { return soft::logImpl(x); }
double detail::softwareFmaLog10(double x) {
    return x < 0.0 ? std::numeric_limits<double>::quiet_NaN() : soft::log10Impl(x);
}
double detail::softwareFmaPow(double x, double y) { return soft::powImpl(x, y); }
double detail::softwareFmaSin(double x) { return soft::sinImpl(x); }
double detail::softwareFmaCos(double x) { return soft::cosImpl(x); }

double exp(double x) { return KV_DISPATCH(expImpl(x)); }
double sin(double x) { return KV_DISPATCH(sinImpl(x)); }
double cos(double x) { return KV_DISPATCH(cosImpl(x)); }
double log(double x) { return KV_DISPATCH(logImpl(x)); }
// glibc's log10 wrapper answers a negative argument (−inf included) with the positive quiet NaN.
double log10(double x) {
    if (x < 0.0) return std::numeric_limits<double>::quiet_NaN();
    return KV_DISPATCH(log10Impl(x));
}
double pow(double x, double y) { return KV_DISPATCH(powImpl(x, y)); }

// glibc 2.35's hypot (sysdeps/ieee754/dbl-64/e_hypot.c, after Borges, "An improved algorithm
// for hypot(a, b)", 2019), as its x86-64 build runs it: without fused multiply-adds. The
// correction step takes the square root's rounding error back out.
namespace {

// ax ≥ ay ≥ 0, their squares and (ax − ay)² within range.
double hypotKernel(double ax, double ay) {
    double h = std::sqrt(ax * ax + ay * ay);
    double t1, t2;
    if (h <= 2.0 * ay) {
        const double delta = h - ay;
        t1 = ax * (2.0 * delta - ax);
        t2 = (delta - 2.0 * (ax - ay)) * delta;
    } else {
        const double delta = h - ax;
        t1 = 2.0 * delta * (ax - 2.0 * ay);
        t2 = (4.0 * delta - ay) * ay + delta * delta;
    }
    h -= (t1 + t2) / (2.0 * h);
    return h;
}

}  // namespace

double hypot(double x, double y) {
    constexpr double kScale = 0x1p-600, kLarge = 0x1p511, kTiny = 0x1p-459, kEps = 0x1p-54;
    if (!std::isfinite(x) || !std::isfinite(y)) {
        if ((std::isinf(x) || std::isinf(y)) && !isSignaling(x) && !isSignaling(y)) return kInf;
        return x + y;
    }
    x = std::fabs(x);
    y = std::fabs(y);
    const double ax = x < y ? y : x;
    const double ay = x < y ? x : y;
    if (ax > kLarge) {  // scaled down so that the squares do not overflow
        if (ay <= ax * kEps) return ax + ay;
        return hypotKernel(ax * kScale, ay * kScale) * 0x1p600;
    }
    if (ay < kTiny) {  // scaled up so that the squares do not underflow
        if (ax >= ay * 0x1p54) return ax + ay;
        return hypotKernel(ax * 0x1p600, ay * 0x1p600) * kScale;
    }
    if (ay <= ax * kEps) return ax + ay;
    return hypotKernel(ax, ay);
}

}  // namespace kv
