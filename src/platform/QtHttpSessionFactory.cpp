/*
 * Builds a new session per call, owned by the caller and borrowing the factory's clock.
 */
#include "platform/QtHttpSessionFactory.h"

#include "platform/QtHttpSession.h"

namespace duovella {

std::unique_ptr<HttpSession> QtHttpSessionFactory::create(const HttpSessionConfiguration& configuration) {
  return std::make_unique<QtHttpSession>(clock_, configuration);
}

}  // namespace duovella
