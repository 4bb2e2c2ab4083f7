/*
 * Checks a request body in one streaming pass and returns its outermost key names, from which the
 * gateway finds the function and builds its statement. The parser calls the collector token by
 * token, and a callback that returns false ends the parse, so the caller gets nothing.
 */
#include "RequestBody.h"

#include <nlohmann/json.hpp>

namespace duovella {

namespace {

// Walks the body without building it, noting the keys of the outermost object.
class KeyCollector : public nlohmann::json_sax<nlohmann::json> {
 public:
  std::set<std::string> keys;
  bool sawObject = false;

  bool null() override { return scalar(); }
  bool boolean(bool) override { return scalar(); }
  bool number_integer(number_integer_t) override { return scalar(); }
  bool number_unsigned(number_unsigned_t) override { return scalar(); }
  bool number_float(number_float_t, const string_t&) override { return scalar(); }
  bool string(string_t&) override { return scalar(); }
  bool binary(binary_t&) override { return false; }

  bool start_object(std::size_t) override {
    if (depth_ == 0) sawObject = true;
    return enter();
  }
  bool key(string_t& value) override {
    // Depth 1 is inside the outermost object: {"a":{"b":1}} yields only a, and a repeated key is
    // kept once.
    if (depth_ == 1) keys.insert(value);
    return true;
  }
  bool end_object() override { return leave(); }
  bool start_array(std::size_t) override { return depth_ > 0 && enter(); }
  bool end_array() override { return leave(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  std::size_t depth_ = 0;

  bool scalar() { return depth_ > 0; }
  // Objects and arrays both count, so the 129th open level stops the parse.
  bool enter() { return ++depth_ <= RequestBody::kMaxDepth; }
  bool leave() {
    --depth_;
    return true;
  }
};

}  // namespace

std::optional<std::set<std::string>> RequestBody::objectKeys(std::string_view body) {
  KeyCollector collector;
  bool ok = false;
  try {
    // The final true refuses trailing content, such as a second object; {} passes with an empty
    // set.
    ok = nlohmann::json::sax_parse(body, &collector, nlohmann::json::input_format_t::json, true);
  } catch (...) {
    ok = false;
  }
  if (!ok || !collector.sawObject) return std::nullopt;
  return std::move(collector.keys);
}

}  // namespace duovella
