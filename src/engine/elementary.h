// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// exp, log, log10, pow, hypot, sin and cos with the same bits on every platform.
//
// The reference fit follows each last bit of its exponentials and logarithms, and the default
// fit's shown digits can move with them, so the engine never calls the C library for these:
// a Windows C runtime rounds some results differently from glibc. These functions run glibc's
// algorithms (2.36, x86-64; from Arm's optimized-routines) with the operations of its
// FMA-contracted build, which glibc takes on every CPU with FMA: on such a Linux machine they
// return exactly what std::exp, std::log, std::log10 and std::pow return there, and the same
// bits everywhere else (fused multiply-adds emulated where the CPU has none). They never
// set errno or raise floating-point exceptions on purpose.

namespace kv {

double exp(double x);
double log(double x);
double log10(double x);
double pow(double x, double y);
// glibc's sin and cos for |x| < 105414350; beyond (never a phase angle) the C library's.
double sin(double x);
double cos(double x);
// glibc 2.35's hypot, which uses no FMA: the same bits everywhere.
double hypot(double x, double y);

// Whether this CPU runs the fused multiply-adds in hardware (the fast path).
bool elementaryHardwareFma();

}  // namespace kv
