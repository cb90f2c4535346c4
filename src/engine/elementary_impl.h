// SPDX-License-Identifier: GPL-3.0-or-later
// glibc 2.36's exp, log, log10, pow, sin and cos (sysdeps/ieee754/dbl-64/e_exp.c, e_log.c,
// e_log10.c, e_pow.c, s_sin.c; exp, log and pow from Arm's optimized-routines, sin and cos from
// IBM's Accurate Mathematical Library), written out with the operations of glibc's x86-64
// build for FMA CPUs (e_exp-fma.c and friends): each product the compiler fused there into the
// sum that follows it is a KV_FMA here, in the same order, so the result has the library's
// bits. The plain log10 wrapper around log is built without FMA.
//
// Included twice by elementary.cpp, once compiled for FMA CPUs and once for any CPU; KV_FMA is
// the fused multiply-add of the enclosing build. No include guard on purpose.

// ---- exp ------------------------------------------------------------------------------------

// |x| ≥ 512: 2^(k/128) may leave the double range, so it is scaled by 2^±1009 or 2^±1022
// first; results in the subnormal range are rounded once, not twice. ki's low bits hold k.
inline double expSpecial(double tmp, u64 sbits, u64 ki) {
    if ((ki & 0x80000000u) == 0) {
        const double scale = fromBits(sbits - (u64{1009} << 52));
        return 0x1p1009 * KV_FMA(scale, tmp, scale);
    }
    sbits += u64{1022} << 52;
    const double scale = fromBits(sbits);
    const double st = scale * tmp;
    double y = scale + st;
    if (std::fabs(y) < 1.0) {
        const double one = y < 0.0 ? -1.0 : 1.0;  // pow of a negative base: scale may be negative
        double lo = scale - y + st;
        const double hi = one + y;
        lo = one - hi + y + lo;
        y = (hi + lo) - one;
        if (y == 0.0) y = fromBits(sbits & kSignBit);
    }
    return 0x1p-1022 * y;
}

// exp(x + xtail) with the sign bit flipped by signBias = 1 << 18 (pow of a negative base);
// x finite, |xtail| < 2^-8/128. Top 12 bits: 2^-54 is 0x3c9, 512 is 0x408, 1024 is 0x409.
inline double expInline(double x, double xtail, bool hasTail, u64 signBias) {
    const u64 ux = bitsOf(x);
    std::uint32_t abstop = (ux >> 52) & 0x7ff;
    if (abstop - 0x3c9u >= 0x408u - 0x3c9u) {
        if (abstop - 0x3c9u >= 0x80000000u) {  // |x| < 2^-54: 1 + x rounds right
            const double one = 1.0 + x;
            return signBias ? -one : one;
        }
        if (abstop >= 0x409u) {
            if (!hasTail) {  // exp itself meets infinities and NaN here
                if (ux == bitsOf(-kInf)) return 0.0;
                if (abstop == 0x7ff) return 1.0 + x;
            }
            const double big = (ux >> 63) ? 0.0 : kInf;
            return signBias ? -big : big;
        }
        abstop = 0;  // large but finite: scaled in expSpecial
    }
    const detail::ExpTable& t = detail::expTable();
    // x = k ln2/128 + r, |r| ≤ ln2/256; exp(x) = 2^(k/128) exp(r) ≈ scale (1 + tmp)
    double kd = KV_FMA(x, detail::kInvLn2N, detail::kExpShift);
    const u64 ki = bitsOf(kd);
    kd -= detail::kExpShift;
    double r = KV_FMA(kd, detail::kNegLn2LoN, KV_FMA(kd, detail::kNegLn2HiN, x));
    if (hasTail) r += xtail;
    const u64 idx = ki % detail::kExpN;
    const u64 sbits = t.sbits[idx] + ((ki + signBias) << (52 - detail::kExpTableBits));
    const double r2 = r * r;
    const double tmp = KV_FMA(r2 * r2, KV_FMA(r, detail::kExpC5, detail::kExpC4),
                              KV_FMA(r2, KV_FMA(r, detail::kExpC3, detail::kExpC2), t.tail[idx] + r));
    if (abstop == 0) return expSpecial(tmp, sbits, ki);
    const double scale = fromBits(sbits);
    return KV_FMA(scale, tmp, scale);
}

inline double expImpl(double x) { return expInline(x, 0.0, false, 0); }

// ---- log ------------------------------------------------------------------------------------

inline double logImpl(double x) {
    u64 ix = bitsOf(x);
    const std::uint32_t top = static_cast<std::uint32_t>(ix >> 48);
    constexpr u64 kNearLo = 0x3fee000000000000u;  // 1 − 2^-4
    constexpr u64 kNearHi = 0x3ff1090000000000u;  // 1 + 0x1.09p-4
    if (ix - kNearLo < kNearHi - kNearLo) {
        // Close to 1: log(1 + r) = r − r²/2 + r³ P(r), the r²/2 split to keep it exact.
        if (ix == bitsOf(1.0)) return 0.0;
        const double* B = kLogB;
        const double r = x - 1.0;
        const double r2 = r * r;
        const double r3 = r * r2;
        double p = KV_FMA(r3, B[10], KV_FMA(r2, B[9], KV_FMA(r, B[8], B[7])));
        p = KV_FMA(p, r3, KV_FMA(r2, B[6], KV_FMA(r, B[5], B[4])));
        p = KV_FMA(p, r3, KV_FMA(r2, B[3], KV_FMA(r, B[2], B[1])));
        const double w = KV_FMA(r, 0x1p27, r);
        const double rhi = KV_FMA(-0x1p27, r, w);
        const double rlo = r - rhi;
        const double rhi2 = rhi * rhi;
        const double hi = KV_FMA(rhi2, B[0], r);  // B[0] = −1/2
        double lo = KV_FMA(rhi2, B[0], r - hi);
        lo = KV_FMA(B[0] * rlo, rhi + r, lo);
        return hi + KV_FMA(p, r3, lo);
    }
    if (top - 0x0010u >= 0x7ff0u - 0x0010u) {
        if (ix * 2 == 0) return -kInf;
        if (ix == bitsOf(kInf)) return x;
        if ((top & 0x8000u) || (top & 0x7ff0u) == 0x7ff0u) return (x - x) / (x - x);  // < 0, NaN
        ix = bitsOf(x * 0x1p52);  // subnormal: normalised, exponent corrected below
        ix -= u64{52} << 52;
    }
    // x = 2^k z, z in [0x1.6p-1, 0x1.6p0) exactly; c near the centre of z's subinterval.
    const u64 tmp = ix - 0x3fe6000000000000u;
    const unsigned i = static_cast<unsigned>((tmp >> (52 - kLogTableBits)) % kLogN);
    const int k = static_cast<int>(static_cast<std::int64_t>(tmp) >> 52);
    const double z = fromBits(ix - (tmp & (u64{0xfff} << 52)));
    const double invc = kLogTab[2 * i], logc = kLogTab[2 * i + 1];
    const double kd = static_cast<double>(k);
    const double r = KV_FMA(z, invc, -1.0);  // z/c − 1, |r| < 1/256
    const double w = KV_FMA(kd, kLogLn2Hi, logc);
    const double hi = w + r;
    const double lo = KV_FMA(kd, kLogLn2Lo, w - hi + r);
    const double r2 = r * r;
    const double* A = kLogA;
    const double q = KV_FMA(KV_FMA(r, A[4], A[3]), r2, KV_FMA(r, A[2], A[1]));
    return KV_FMA(r * r2, q, KV_FMA(r2, A[0], lo)) + hi;
}

// ---- log10: k log10(2) + log(m)/ln 10 with x = 2^k m, m in [1, 2) or [1/2, 1) for k < 0 ------

inline double log10Impl(double x) {
    constexpr double kTwo54 = 0x1p54;
    constexpr double kInvLn10 = 0x1.bcb7b1526e50ep-2;
    constexpr double kLog10Of2Hi = 0x1.34413509f6000p-2;
    constexpr double kLog10Of2Lo = 0x1.9fef311f12b36p-42;
    u64 ux = bitsOf(x);
    std::int32_t hx = static_cast<std::int32_t>(ux >> 32);
    int k = 0;
    if (hx < 0x00100000) {  // below 2^-1022, zero or negative
        if ((ux & ~kSignBit) == 0) return -kTwo54 / std::fabs(x);
        if (hx < 0) return (x - x) / (x - x);
        k -= 54;
        x *= kTwo54;
        ux = bitsOf(x);
        hx = static_cast<std::int32_t>(ux >> 32);
    }
    if (hx >= 0x7ff00000) return x + x;
    k += (hx >> 20) - 1023;
    const int neg = static_cast<int>((static_cast<std::uint32_t>(k) & 0x80000000u) >> 31);
    hx = (hx & 0x000fffff) | ((0x3ff - neg) << 20);
    const double y = static_cast<double>(k + neg);
    x = fromBits((static_cast<u64>(static_cast<std::uint32_t>(hx)) << 32) | (ux & 0xffffffffu));
    const double z = kInvLn10 * logImpl(x) + y * kLog10Of2Lo;
    return z + y * kLog10Of2Hi;
}

// ---- pow --------------------------------------------------------------------------------------

// log(x) as hi + tail to some 68 bits, for ix a positive normal double's bits.
inline double powLog(u64 ix, double& tail) {
    const u64 tmp = ix - 0x3fe6955500000000u;
    const unsigned i = static_cast<unsigned>((tmp >> (52 - kLogTableBits)) % kLogN);
    const int k = static_cast<int>(static_cast<std::int64_t>(tmp) >> 52);
    const double z = fromBits(ix - (tmp & (u64{0xfff} << 52)));
    const double kd = static_cast<double>(k);
    const double invc = kPowTab[3 * i], logc = kPowTab[3 * i + 1], logctail = kPowTab[3 * i + 2];
    const double r = KV_FMA(z, invc, -1.0);  // exact: 1/c has few bits
    const double t1 = KV_FMA(kd, kPowLn2Hi, logc);
    const double t2 = t1 + r;
    const double lo1 = KV_FMA(kd, kPowLn2Lo, logctail);
    const double lo2 = t1 - t2 + r;
    const double* A = kPowA;
    const double ar = A[0] * r;  // A[0] = −1/2
    const double ar2 = r * ar;
    const double ar3 = r * ar2;
    const double hi = t2 + ar2;
    const double lo3 = KV_FMA(ar, r, -ar2);
    const double lo4 = t2 - hi + ar2;
    const double q =
        KV_FMA(ar2, KV_FMA(KV_FMA(r, A[6], A[5]), ar2, KV_FMA(r, A[4], A[3])), KV_FMA(r, A[2], A[1]));
    const double lo = KV_FMA(ar3, q, lo1 + lo2 + lo3 + lo4);
    const double y = hi + lo;
    tail = hi - y + lo;
    return y;
}

inline double powImpl(double x, double y) {
    u64 signBias = 0;
    u64 ix = bitsOf(x);
    const u64 iy = bitsOf(y);
    std::uint32_t topx = static_cast<std::uint32_t>(ix >> 52);
    const std::uint32_t topy = static_cast<std::uint32_t>(iy >> 52);
    // Top 12 bits of |y|: 0x3be is 2^-65, 0x43e is 2^63.
    if (topx - 0x001u >= 0x7ffu - 0x001u || (topy & 0x7ff) - 0x3beu >= 0x43eu - 0x3beu) {
        if (zeroInfNan(iy)) {
            if (2 * iy == 0) return isSignaling(x) ? x + y : 1.0;
            if (ix == bitsOf(1.0)) return isSignaling(y) ? x + y : 1.0;
            if (2 * ix > 2 * bitsOf(kInf) || 2 * iy > 2 * bitsOf(kInf)) return x + y;
            if (2 * ix == 2 * bitsOf(1.0)) return 1.0;
            if ((2 * ix < 2 * bitsOf(1.0)) == !(iy >> 63))
                return 0.0;  // |x| < 1, y = inf or |x| > 1, y = −inf
            return y * y;
        }
        if (zeroInfNan(ix)) {
            double x2 = x * x;
            if ((ix >> 63) && checkInt(iy) == 1) x2 = -x2;
            return (iy >> 63) ? 1 / x2 : x2;
        }
        if (ix >> 63) {  // finite x < 0: only integer powers are real
            const int yint = checkInt(iy);
            if (yint == 0) return (x - x) / (x - x);
            if (yint == 1) signBias = u64{0x800} << detail::kExpTableBits;
            ix &= ~kSignBit;
            topx &= 0x7ff;
        }
        if ((topy & 0x7ff) - 0x3beu >= 0x43eu - 0x3beu) {
            if (ix == bitsOf(1.0)) return 1.0;
            if ((topy & 0x7ff) < 0x3be) return ix > bitsOf(1.0) ? 1.0 + y : 1.0 - y;  // |y| < 2^-65
            return (ix > bitsOf(1.0)) == (topy < 0x800) ? kInf : 0.0;
        }
        if (topx == 0) {  // subnormal x: normalised, exponent corrected
            ix = bitsOf(x * 0x1p52) & ~kSignBit;
            ix -= u64{52} << 52;
        }
    }
    double lo;
    const double hi = powLog(ix, lo);
    const double ehi = y * hi;
    const double elo = KV_FMA(y, lo, KV_FMA(y, hi, -ehi));
    return expInline(ehi, elo, true, signBias);
}

// ---- sin and cos (glibc's s_sin.c, from IBM's Accurate Mathematical Library) ------------------
//
// |x| below 105414350: x = a + da + n π/2 with |a| ≤ π/4, then a table point x_i = i/128 near
// |a| and Taylor series for the rest. Larger |x| (never a phase angle) is left to the C library.

// sin(x + dx) for |x| < 0.126: a − a³/3! + … + (1 − a²) da/2.
inline double taylorSin(double a, double da) {
    const double xx = a * a;
    double p = KV_FMA(xx, kSinS5, kSinS4);
    p = KV_FMA(xx, p, kSinS3);
    p = KV_FMA(xx, p, kSinS2);
    p = KV_FMA(xx, p, kSinS1);
    return a + KV_FMA(xx, KV_FMA(p, a, -(0.5 * da)), da);
}

// |x| split as a table point u − big (a multiple of 1/128) plus the rest.
inline unsigned sinCosIndex(double ax, double& rest) {
    const double u = kSinCosBig + ax;
    rest = ax - (u - kSinCosBig);
    return static_cast<unsigned>(bitsOf(u) & 0xffffffffu) << 2;
}

inline double doCos(double x, double dx) {
    if (x < 0) dx = -dx;
    double r;
    const unsigned k = sinCosIndex(std::fabs(x), r);
    r += dx;
    const double xx = r * r;
    const double s = KV_FMA(r * xx, KV_FMA(xx, kSinSn5, kSinSn3), r);
    const double c = xx * KV_FMA(xx, KV_FMA(xx, kSinCs6, kSinCs4), kSinCs2);
    const double sn = kSinCosTab[k], ssn = kSinCosTab[k + 1], cs = kSinCosTab[k + 2], ccs = kSinCosTab[k + 3];
    const double cor = KV_FMA(-s, sn, KV_FMA(-cs, c, KV_FMA(-s, ssn, ccs)));
    return cs + cor;
}

inline double doSin(double x, double dx) {
    const double xold = x;
    if (std::fabs(x) < kSinTaylorLimit) return taylorSin(x, dx);
    if (x <= 0) dx = -dx;
    double r;
    const unsigned k = sinCosIndex(std::fabs(x), r);
    const double xx = r * r;
    const double s = r + KV_FMA(r * xx, KV_FMA(xx, kSinSn5, kSinSn3), dx);
    const double c = KV_FMA(r, dx, xx * KV_FMA(xx, KV_FMA(xx, kSinCs6, kSinCs4), kSinCs2));
    const double sn = kSinCosTab[k], ssn = kSinCosTab[k + 1], cs = kSinCosTab[k + 2], ccs = kSinCosTab[k + 3];
    const double cor = KV_FMA(s, cs, KV_FMA(-c, sn, KV_FMA(s, ccs, ssn)));
    return std::copysign(sn + cor, xold);
}

// x = n π/2 + a + da, π/2 in four pieces (136 bits); returns n mod 4.
inline unsigned reduceSinCos(double x, double& a, double& da) {
    const double t = KV_FMA(x, kSinHalfPiInv, kSinToInt);
    const double xn = t - kSinToInt;
    const double y = KV_FMA(-xn, kSinMp2, KV_FMA(-xn, kSinMp1, x));
    const double t2 = KV_FMA(-xn, kSinPp3, y);
    double db = KV_FMA(-xn, kSinPp3, y - t2);
    const double b = KV_FMA(-xn, kSinPp4, t2);
    db += KV_FMA(-xn, kSinPp4, t2 - b);
    a = b;
    da = db;
    return static_cast<unsigned>(bitsOf(t) & 3u);
}

inline double doSinCos(double a, double da, unsigned n) {
    const double r = (n & 1) ? doCos(a, da) : doSin(a, da);
    return (n & 2) ? -r : r;
}

inline double sinImpl(double x) {
    const std::uint32_t k = static_cast<std::uint32_t>(bitsOf(x) >> 32) & 0x7fffffffu;
    if (k < 0x3e500000u) return x;  // |x| < 2^-26
    if (k < 0x3feb6000u) return doSin(x, 0.0);
    if (k < 0x400368fdu) return std::copysign(doCos(kSinHalfPiHi - std::fabs(x), kSinHalfPiLo), x);
    if (k < 0x419921fbu) {
        double a, da;
        const unsigned n = reduceSinCos(x, a, da);
        return doSinCos(a, da, n);
    }
    return std::sin(x);
}

inline double cosImpl(double x) {
    const std::uint32_t k = static_cast<std::uint32_t>(bitsOf(x) >> 32) & 0x7fffffffu;
    if (k < 0x3e400000u) return 1.0;  // |x| < 2^-27
    if (k < 0x3feb6000u) return doCos(x, 0.0);
    if (k < 0x400368fdu) {
        const double y = kSinHalfPiHi - std::fabs(x);
        const double a = y + kSinHalfPiLo;
        const double da = (y - a) + kSinHalfPiLo;
        return doSin(a, da);
    }
    if (k < 0x419921fbu) {
        double a, da;
        const unsigned n = reduceSinCos(x, a, da);
        return doSinCos(a, da, n + 1);
    }
    return std::cos(x);
}
