// Frame times collected for measuring: how long each frame took to run and draw, as a median and a 90th
// percentile over the frames since the last report. Medians, because a shared machine's frames vary and a
// few slow ones (a scene loading) say nothing about the rest. Standard library only.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class FrameTimes {
public:
    void Add(double milliseconds) { _ms.push_back(milliseconds); }
    std::size_t Count() const { return _ms.size(); }
    double Median() const { return Quantile(0.5); }
    double Percentile90() const { return Quantile(0.9); }
    // "median 4.21 ms, 90th percentile 6.03 ms over 300 frames", then forgets the frames.
    std::string Report();

private:
    // The q-quantile by linear interpolation between the nearest ranks; 0 without frames.
    double Quantile(double q) const;

    std::vector<double> _ms;
};

}  // namespace engine
