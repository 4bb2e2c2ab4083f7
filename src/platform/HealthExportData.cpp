/*
 * Collects samples into one series per data type and answers time-range queries by binary search.
 * Samples may be added in any order; a final pass then sorts each series by start time, and the
 * range queries must come after it because they depend on that order. Step counts carry a parallel
 * list of sources that has to be reordered together with the samples. Each series also remembers
 * its longest duration, which tells the overlap query how far back to look.
 */
#include "platform/HealthExportData.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace duovella {

namespace {

bool keepsSources(HealthStore::DataType type) { return type == HealthStore::DataType::StepCount; }

}  // namespace

void HealthExportData::add(HealthStore::DataType type, const Sample& sample, std::uint16_t source) {
  Series& series = series_[index(type)];
  series.samples.push_back(sample);
  if (keepsSources(type)) series.sources.push_back(source);
  // A running maximum does not depend on order, so sorting leaves it valid.
  series.longest = std::max(series.longest, sample.end - sample.start);
}

void HealthExportData::finish() {
  for (Series& series : series_) {
    const auto byStart = [](const Sample& a, const Sample& b) { return a.start < b.start; };
    if (!std::is_sorted(series.samples.begin(), series.samples.end(), byStart)) {
      if (series.sources.empty()) {
        std::stable_sort(series.samples.begin(), series.samples.end(), byStart);
      } else {
        // Sort positions instead of samples, so that one permutation can be applied to both lists:
        // starts 30, 10, 20 give the order 1, 2, 0.
        std::vector<std::uint32_t> order(series.samples.size());
        std::iota(order.begin(), order.end(), 0u);
        std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
          return series.samples[a].start < series.samples[b].start;
        });
        std::vector<Sample> samples;
        samples.reserve(order.size());
        std::vector<std::uint16_t> sources;
        sources.reserve(order.size());
        for (std::uint32_t i : order) {
          samples.push_back(series.samples[i]);
          sources.push_back(series.sources[i]);
        }
        series.samples = std::move(samples);
        series.sources = std::move(sources);
      }
    }
    series.samples.shrink_to_fit();
    series.sources.shrink_to_fit();
  }
}

std::size_t HealthExportData::sampleCount() const {
  std::size_t count = 0;
  for (const Series& series : series_) count += series.samples.size();
  return count;
}

// Counts reserved capacity rather than used elements, so spare room left before finish() is
// included.
std::size_t HealthExportData::memoryBytes() const {
  std::size_t bytes = sizeof(*this);
  for (const Series& series : series_)
    bytes += series.samples.capacity() * sizeof(Sample) + series.sources.capacity() * sizeof(std::uint16_t);
  return bytes;
}

bool HealthExportData::sameSamples(const HealthExportData& other, HealthStore::DataType type) const {
  const Series& a = series_[index(type)];
  const Series& b = other.series_[index(type)];
  return a.samples == b.samples && a.sources == b.sources;
}

// Both bounds are inclusive. An end before start gives an empty range, because the second search
// begins at first and stops there.
std::pair<std::size_t, std::size_t> HealthExportData::startRange(const Series& series, double start, double end) const {
  const auto& samples = series.samples;
  const auto first =
      std::lower_bound(samples.begin(), samples.end(), start, [](const Sample& s, double t) { return s.start < t; });
  const auto last = std::upper_bound(first, samples.end(), end, [](double t, const Sample& s) { return t < s.start; });
  return {std::size_t(first - samples.begin()), std::size_t(last - samples.begin())};
}

std::optional<HealthExportData::Sample> HealthExportData::mostRecent(HealthStore::DataType type, double start,
                                                                     double end) const {
  const Series& series = series_[index(type)];
  const auto [first, last] = startRange(series, start, end);
  std::optional<Sample> best;
  for (std::size_t i = first; i < last; ++i) {
    const Sample& s = series.samples[i];
    // On equal ends the sample with the later position wins, because of >=.
    if (!best || s.end >= best->end) best = s;
  }
  return best;
}

std::optional<double> HealthExportData::sum(HealthStore::DataType type, double start, double end) const {
  const Series& series = series_[index(type)];
  const auto [first, last] = startRange(series, start, end);
  // Having no samples is reported as absent, which is distinct from samples that add up to 0.
  if (first == last) return std::nullopt;
  if (series.sources.empty()) {
    double total = 0;
    for (std::size_t i = first; i < last; ++i) total += series.samples[i].value;
    return total;
  }
  // Totals of 3000 from one source and 3500 from another give 3500, not 6500.
  std::map<std::uint16_t, double> perSource;
  for (std::size_t i = first; i < last; ++i) perSource[series.sources[i]] += series.samples[i].value;
  double best = 0;
  for (const auto& [source, total] : perSource) best = std::max(best, total);
  return best;
}

std::vector<HealthExportData::Sample> HealthExportData::overlapping(HealthStore::DataType type, double start,
                                                                    double end) const {
  const Series& series = series_[index(type)];
  std::vector<Sample> result;
  if (!(end > start)) return result;
  // A sample that overlaps must start after start − longest and before end.
  const auto [first, last] = startRange(series, start - series.longest, end);
  for (std::size_t i = first; i < last; ++i) {
    const Sample& s = series.samples[i];
    // The index range is only a superset, so each sample is tested again. With longest 3600 and
    // start 10000 the search begins at 6400, and a sample from 6500 to 7000 is dropped here.
    if (s.start < end && s.end > start) result.push_back(s);
  }
  return result;
}

}  // namespace duovella
