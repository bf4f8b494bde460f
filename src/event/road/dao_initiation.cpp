/*
 * Answers questions about the Dao quiz cards from a cache that the first query fills. Loading
 * passes each card through choice_shuffle::prepare, so the cards and the remembered indexes both
 * follow the shuffled order. Queries reach the cache through dao_quiz_loaded, which is why no
 * separate load call is needed.
 */
#include "event/road/dao_initiation.h"

#include <map>

#include "core/content.h"
#include "core/log.h"
#include "event/road/choice_shuffle.h"

namespace xianlu {

namespace {

struct DaoQuizCache {
  bool loaded = false;
  std::vector<Json> cards;
  std::map<std::string, std::int64_t, std::less<>> correct_by_id;
};

DaoQuizCache& dao_quiz_cache() {
  static DaoQuizCache c;
  return c;
}

const DaoQuizCache& dao_quiz_loaded() {
  DaoQuizCache& cache = dao_quiz_cache();
  if (cache.loaded) return cache;
  // Set before the read, so a missing or broken file is logged once and later queries see an empty
  // cache instead of trying again.
  cache.loaded = true;
  const char* path = DaoInitiation::CONTENT_PATH;
  JsonRead read = ContentDir::read_json(path);
  if (read.status == ReadStatus::missing) {
    logf("DaoInitiation: 缺少 %s", path);
    return cache;
  }
  if (read.status == ReadStatus::unreadable) {
    logf("DaoInitiation: 无法读取 %s", path);
    return cache;
  }
  if (!read.ok() || !read.value.is_object()) {
    logf("DaoInitiation: %s 解析失败", path);
    return cache;
  }
  const Json* events = json::find(read.value, "events");
  if (!events || !events->is_array()) {
    log_line("DaoInitiation: events 须为数组");
    return cache;
  }
  // The cards move out of the parsed file, which is dropped after.
  for (Json& raw : const_cast<Json&>(*events)) {
    if (!raw.is_object()) continue;
    // Copied out first, because raw is moved from on the next line.
    std::string id = json::get_string(raw, "id");
    choice_shuffle::PreparedCard prepared = choice_shuffle::prepare(std::move(raw));
    // Stored even when it is -1, the mark of a card with no right answer.
    cache.correct_by_id[std::move(id)] = prepared.correct;
    cache.cards.push_back(std::move(prepared.card));
  }
  return cache;
}

}  // namespace

std::vector<std::string> DaoInitiation::get_event_ids() {
  std::vector<std::string> out;
  for (const Json& card : dao_quiz_loaded().cards) out.push_back(json::get_string(card, "id"));
  return out;
}

Json DaoInitiation::get_event(std::string_view id) {
  for (const Json& card : dao_quiz_loaded().cards)
    if (json::get_text(card, "id") == id) return card;
  return Json::object();
}

bool DaoInitiation::is_correct_choice(std::string_view id, std::int64_t choice_index) {
  const std::int64_t right = get_correct_index(id);
  // Without the first test, a choice_index of -1 would count as right for an unknown id.
  return right >= 0 && right == choice_index;
}

std::int64_t DaoInitiation::get_correct_index(std::string_view id) {
  const DaoQuizCache& cache = dao_quiz_loaded();
  auto it = cache.correct_by_id.find(id);
  return it == cache.correct_by_id.end() ? -1 : it->second;
}

std::int64_t DaoInitiation::get_event_count() { return static_cast<std::int64_t>(dao_quiz_loaded().cards.size()); }

// Clears the loaded flag along with the cards, so the next query reads the file again.
void DaoInitiation::reset_for_tests() { dao_quiz_cache() = DaoQuizCache{}; }

}  // namespace xianlu
