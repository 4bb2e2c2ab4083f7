#pragma once

#include <memory>

#include "GatewaySettings.h"

namespace duovella {

// The local stand-in for the hosted room backend's REST front: POST /rest/v1/rpc/<function> on 127.0.0.1,
// each call run as role anon in its own transaction, answers and errors shaped the way PostgREST shapes them.
class RoomGateway {
 public:
  explicit RoomGateway(GatewaySettings settings);
  ~RoomGateway();
  RoomGateway(const RoomGateway&) = delete;
  RoomGateway& operator=(const RoomGateway&) = delete;

  // Binds 127.0.0.1 on the configured port; the bound port, or -1 when that fails.
  int bind();
  // Answers requests until stop(); false when not bound.
  bool serve();
  // Whether serve() has started answering.
  bool serving() const;
  // Safe from any thread; serve() returns soon after.
  void stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace duovella
