// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading the engine tests' fixture files (tests/engine/fixtures, path in KV_FIXTURES): whole
// files as bytes, input files as matrices, and the reference outputs (JSON) with their numbers.

#include "Arrenius.h"
#include "solve.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace fixtures {

inline constexpr double kInf = std::numeric_limits<double>::infinity();
inline const double kNaN = std::nan("");

inline std::string path(const std::string& name) { return std::string(KV_FIXTURES) + "/" + name; }

// The file's bytes, unchanged.
inline std::string bytes(const std::string& name) {
    std::ifstream in(path(name), std::ios::binary);
    EXPECT_TRUE(in) << name;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// An input file of plain numbers in either layout.
struct InputFile {
    kv::DataMatrix data;  // °F, Hz, ksi (an SI file converted as the window converts it)
    kv::RawMatrix raw;    // as written in the file
    bool si = false;
    double tref = 0.0;  // first row's reference temperature, in the file's unit
};

inline InputFile readInput(const std::string& name) {
    std::ifstream in(path(name));
    EXPECT_TRUE(in) << name;
    InputFile file;
    std::string line;
    std::getline(in, line);
    file.si = line.rfind("Temp(C)", 0) == 0;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::istringstream cells(line);
        std::string cell;
        kv::RawRow raw{};
        for (double& v : raw) {
            std::getline(cells, cell, ',');
            v = std::stod(cell);
        }
        if (file.raw.empty() && std::getline(cells, cell, ',')) file.tref = std::stod(cell);
        file.raw.push_back(raw);
        kv::DataRow row{raw[0], raw[1], raw[2]};
        if (file.si) {
            row[0] = 1.8 * row[0] + 32;
            row[2] = kv::kKsiPerMPa * row[2];
        }
        file.data.push_back(row);
    }
    return file;
}

inline nlohmann::json readJson(const std::string& name) {
    std::ifstream in(path(name));
    EXPECT_TRUE(in) << name;
    return nlohmann::json::parse(in);
}

// The reference writes non-finite numbers as the strings "nan", "inf", "-inf".
inline double num(const nlohmann::json& j) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if (s == "nan") return kNaN;
        return s == "-inf" ? -kInf : kInf;
    }
    return j.get<double>();
}

inline void expectRelative(const std::vector<double>& got, const nlohmann::json& want, double tol,
                           const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i) {
        const double w = num(want[i]);
        EXPECT_NEAR(got[i], w, tol * std::fabs(w)) << what << " [" << i << "]";
    }
}

// A fixture input file solved with the given shift and fit, Tref from its first row.
inline kv::Solution solveFile(const std::string& name, kv::Shift shift, kv::FitMethod fit = kv::FitMethod::Optimum) {
    const InputFile f = readInput(name);
    kv::SolveInput in;
    in.data = f.data;
    in.units = f.si ? kv::Units::SI : kv::Units::US;
    in.tref = f.tref;
    in.shift = shift;
    in.fit = fit;
    return kv::solve(in);
}

}  // namespace fixtures
