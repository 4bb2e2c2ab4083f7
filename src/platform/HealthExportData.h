#pragma once
// The samples kept from a health-data export: per type, compact records sorted by start time,
// with the queries the health store answers from them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/HealthStore.h"

namespace duovella {

class HealthExportData {
 public:
  // Times in seconds since 2001-01-01 UTC; the value in the type's canonical unit (sleep: category value).
  struct Sample {
    double start = 0;
    double end = 0;
    double value = 0;
    bool operator==(const Sample&) const = default;
  };

  static constexpr int kTypeCount = 5;
  static int index(HealthStore::DataType type) { return static_cast<int>(type); }

  // `source` tells apart the devices or apps that recorded step counts.
  void add(HealthStore::DataType type, const Sample& sample, std::uint16_t source = 0);
  // Sorts every type by start time (keeping file order among equal starts) and trims spare capacity.
  void finish();

  const std::vector<Sample>& samples(HealthStore::DataType type) const { return series_[index(type)].samples; }
  std::size_t sampleCount() const;
  std::size_t memoryBytes() const;
  bool sameSamples(const HealthExportData& other, HealthStore::DataType type) const;

  // Of the samples starting inside [start, end], the one that ends last.
  std::optional<Sample> mostRecent(HealthStore::DataType type, double start, double end) const;
  // Total of the samples starting inside [start, end]. Where several sources recorded the same
  // quantity, the source with the largest total counts, so one walk is not counted twice.
  std::optional<double> sum(HealthStore::DataType type, double start, double end) const;
  // Samples overlapping (start, end), by start time.
  std::vector<Sample> overlapping(HealthStore::DataType type, double start, double end) const;

 private:
  struct Series {
    std::vector<Sample> samples;
    std::vector<std::uint16_t> sources;  // parallel to samples, only for step counts
    double longest = 0;
  };
  // [first, last) of the samples whose start lies in [start, end].
  std::pair<std::size_t, std::size_t> startRange(const Series& series, double start, double end) const;

  std::array<Series, kTypeCount> series_;
};

}  // namespace duovella
