// SPDX-License-Identifier: GPL-3.0-or-later
#include "elementary.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "bits.h"
#include "elementary_detail.h"

// kv::exp, log, log10 and pow must give glibc's bits (2.36, x86-64, FMA build) everywhere:
// against the C library itself where it is that library, and against bits recorded from it
// (fixtures/elementary_glibc.txt) on every platform, the Windows build included.

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

using kvtest::bitsOf;
using kvtest::fromBits;
using kvtest::Stream;

// The same bits, or both NaN (a NaN's payload and sign are not part of any result we use).
bool same(double a, double b) { return bitsOf(a) == bitsOf(b) || (std::isnan(a) && std::isnan(b)); }

struct Unary {
    const char* name;
    double (*kv)(double);
    double (*soft)(double);
    double (*lib)(double);
};
const Unary kUnary[] = {
    {"exp", kv::exp, kv::detail::softwareFmaExp, [](double x) { return std::exp(x); }},
    {"log", kv::log, kv::detail::softwareFmaLog, [](double x) { return std::log(x); }},
    {"log10", kv::log10, kv::detail::softwareFmaLog10, [](double x) { return std::log10(x); }},
    {"sin", kv::sin, kv::detail::softwareFmaSin, [](double x) { return std::sin(x); }},
    {"cos", kv::cos, kv::detail::softwareFmaCos, [](double x) { return std::cos(x); }},
};

// Where the C library is the one these functions copy, on a CPU where it takes its FMA build.
bool libraryIsTheModel() {
#if defined(__GLIBC__) && defined(__x86_64__) && (__GLIBC__ == 2 && __GLIBC_MINOR__ == 36)
    return kv::elementaryHardwareFma();
#else
    return false;
#endif
}

// Zeros, subnormals, the normal limits, infinities, NaNs, around 1 and the near-1 path's
// bounds, powers of ten, the exp thresholds; each with its neighbours and its negative.
std::vector<double> specialArguments() {
    std::vector<double> centres = {0.0,
                                   DBL_TRUE_MIN,
                                   0x1p-1022 - DBL_TRUE_MIN,
                                   DBL_MIN,
                                   0x1p-54,
                                   1.0,
                                   0.9375,
                                   1.0 + 0x1.09p-4,
                                   0x1.6p-1,
                                   0x1.6p0,
                                   2.0,
                                   512.0,
                                   1024.0,
                                   709.782712893383973096,
                                   708.39641853226410622,
                                   745.13321910194110842,
                                   744.44007192138126231,
                                   DBL_MAX,
                                   kInf};
    for (int k = -323; k <= 308; ++k)
        centres.push_back(std::strtod(("1e" + std::to_string(k)).c_str(), nullptr));
    std::vector<double> x;
    for (double c : centres)
        for (double sign : {1.0, -1.0}) {
            double v = sign * c;
            for (int k = 0; k < 3; ++k) v = std::nextafter(v, -kInf);
            for (int k = 0; k < 7; ++k, v = std::nextafter(v, kInf)) x.push_back(v);
        }
    for (std::uint64_t n :
         {0x7ff8000000000000u, 0xfff8000000000000u, 0x7ff0000000000001u, 0xfff4000000000000u})
        x.push_back(fromBits(n));
    return x;
}

TEST(Elementary, GivesTheCLibraryBitsOnSpecialArgumentsAndPairs) {
    if (!libraryIsTheModel()) GTEST_SKIP() << "the C library here is not glibc 2.36 on an FMA CPU";
    const std::vector<double> x = specialArguments();
    for (const Unary& f : kUnary)
        for (double v : x) EXPECT_TRUE(same(f.kv(v), f.lib(v))) << f.name << "(" << std::hexfloat << v << ")";
    // pow over every pair of a smaller set: integer, half and huge exponents, negative bases.
    std::vector<double> ys = {0.0,    -0.0,    1.0,   -1.0,    2.0,    3.0,
                              -3.0,   0.5,     1e-20, 0x1p-66, 1075.0, 0x1p62,
                              0x1p63, -0x1p63, 1e300, kInf,    -kInf,  fromBits(0x7ff8000000000000u)};
    for (int k = -330; k <= 330; k += 7) ys.push_back(k);
    for (double b : x)
        for (double y : ys)
            EXPECT_TRUE(same(kv::pow(b, y), std::pow(b, y)))
                << "pow(" << std::hexfloat << b << ", " << y << ")";
}

// 10^7 arguments: random bit patterns (every sign, exponent and NaN) and the ranges the fits
// use, each through exp, log and log10; and 10^7 pow: 10^y over ±330 and random x^y.
TEST(Elementary, GivesTheCLibraryBitsOnTensOfMillionsOfArguments) {
    if (!libraryIsTheModel()) GTEST_SKIP() << "the C library here is not glibc 2.36 on an FMA CPU";
    Stream s{20};
    std::size_t differ = 0;
    auto check = [&](const char* name, double got, double want, double a, double b) {
        if (same(got, want) || ++differ > 5) return;
        ADD_FAILURE() << name << "(" << std::hexfloat << a << ", " << b << ") = " << got
                      << ", the library gives " << want;
    };
    for (int i = 0; i < 2'500'000; ++i) {
        const double bits = fromBits(s.next());
        const double fit = s.uniform(-50.0, 50.0);
        const double wide = s.uniform(-745.2, 710.0);
        const double positive = std::pow(10.0, s.uniform(-310.0, 308.0));
        for (const Unary& f : kUnary)
            for (double v : {bits, fit, wide, positive}) check(f.name, f.kv(v), f.lib(v), v, 0.0);
        const double y = s.uniform(-330.0, 330.0);
        check("pow", kv::pow(10.0, y), std::pow(10.0, y), 10.0, y);
        const double x = s.uniform(0.0, 1e6), e = s.uniform(-60.0, 60.0);
        check("pow", kv::pow(x, e), std::pow(x, e), x, e);
        const double nb = -s.uniform(0.0, 100.0), ne = std::round(e);
        check("pow", kv::pow(nb, ne), std::pow(nb, ne), nb, ne);
        check("pow", kv::pow(bits, fit), std::pow(bits, fit), bits, fit);
    }
    EXPECT_EQ(differ, 0u);
}

// hypot: glibc's since 2.35, without FMA.
TEST(Elementary, HypotGivesTheCLibraryBits) {
#if !defined(__GLIBC__) || __GLIBC__ < 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ < 35)
    GTEST_SKIP() << "the C library here is not glibc 2.35 or later";
#endif
    const std::vector<double> special = specialArguments();
    std::size_t differ = 0;
    auto check = [&](double x, double y) {
        if (same(kv::hypot(x, y), std::hypot(x, y)) || ++differ > 5) return;
        ADD_FAILURE() << std::hexfloat << "hypot(" << x << ", " << y << ") = " << kv::hypot(x, y) << ", not "
                      << std::hypot(x, y);
    };
    for (std::size_t i = 0; i < special.size(); i += 3)
        for (double y : special) check(special[i], y);
    Stream s{11};
    for (int i = 0; i < 3'000'000; ++i) {
        const double x = std::ldexp(s.uniform(0.5, 1.0), static_cast<int>(s.next() % 2100) - 1070);
        const double y = i % 2 ? x * s.uniform(0.0, 3.0)
                               : std::ldexp(s.uniform(-1.0, 1.0), static_cast<int>(s.next() % 2100) - 1070);
        check(x, y);
    }
    EXPECT_EQ(differ, 0u);
}

struct Recorded {
    std::string name;
    double x, y, want;
};

std::vector<Recorded> recordedGlibcValues() {
    std::ifstream in(std::string(KV_FIXTURES) + "/elementary_glibc.txt");
    std::vector<Recorded> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, a, b, c;
        fields >> name >> a >> b >> c;
        Recorded r{name, std::strtod(a.c_str(), nullptr), 0.0, 0.0};
        if (name == "pow") {
            r.y = std::strtod(b.c_str(), nullptr);
            r.want = std::strtod(c.c_str(), nullptr);
        } else {
            r.want = std::strtod(b.c_str(), nullptr);
        }
        rows.push_back(r);
    }
    return rows;
}

// The bits glibc gave on Linux, on whatever platform this runs, through both FMA paths.
TEST(Elementary, GivesGlibcsRecordedBitsOnEveryPlatformAndBothPaths) {
    const std::vector<Recorded> rows = recordedGlibcValues();
    ASSERT_GT(rows.size(), 2000u);
    for (const Recorded& r : rows) {
        double got = 0.0, soft = 0.0;
        if (r.name == "exp") {
            got = kv::exp(r.x);
            soft = kv::detail::softwareFmaExp(r.x);
        } else if (r.name == "log10") {
            got = kv::log10(r.x);
            soft = kv::detail::softwareFmaLog10(r.x);
        } else if (r.name == "sin") {
            got = kv::sin(r.x);
            soft = kv::detail::softwareFmaSin(r.x);
        } else if (r.name == "cos") {
            got = kv::cos(r.x);
            soft = kv::detail::softwareFmaCos(r.x);
        } else {
            ASSERT_EQ(r.name, "pow");
            got = kv::pow(r.x, r.y);
            soft = kv::detail::softwareFmaPow(r.x, r.y);
        }
        EXPECT_EQ(bitsOf(got), bitsOf(r.want)) << r.name << " " << std::hexfloat << r.x << " " << r.y;
        EXPECT_EQ(bitsOf(soft), bitsOf(r.want)) << "software fma: " << r.name << " " << std::hexfloat << r.x;
    }
}

// Without FMA in the CPU the same algorithm runs on an emulated fma: both paths agree bit for bit.
TEST(Elementary, SoftwareFmaPathAgreesWithTheHardwarePath) {
    if (!kv::elementaryHardwareFma()) GTEST_SKIP() << "no FMA in this CPU: only the software path runs";
    Stream s{7};
    std::size_t differ = 0;
    std::vector<double> x = specialArguments();
    for (int i = 0; i < 200'000; ++i) x.push_back(fromBits(s.next()));
    for (int i = 0; i < 200'000; ++i) x.push_back(s.uniform(-50.0, 50.0));
    for (double v : x) {
        differ += !same(kv::exp(v), kv::detail::softwareFmaExp(v));
        differ += !same(kv::log(v), kv::detail::softwareFmaLog(v));
        differ += !same(kv::log10(v), kv::detail::softwareFmaLog10(v));
        differ += !same(kv::pow(10.0, v), kv::detail::softwareFmaPow(10.0, v));
        differ += !same(kv::pow(std::fabs(v), 2.5), kv::detail::softwareFmaPow(std::fabs(v), 2.5));
    }
    EXPECT_EQ(differ, 0u);
}

// The emulated fma against glibc's (correctly rounded in any case) on operands of the kind the
// algorithms give it: near-cancelling sums, exact products, ties and tiny addends.
TEST(Elementary, EmulatedFmaRoundsOnceLikeTheCLibrary) {
#ifndef __GLIBC__
    GTEST_SKIP() << "only glibc's fma is known to be correctly rounded";
#endif
    Stream s{3};
    std::size_t differ = 0;
    for (int i = 0; i < 3'000'000; ++i) {
        const double a = std::ldexp(s.uniform(1.0, 2.0), static_cast<int>(s.next() % 200) - 100);
        const double b =
            (s.next() & 1 ? 1 : -1) * std::ldexp(s.uniform(1.0, 2.0), static_cast<int>(s.next() % 200) - 100);
        double c = std::ldexp(s.uniform(-2.0, 2.0), static_cast<int>(s.next() % 260) - 130);
        if (i % 3 == 0) c = -(a * b);         // cancellation: the product's rounding error
        if (i % 3 == 1) c = -(a * b) * 0.75;  // partial cancellation
        const double want = std::fma(a, b, c), got = kv::detail::emulatedFma(a, b, c);
        if (!same(got, want) && ++differ <= 5)
            ADD_FAILURE() << std::hexfloat << "fma(" << a << ", " << b << ", " << c << ") = " << got
                          << ", not " << want;
    }
    EXPECT_EQ(differ, 0u);
}

}  // namespace
