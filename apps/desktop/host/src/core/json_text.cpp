/*
 * Builds a Json value from text by taking the library's parse events one at a time.
 * parse_json_text feeds the text to a TreeBuilder, which keeps a stack of the open containers and
 * puts each value into the innermost one. For objects, key() first finds or makes the entry and
 * leaves its address in `next_`, and the value event that follows fills it.
 */
#include "core/json_text.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tarnvale {

namespace {

// Up to this many keys an object is searched directly; past it, it gets an index of its keys.
constexpr std::size_t kKeysSearchedDirectly = 16;

class TreeBuilder {
 public:
  explicit TreeBuilder(Json& root) : root_(root) {}

  bool null() { return put(Json(nullptr)); }
  bool boolean(bool value) { return put(Json(value)); }
  bool number_integer(Json::number_integer_t value) { return put(Json(value)); }
  bool number_unsigned(Json::number_unsigned_t value) { return put(Json(value)); }
  bool number_float(Json::number_float_t value, const Json::string_t&) { return put(Json(value)); }
  bool string(Json::string_t& value) { return put(Json(std::move(value))); }
  bool binary(Json::binary_t& value) { return put(Json::binary(std::move(value))); }

  bool start_object(std::size_t) {
    Json* object = place(Json::object());
    open_.push_back(Open{object, nullptr});
    return true;
  }
  bool start_array(std::size_t) {
    Json* array = place(Json::array());
    open_.push_back(Open{array, nullptr});
    return true;
  }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool key(Json::string_t& name) {
    Open& object = open_.back();
    auto& entries = object.value->get_ref<Json::object_t&>();
    using Entries = Json::object_t::Container;
    Entries& list = entries;
    // Made when the 17th key arrives, with the 16 before it at positions 0 to 15. Positions are
    // stored, not addresses, because the list moves its entries when it grows.
    if (!object.index && list.size() >= kKeysSearchedDirectly) {
      object.index = std::make_unique<std::unordered_map<std::string, std::size_t>>();
      for (std::size_t i = 0; i < list.size(); ++i) object.index->emplace(list[i].first, i);
    }
    if (object.index) {
      // list.size() is the position the new entry takes below. The index copies `name`, so it can
      // still be moved into the list afterwards.
      auto [found, added] = object.index->try_emplace(name, list.size());
      if (!added) {
        // In {"a":1,"b":2,"a":3} the second "a" points back at the first entry, whose 1 becomes 3.
        next_ = &list[found->second].second;
        return true;
      }
    } else {
      for (auto& entry : list) {
        if (entry.first == name) {
          next_ = &entry.second;
          return true;
        }
      }
    }
    list.emplace_back(std::move(name), nullptr);
    next_ = &list.back().second;
    return true;
  }

  // False stops the parse and makes sax_parse return false.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

 private:
  struct Open {
    Json* value;
    std::unique_ptr<std::unordered_map<std::string, std::size_t>> index;
  };

  // Where the next value goes: the root, the next element of the open array, or the value of the key
  // just read. The containers that are open never move: only the innermost one grows.
  Json* place(Json value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Json& container = *open_.back().value;
    if (container.is_array()) {
      auto& elements = container.get_ref<Json::array_t&>();
      elements.push_back(std::move(value));
      return &elements.back();
    }
    *next_ = std::move(value);
    return next_;
  }
  bool put(Json value) {
    place(std::move(value));
    return true;
  }
  bool close() {
    open_.pop_back();
    return true;
  }

  Json& root_;
  std::vector<Open> open_;
  Json* next_ = nullptr;
};

}  // namespace

Json parse_json_text(std::string_view text) {
  Json root;
  TreeBuilder builder(root);
  // On failure `root` may already hold part of the tree, so it is dropped for a discarded value.
  if (!Json::sax_parse(text, &builder)) return Json(Json::value_t::discarded);
  return root;
}

}  // namespace tarnvale
