// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How long a test waits for what is sure to come (a queued event, a worker thread, a child
// process, a window shown) before calling it a hang. Each such wait returns as soon as the thing
// comes, so this bounds a hang only: generous for a sanitizer build on a loaded two-core
// machine, and three times it (a failing QTRY_* looks again for twice its timeout) within
// QtTest's limit on one test function (300 s by default). No test compares a time with
// anything.
constexpr int kEsperaMs = 90'000;
