#pragma once
// A point in time: seconds since 2001-01-01 00:00:00 UTC, as a double (the app's stored form).

#include <QDateTime>
#include <compare>

namespace duovella {

class Instant {
 public:
  // Seconds between 1970-01-01 and 2001-01-01 (UTC).
  static constexpr double kReferenceToUnix = 978307200.0;

  constexpr Instant() = default;
  static constexpr Instant fromReferenceSeconds(double seconds) { return Instant(seconds); }
  static constexpr Instant fromUnixSeconds(double seconds) { return Instant(seconds - kReferenceToUnix); }
  static Instant fromDateTime(const QDateTime& dateTime);

  constexpr double referenceSeconds() const { return seconds_; }
  constexpr double unixSeconds() const { return seconds_ + kReferenceToUnix; }
  // Millisecond precision, as QDateTime holds it.
  QDateTime toDateTime() const;

  constexpr double secondsSince(Instant other) const { return seconds_ - other.seconds_; }
  constexpr Instant addingSeconds(double seconds) const { return Instant(seconds_ + seconds); }

  constexpr bool operator==(const Instant&) const = default;
  constexpr auto operator<=>(const Instant&) const = default;

 private:
  constexpr explicit Instant(double seconds) : seconds_(seconds) {}
  double seconds_ = 0;
};

}  // namespace duovella
