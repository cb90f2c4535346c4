// SPDX-License-Identifier: GPL-3.0-or-later
#include "vexp.h"

#include "elementary.h"
#include "elementary_detail.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// The vector paths run on x86-64 Linux; anywhere else (the MinGW build included, whose stack
// is not aligned for AVX spills) only the scalar path exists.
#if defined(__x86_64__) && defined(__GLIBC__) && defined(__GNUC__) && !defined(_WIN32)
#if __GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 28)
#define KV_VEXP_X86 1
// GCC 12's AVX-512 headers start gathers and shifts from an undefined register on purpose.
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#endif
#endif

namespace kv {

#ifdef KV_VEXP_X86
namespace {

using u64 = std::uint64_t;

// The table and the constants are exp's own (elementary.cpp): the vector loops run the same
// operations on four or eight arguments, and hand their special lanes (|x| < 2^-54, |x| ≥ 512,
// infinities, NaN) to the scalar exp.
using detail::kExpN;
using detail::kExpTableBits;
constexpr int kN = kExpN;
constexpr int kTableBits = kExpTableBits;
constexpr double kInvLn2N = detail::kInvLn2N;
constexpr double kNegLn2HiN = detail::kNegLn2HiN;
constexpr double kNegLn2LoN = detail::kNegLn2LoN;
constexpr double kShift = detail::kExpShift;
constexpr double kC2 = detail::kExpC2;
constexpr double kC3 = detail::kExpC3;
constexpr double kC4 = detail::kExpC4;
constexpr double kC5 = detail::kExpC5;
using Table = detail::ExpTable;
const Table& table() { return detail::expTable(); }

void expLanes(const double* x, double* out, unsigned lanes, const Table&) {
    for (unsigned l = 0; lanes; ++l, lanes >>= 1)
        if (lanes & 1u) out[l] = detail::expHardwareFma(x[l]);
}

__attribute__((target("avx2,fma"))) void vexpAvx2(const double* in, double* out, std::size_t n) {
    const Table& t = table();
    const __m256d absMask = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffff));
    const __m256d tiny = _mm256_set1_pd(0x1p-54), large = _mm256_set1_pd(512.0);
    const __m256d invLn2N = _mm256_set1_pd(kInvLn2N), shift = _mm256_set1_pd(kShift);
    const __m256d ln2Hi = _mm256_set1_pd(kNegLn2HiN), ln2Lo = _mm256_set1_pd(kNegLn2LoN);
    const __m256d c2 = _mm256_set1_pd(kC2), c3 = _mm256_set1_pd(kC3);
    const __m256d c4 = _mm256_set1_pd(kC4), c5 = _mm256_set1_pd(kC5);
    const __m256i idxMask = _mm256_set1_epi64x(kN - 1);
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m256d x = _mm256_loadu_pd(in + i);
        const __m256d ax = _mm256_and_pd(x, absMask);
        const __m256d common =
            _mm256_and_pd(_mm256_cmp_pd(ax, tiny, _CMP_GE_OQ), _mm256_cmp_pd(ax, large, _CMP_LT_OQ));
        const unsigned special = static_cast<unsigned>(_mm256_movemask_pd(common)) ^ 0xfu;
        __m256d kd = _mm256_fmadd_pd(x, invLn2N, shift);
        const __m256i ki = _mm256_castpd_si256(kd);
        kd = _mm256_sub_pd(kd, shift);
        const __m256d r = _mm256_fmadd_pd(kd, ln2Lo, _mm256_fmadd_pd(kd, ln2Hi, x));
        const __m256i idx = _mm256_and_si256(ki, idxMask);
        const __m256d tail = _mm256_i64gather_pd(t.tail, idx, 8);
        const __m256i sbits =
            _mm256_add_epi64(_mm256_i64gather_epi64(reinterpret_cast<const long long*>(t.sbits), idx, 8),
                             _mm256_slli_epi64(ki, 52 - kTableBits));
        const __m256d r2 = _mm256_mul_pd(r, r);
        const __m256d tmp =
            _mm256_fmadd_pd(_mm256_mul_pd(r2, r2), _mm256_fmadd_pd(r, c5, c4),
                            _mm256_fmadd_pd(r2, _mm256_fmadd_pd(r, c3, c2), _mm256_add_pd(tail, r)));
        const __m256d scale = _mm256_castsi256_pd(sbits);
        if (special) {
            alignas(32) double xs[4];
            _mm256_store_pd(xs, x);
            _mm256_storeu_pd(out + i, _mm256_fmadd_pd(scale, tmp, scale));
            expLanes(xs, out + i, special, t);
        } else {
            _mm256_storeu_pd(out + i, _mm256_fmadd_pd(scale, tmp, scale));
        }
    }
    for (; i < n; ++i) out[i] = detail::expHardwareFma(in[i]);
}

__attribute__((target("avx512f,avx2,fma"))) void vexpAvx512(const double* in, double* out, std::size_t n) {
    const Table& t = table();
    const __m512d tiny = _mm512_set1_pd(0x1p-54), large = _mm512_set1_pd(512.0);
    const __m512d invLn2N = _mm512_set1_pd(kInvLn2N), shift = _mm512_set1_pd(kShift);
    const __m512d ln2Hi = _mm512_set1_pd(kNegLn2HiN), ln2Lo = _mm512_set1_pd(kNegLn2LoN);
    const __m512d c2 = _mm512_set1_pd(kC2), c3 = _mm512_set1_pd(kC3);
    const __m512d c4 = _mm512_set1_pd(kC4), c5 = _mm512_set1_pd(kC5);
    const __m512i idxMask = _mm512_set1_epi64(kN - 1);
    const __m512i absMask = _mm512_set1_epi64(0x7fffffffffffffff);
    for (std::size_t i = 0; i < n; i += 8) {
        const unsigned left = n - i < 8 ? static_cast<unsigned>(n - i) : 8u;
        const __mmask8 valid = static_cast<__mmask8>((1u << left) - 1u);
        const __m512d x = _mm512_maskz_loadu_pd(valid, in + i);
        const __m512d ax = _mm512_castsi512_pd(_mm512_and_si512(_mm512_castpd_si512(x), absMask));
        const __mmask8 common =
            _mm512_cmp_pd_mask(ax, tiny, _CMP_GE_OQ) & _mm512_cmp_pd_mask(ax, large, _CMP_LT_OQ);
        const unsigned special = ~static_cast<unsigned>(common) & valid;
        __m512d kd = _mm512_fmadd_pd(x, invLn2N, shift);
        const __m512i ki = _mm512_castpd_si512(kd);
        kd = _mm512_sub_pd(kd, shift);
        const __m512d r = _mm512_fmadd_pd(kd, ln2Lo, _mm512_fmadd_pd(kd, ln2Hi, x));
        const __m512i idx = _mm512_and_si512(ki, idxMask);
        const __m512d tail = _mm512_i64gather_pd(idx, t.tail, 8);
        const __m512i sbits =
            _mm512_add_epi64(_mm512_i64gather_epi64(idx, t.sbits, 8), _mm512_slli_epi64(ki, 52 - kTableBits));
        const __m512d r2 = _mm512_mul_pd(r, r);
        const __m512d tmp =
            _mm512_fmadd_pd(_mm512_mul_pd(r2, r2), _mm512_fmadd_pd(r, c5, c4),
                            _mm512_fmadd_pd(r2, _mm512_fmadd_pd(r, c3, c2), _mm512_add_pd(tail, r)));
        const __m512d scale = _mm512_castsi512_pd(sbits);
        if (special) {
            alignas(64) double xs[8];
            _mm512_store_pd(xs, x);
            _mm512_mask_storeu_pd(out + i, valid, _mm512_fmadd_pd(scale, tmp, scale));
            expLanes(xs, out + i, special, t);
        } else {
            _mm512_mask_storeu_pd(out + i, valid, _mm512_fmadd_pd(scale, tmp, scale));
        }
    }
}

}  // namespace
#endif  // KV_VEXP_X86

bool vexpSupported(VexpPath path) {
    switch (path) {
    case VexpPath::Scalar:
        return true;
#ifdef KV_VEXP_X86
    // The library takes its FMA build exactly when the CPU has AVX2 and FMA.
    case VexpPath::Avx2:
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    case VexpPath::Avx512:
        return vexpSupported(VexpPath::Avx2) && __builtin_cpu_supports("avx512f");
#else
    case VexpPath::Avx2:
    case VexpPath::Avx512:
        return false;
#endif
    }
    return false;
}

VexpPath vexpPath() {
    static const VexpPath best = vexpSupported(VexpPath::Avx512) ? VexpPath::Avx512
                                 : vexpSupported(VexpPath::Avx2) ? VexpPath::Avx2
                                                                 : VexpPath::Scalar;
    return best;
}

const char* vexpPathName(VexpPath path) {
    switch (path) {
    case VexpPath::Scalar:
        return "scalar";
    case VexpPath::Avx2:
        return "avx2";
    case VexpPath::Avx512:
        return "avx512";
    }
    return "?";
}

void vexp(VexpPath path, const double* in, double* out, std::size_t n) {
    switch (path) {
#ifdef KV_VEXP_X86
    case VexpPath::Avx512:
        vexpAvx512(in, out, n);
        return;
    case VexpPath::Avx2:
        vexpAvx2(in, out, n);
        return;
#endif
    default:
        for (std::size_t i = 0; i < n; ++i) out[i] = kv::exp(in[i]);
    }
}

void vexp(const double* in, double* out, std::size_t n) { vexp(vexpPath(), in, out, n); }

}  // namespace kv
