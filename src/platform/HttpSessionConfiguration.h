#pragma once
// Settings of one HTTP session: its time limits and whether redirects are followed.

namespace duovella {

struct HttpSessionConfiguration {
  // Ends a request that receives no data for this long (a request may ask for a shorter limit).
  double idleTimeout = 60;
  // Ends any transfer that has not completed this long after it started.
  double resourceTimeout = 7 * 24 * 3600;
  // A 3xx answer is handed to the caller as it is unless this is set.
  bool followRedirects = false;
};

}  // namespace duovella
