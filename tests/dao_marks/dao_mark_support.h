#pragma once
// Small builders of character snapshots and endings for the Dao-mark tests.

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/json.h"
#include "dao_marks/dao_mark_evaluator.h"

namespace xianlu::test {

// A snapshot of one life: origin, root, realm and tags; the rest empty.
inline Json mark_life(const std::string& origin_id, std::int64_t realm, std::initializer_list<const char*> tags,
                      const std::string& talent_id = "danlinggen") {
  Json tag_list = Json::array();
  for (const char* t : tags) tag_list.push_back(t);
  return Json{{"name", "林晚舟"}, {"origin_id", origin_id}, {"talent_id", talent_id}, {"realm", realm},
              {"tags", tag_list},   {"stats", Json{{"inner_demon", 0}}}};
}

inline Json mark_ending(const std::string& type, const std::string& title = "") {
  return Json{{"type", type}, {"title", title}};
}

inline std::vector<std::string> mark_ids(const Json& marks) {
  std::vector<std::string> out;
  for (const Json& m : marks) out.push_back(json::get_string(m, "id"));
  return out;
}

inline bool lit(const Json& marks, const std::string& id) {
  const std::vector<std::string> ids = mark_ids(marks);
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Whether the condition of one mark holds for the life (and ending).
inline bool met(const std::string& id, const Json& character, const Json& ending = Json::object()) {
  const DaoMarkContext context = DaoMarkEvaluator::_build_context(character, ending);
  return DaoMarkEvaluator::_node_met(id, context);
}

}  // namespace xianlu::test
