/*
 * Sorts a copy of the samples for each quantile, leaving the collected order alone.
 */
#include "engine/render/FrameTimes.h"

#include <algorithm>
#include <cstdio>

namespace engine {

double FrameTimes::Quantile(double q) const {
    if (_ms.empty()) return 0.0;
    std::vector<double> sorted(_ms);
    std::sort(sorted.begin(), sorted.end());
    // A fractional rank: for 1, 2, 3, 10 and q = 0.9 it is 2.7, giving 3 + 7 * 0.7 = 7.9.
    const double at = q * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(at);
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (sorted[above] - sorted[below]) * (at - static_cast<double>(below));
}

std::string FrameTimes::Report() {
    char text[128];
    std::snprintf(text, sizeof text, "median %.2f ms, 90th percentile %.2f ms over %zu frames", Median(),
                  Percentile90(), Count());
    // Only after formatting, which still reads the samples.
    _ms.clear();
    return text;
}

}  // namespace engine
