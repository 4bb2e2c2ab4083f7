#pragma once
// Makes HTTP sessions; the platform's way to reach the network.

#include <memory>

#include "platform/HttpSession.h"

namespace duovella {

class HttpSessionFactory {
 public:
  virtual ~HttpSessionFactory() = default;
  virtual std::unique_ptr<HttpSession> create(const HttpSessionConfiguration& configuration) = 0;
};

}  // namespace duovella
