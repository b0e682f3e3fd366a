#pragma once
// Order statistics for the benchmarks' figures.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace kvtest {

// The value at fraction p (0 min, 0.5 median, 1 max) of the samples, the
// nearest rank rounded; v must not be empty.
inline double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5))];
}

// The upper median; a value-initialised T for no samples.
template <class T>
T Median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? T() : v[v.size() / 2];
}

}  // namespace kvtest
