// SPDX-License-Identifier: GPL-3.0-or-later
#include "vexp.h"

#include <gtest/gtest.h>

#include "bits.h"
#include "elementary.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

// vexp must return kv::exp's bits (glibc's, checked in elementary_test.cpp) for every argument
// on every path this machine runs: the reference fit's results depend on each last bit of its
// exponentials.

namespace {

using kv::VexpPath;
constexpr double kInf = std::numeric_limits<double>::infinity();

std::vector<VexpPath> vectorPaths() {
    std::vector<VexpPath> paths;
    for (VexpPath p : {VexpPath::Avx2, VexpPath::Avx512})
        if (kv::vexpSupported(p)) paths.push_back(p);
    return paths;
}

using kvtest::bitsOf;
using kvtest::fromBits;
using kvtest::Stream;

// Counts the arguments whose result differs from kv::exp's (given) in any bit; shows the first few.
std::size_t countDifferences(VexpPath path, const std::vector<double>& x, const std::vector<double>& want) {
    std::vector<double> y(x.size());
    kv::vexp(path, x.data(), y.data(), x.size());
    std::size_t differ = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (bitsOf(y[i]) == bitsOf(want[i])) continue;
        if (++differ <= 5)
            ADD_FAILURE() << kv::vexpPathName(path) << ": exp(" << std::hexfloat << x[i] << ") = " << y[i]
                          << ", kv::exp gives " << want[i];
    }
    return differ;
}

std::vector<double> scalarExp(const std::vector<double>& x) {
    std::vector<double> y(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) y[i] = kv::exp(x[i]);
    return y;
}

std::size_t countDifferences(VexpPath path, const std::vector<double>& x) {
    return countDifferences(path, x, scalarExp(x));
}

// Edge values: zeros, subnormals, the limits of the common path (2^-54, 512, 1024), the
// overflow and underflow thresholds, infinities and NaNs, each with neighbours.
std::vector<double> edgeArguments() {
    const double centres[] = {0.0,
                              DBL_TRUE_MIN,
                              0x1p-1022 - DBL_TRUE_MIN,
                              DBL_MIN,
                              0x1p-54,
                              0x1p-53,
                              1.0,
                              512.0,
                              1024.0,
                              709.782712893383973096,  // ln DBL_MAX: overflow beyond
                              708.39641853226410622,   // −ln DBL_MIN, mirrored below
                              745.13321910194110842,   // mirrored: underflow to 0 beyond
                              744.44007192138126231,   // mirrored: exp = DBL_TRUE_MIN
                              DBL_MAX};
    std::vector<double> x;
    for (double c : centres)
        for (double sign : {1.0, -1.0}) {
            double v = sign * c;
            for (int k = 0; k < 8; ++k) v = std::nextafter(v, -kInf);
            for (int k = 0; k < 17; ++k, v = std::nextafter(v, kInf)) x.push_back(v);
        }
    const std::uint64_t nans[] = {0x7ff8000000000000u, 0xfff8000000000000u, 0x7ff8000000012345u,
                                  0x7ff0000000000001u, 0xfff4000000000000u};
    for (std::uint64_t n : nans) x.push_back(fromBits(n));
    x.push_back(kInf);
    x.push_back(-kInf);
    return x;
}

// Arguments just either side of (k + ½) ln2/128, where the split x = k ln2/128 + r changes k.
std::vector<double> splitBoundaries() {
    std::vector<double> x;
    for (int k = -95000; k < 91000; k += 7) {
        double v = (k + 0.5) / (0x1.71547652b82fep0 * 128);
        for (int j = 0; j < 3; ++j) v = std::nextafter(v, -kInf);
        for (int j = 0; j < 7; ++j, v = std::nextafter(v, kInf)) x.push_back(v);
    }
    return x;
}

TEST(Vexp, GivesTheScalarExpBitsOnEdgeValuesInEveryLaneAndAlone) {
    const std::vector<double> edges = edgeArguments();
    const std::vector<double> split = splitBoundaries();
    for (VexpPath path : vectorPaths()) {
        SCOPED_TRACE(kv::vexpPathName(path));
        // Shifted by 0…7 places so that each value passes every lane; and one at a time.
        for (std::size_t shift = 0; shift < 8; ++shift) {
            std::vector<double> x(shift, 1.5);
            x.insert(x.end(), edges.begin(), edges.end());
            EXPECT_EQ(countDifferences(path, x), 0u) << "shift " << shift;
        }
        for (double e : edges) EXPECT_EQ(countDifferences(path, {e}), 0u);
        EXPECT_EQ(countDifferences(path, split), 0u);
    }
}

TEST(Vexp, WorksInPlaceAndOnEmptyArrays) {
    for (VexpPath path : {VexpPath::Scalar, VexpPath::Avx2, VexpPath::Avx512}) {
        if (!kv::vexpSupported(path)) continue;
        std::vector<double> x = {-3.0, 0.25, 700.0, -720.0, 1e-300, 12.0, -0.5, 600.0, 3.0, kInf, -kInf};
        const std::vector<double> original = x;
        kv::vexp(path, x.data(), x.data(), x.size());
        for (std::size_t i = 0; i < x.size(); ++i)
            EXPECT_EQ(bitsOf(x[i]), bitsOf(kv::exp(original[i]))) << i;
        kv::vexp(path, nullptr, nullptr, 0);
    }
}

// 10^8 arguments per path: 6 × 10^7 over the fits' whole range (−745 … 710) and 4 × 10^7
// over −50 … 50, where the fits' exponentials lie; array lengths of 4093 leave remainders
// for the scalar code.
TEST(Vexp, GivesTheScalarExpBitsOnAHundredMillionArguments) {
    const std::vector<VexpPath> paths = vectorPaths();
    if (paths.empty()) GTEST_SKIP() << "only the scalar path runs on this machine";
    constexpr std::size_t kBlock = 4093;
    struct Range {
        double lo, hi;
        std::size_t blocks;
    };
    const Range ranges[] = {{-745.2, 710.0, 60'000'000 / kBlock + 1}, {-50.0, 50.0, 40'000'000 / kBlock + 1}};
    Stream stream{12345};
    std::vector<double> x(kBlock);
    std::vector<std::size_t> differ(paths.size());
    for (const Range& r : ranges)
        for (std::size_t b = 0; b < r.blocks; ++b) {
            for (double& v : x) v = stream.uniform(r.lo, r.hi);
            const std::vector<double> want = scalarExp(x);
            for (std::size_t p = 0; p < paths.size(); ++p)
                if (differ[p] < 5) differ[p] += countDifferences(paths[p], x, want);
        }
    for (std::size_t p = 0; p < paths.size(); ++p) EXPECT_EQ(differ[p], 0u) << kv::vexpPathName(paths[p]);
}

}  // namespace
