// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What elementary.cpp shares with the vector exp (vexp.cpp).

#include <cstdint>

namespace kv::detail {

constexpr int kExpTableBits = 7;
constexpr int kExpN = 1 << kExpTableBits;

// 2^(k/128) ≈ H[k] (1 + T[k]), k = 0 … 127, computed once from first principles.
struct ExpTable {
    alignas(64) double tail[kExpN];          // T[k]
    alignas(64) std::uint64_t sbits[kExpN];  // bits of H[k] less k/128 in the exponent field (k << 45)
};
const ExpTable& expTable();

// The constants of the reduction x = k ln2/128 + r and of the polynomial for exp(r) − 1.
constexpr double kInvLn2N = 0x1.71547652b82fep0 * kExpN;  // 128 / ln 2
constexpr double kNegLn2HiN = -0x1.62e42fefa0000p-8;      // −ln 2 / 128, upper bits
constexpr double kNegLn2LoN = -0x1.cf79abc9e3b3ap-47;     // −ln 2 / 128, the rest
constexpr double kExpShift = 0x1.8p52;                    // rounds to an integer in the low bits
constexpr double kExpC2 = 0x1.ffffffffffdbdp-2;
constexpr double kExpC3 = 0x1.555555555543cp-3;
constexpr double kExpC4 = 0x1.55555cf172b91p-5;
constexpr double kExpC5 = 0x1.1111167a4d017p-7;

// exp(x) on the hardware-FMA path; only where elementaryHardwareFma() holds.
double expHardwareFma(double x);

// The functions with every fused multiply-add emulated, the path of CPUs without FMA;
// for tests, which check that both paths agree.
double softwareFmaExp(double x);
double softwareFmaLog(double x);
double softwareFmaLog10(double x);
double softwareFmaPow(double x, double y);
double softwareFmaSin(double x);
double softwareFmaCos(double x);
// That path's a × b + c, rounded once for finite operands whose products stay far from
// overflow and underflow.
double emulatedFma(double a, double b, double c);

}  // namespace kv::detail
