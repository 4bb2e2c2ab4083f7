// Fuzzes the gateway's body screening and error bodies: any bytes must give keys or nothing, never a crash,
// and an error echoing those bytes must stay valid JSON.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "RequestBody.h"
#include "RpcError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const auto keys = duovella::RequestBody::objectKeys(input);
  if (keys) {
    // A body that passes is one object, so a full parse must agree on its keys.
    const nlohmann::json parsed = nlohmann::json::parse(input, nullptr, false);
    if (!parsed.is_object() || parsed.size() != keys->size()) __builtin_trap();
  }
  duovella::RpcError error;
  error.code = "PGRST202";
  error.message = "Could not find the function public." + input;
  error.details = input;
  if (nlohmann::json::parse(error.body(), nullptr, false).is_discarded()) __builtin_trap();
  return 0;
}
