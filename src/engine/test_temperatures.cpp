// SPDX-License-Identifier: GPL-3.0-or-later
#include "test_temperatures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

#include "Arrenius.h"
#include "numbers.h"
#include "refusal.h"

namespace kv {
namespace {

// Degrees of the unit system per kelvin of difference (°F: 1.8, °C: 1).
double degreesPerKelvin(Units u) { return u == Units::US ? kRankinePerKelvin : 1.0; }

// A label's number in `from` read as a temperature in `to` (°F = 1.8 °C + 32, as the table
// reader converts).
double convertTemperature(double t, Units from, Units to) {
    if (from == to) return t;
    return to == Units::US ? 1.8 * t + 32.0 : (t - 32.0) / 1.8;
}

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// Frequencies equal to a relative 1e-9 are one (the same frequency typed in two ways).
std::size_t distinctFrequencies(const std::vector<double>& f, const std::vector<std::size_t>& rows) {
    std::vector<double> v;
    for (std::size_t i : rows)
        if (i < f.size()) v.push_back(f[i]);
    std::sort(v.begin(), v.end());
    std::size_t n = 0;
    for (std::size_t k = 0; k < v.size(); ++k)
        if (k == 0 || !(std::fabs(v[k] - v[k - 1]) <= 1e-9 * std::fabs(v[k]))) ++n;
    return n;
}

// Single linkage on the sorted temperatures of `rows`: a gap above `gap` starts a new group.
std::vector<std::vector<std::size_t>> clusters(const std::vector<double>& t, std::vector<std::size_t> rows,
                                               double gap) {
    std::stable_sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) { return t[a] < t[b]; });
    std::vector<std::vector<std::size_t>> out;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        if (k == 0 || t[rows[k]] - t[rows[k - 1]] > gap) out.emplace_back();
        out.back().push_back(rows[k]);
    }
    return out;
}

}  // namespace

double exactMean(const std::vector<double>& values, const std::vector<std::size_t>& indices) {
    if (indices.empty()) return std::nan("");
    const double first = values[indices.front()];
    double sum = 0.0;
    for (std::size_t i : indices) sum += values[i] - first;
    return first + sum / static_cast<double>(indices.size());
}

std::vector<TestTemperature> groupTestTemperatures(const std::vector<double>& temperatures, Units units,
                                                   const std::vector<double>& frequencies,
                                                   const TemperatureGrouping& grouping, std::vector<int>* groupOf,
                                                   const std::vector<bool>& skip) {
    const double perK = degreesPerKelvin(units);
    const double tolerance = grouping.toleranceK * perK;
    const bool labelled = grouping.series.size() == temperatures.size();
    // Labelled rows by label, in the order of their first row; the others clustered.
    std::vector<std::vector<std::size_t>> members;
    std::vector<std::string> labels;
    std::map<std::string, std::size_t> byLabel;
    std::vector<std::size_t> unlabelled;
    for (std::size_t i = 0; i < temperatures.size(); ++i) {
        if (i < skip.size() && skip[i]) continue;
        const std::string label = labelled ? trimmed(grouping.series[i]) : std::string();
        if (label.empty()) {
            unlabelled.push_back(i);
            continue;
        }
        const auto [it, added] = byLabel.emplace(label, members.size());
        if (added) {
            members.emplace_back();
            labels.push_back(label);
        }
        members[it->second].push_back(i);
    }
    for (auto& c : clusters(temperatures, unlabelled, tolerance + kSameTemperatureK * perK)) {
        std::sort(c.begin(), c.end());
        members.push_back(std::move(c));
        labels.emplace_back();
    }
    std::vector<TestTemperature> groups;
    for (std::size_t g = 0; g < members.size(); ++g) {
        TestTemperature t;
        t.rows = members[g];
        t.series = labels[g];
        t.mean = exactMean(temperatures, t.rows);
        t.nominal = t.mean;
        t.frequencies = distinctFrequencies(frequencies, t.rows);
        if (const auto number = parseNumber(t.series); number && std::isfinite(*number)) {
            const double target = convertTemperature(*number, grouping.seriesUnits, units);
            if (std::fabs(target - t.mean) <= tolerance + kSameTemperatureK * perK) {
                t.nominal = target;
                t.target = true;
            }
        }
        groups.push_back(std::move(t));
    }
    std::stable_sort(groups.begin(), groups.end(), [](const TestTemperature& a, const TestTemperature& b) {
        return a.nominal < b.nominal || (a.nominal == b.nominal && a.rows.front() < b.rows.front());
    });
    if (groupOf) {
        groupOf->assign(temperatures.size(), -1);
        for (std::size_t g = 0; g < groups.size(); ++g)
            for (std::size_t i : groups[g].rows) (*groupOf)[i] = static_cast<int>(g);
    }
    return groups;
}

double toleranceInKelvin(double typed, Units units) {
    if (!std::isfinite(typed) || !(typed >= 0.0)) throw ComputationError(Reason::TemperatureToleranceInvalid);
    return typed / degreesPerKelvin(units);
}

double defaultTolerance(Units units) { return kTemperatureToleranceK * degreesPerKelvin(units); }

}  // namespace kv
