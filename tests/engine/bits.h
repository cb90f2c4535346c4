// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bit patterns of doubles and a reproducible stream of arguments, for the tests that compare
// results to the last bit.

#include <cstdint>
#include <cstring>

namespace kvtest {

inline std::uint64_t bitsOf(double x) {
    std::uint64_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}

inline double fromBits(std::uint64_t u) {
    double x;
    std::memcpy(&x, &u, sizeof x);
    return x;
}

// splitmix64: a cheap, reproducible stream of arguments.
struct Stream {
    std::uint64_t s;
    std::uint64_t next() {
        std::uint64_t z = (s += 0x9e3779b97f4a7c15u);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
        return z ^ (z >> 31);
    }
    double uniform(double lo, double hi) {
        return lo + (hi - lo) * (static_cast<double>(next() >> 11) * 0x1p-53);
    }
};

}  // namespace kvtest
