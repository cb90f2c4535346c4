// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// exp over an array, bit for bit what the C library's exp returns for every double.
//
// The reference fit spends most of its time in exp; its results must not move by one bit, so
// an approximation of exp will not do. On x86-64 with glibc (≥ 2.28) the library's exp is a
// table-driven algorithm (128 entries of 2^(i/128) with tail corrections, a degree-5
// polynomial) that runs its FMA-contracted build on any CPU with AVX2 and FMA; vexp runs the
// same algorithm, the same operations in the same order, four (AVX2) or eight (AVX-512)
// arguments at a time. Elsewhere (other CPUs, Windows) it calls kv::exp, the same algorithm one
// argument at a time, which gives the same bits on every platform.
// vexp never sets errno.

#include <cstddef>

namespace kv {

// out[i] = exp(in[i]) for i < n; in and out may be the same array.
void vexp(const double* in, double* out, std::size_t n);

// The code paths, for tests and benchmarks; vexp takes the fastest one this machine runs.
enum class VexpPath { Scalar, Avx2, Avx512 };
// Whether the path exists in this build and runs on this CPU (Scalar always does).
bool vexpSupported(VexpPath path);
// vexp through the given path, which must be supported.
void vexp(VexpPath path, const double* in, double* out, std::size_t n);
// The path vexp takes.
VexpPath vexpPath();
const char* vexpPathName(VexpPath path);

}  // namespace kv
