#pragma once
// TagTexts: a list of tags read where it lies, so the bonuses that read every
// held tag need no copy of the list. It views a record's tag list (its texts
// in order; any other entry is skipped, as a listing of the texts skips it),
// a list of strings, or a braced list of texts. It holds no copy: the list it
// views must outlive it, as a call's argument does.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"

namespace xianlu::NumericModel {

class TagTexts {
 public:
  explicit TagTexts(const Json& list) : _record(list.is_array() ? &list : nullptr) {}
  TagTexts(const std::vector<std::string>& list) : _strings(&list) {}  // NOLINT(google-explicit-constructor)
  TagTexts(std::initializer_list<std::string_view> list) : _braced(list) {}  // NOLINT(google-explicit-constructor)

  // Calls `stop(text)` on each text in order until it answers true; whether one did.
  template <typename F>
  bool any_of(F&& stop) const {
    if (_record) {
      for (const Json& t : *_record)
        if (t.is_string() && stop(std::string_view(t.get_ref<const std::string&>()))) return true;
    } else if (_strings) {
      for (const std::string& t : *_strings)
        if (stop(std::string_view(t))) return true;
    } else {
      for (std::string_view t : _braced)
        if (stop(t)) return true;
    }
    return false;
  }
  // Calls `each(text)` on every text in order.
  template <typename F>
  void for_each(F&& each) const {
    any_of([&](std::string_view t) {
      each(t);
      return false;
    });
  }
  bool empty() const {
    return !any_of([](std::string_view) { return true; });
  }

 private:
  const Json* _record = nullptr;
  const std::vector<std::string>* _strings = nullptr;
  std::initializer_list<std::string_view> _braced;
};

}  // namespace xianlu::NumericModel
