#pragma once
// Makes QtHttpSessions that all time their requests with one clock.

#include "platform/HttpSessionFactory.h"

namespace duovella {

class Clock;

class QtHttpSessionFactory : public HttpSessionFactory {
 public:
  explicit QtHttpSessionFactory(Clock& clock) : clock_(clock) {}
  std::unique_ptr<HttpSession> create(const HttpSessionConfiguration& configuration) override;

 private:
  Clock& clock_;
};

}  // namespace duovella
