/*
 * Numbers possessions and keeps an append-only list of typed rows in the character record. Writers
 * first repair a record or ledger of the wrong type, so they can run on an empty life. `query`
 * changes nothing: it builds rows from history and the choice log on the fly and merges them with
 * the stored ones.
 */
#include "state/event_ledger.h"

#include <algorithm>
#include <string>
#include <vector>

namespace xianlu::EventLedger {

namespace {

// Replaces a non-object record or a non-array ledger with an empty one. Adding a key to the record
// afterwards may invalidate the returned reference.
Json& ledger_of(Json& character) {
  if (!character.is_object()) character = Json::object();
  Json& l = character["ledger"];
  if (!l.is_array()) l = Json::array();
  return l;
}

}  // namespace

// Hands out the stored number and saves its successor: a fresh record yields 1 and stores 2.
std::int64_t next_uid(Json& character) {
  if (!character.is_object()) character = Json::object();
  std::int64_t uid = json::get_int(character, "ledger_uid_next", 1);
  character["ledger_uid_next"] = uid + 1;
  return uid;
}

void ensure_possession_uids(Json& character) {
  if (!character.is_object()) character = Json::object();
  if (!character.contains("possessions")) {
    ledger_of(character);
    return;
  }
  if (character["possessions"].is_array()) {
    // next_uid may add a key to the record, which moves its values: look the
    // list up again for every item rather than holding a reference.
    for (std::size_t i = 0; i < character["possessions"].size(); ++i) {
      // Existing uids are kept, so running this again numbers only the new items.
      if (!character["possessions"][i].is_object() || character["possessions"][i].contains("uid")) continue;
      std::int64_t uid = next_uid(character);
      character["possessions"][i]["uid"] = uid;
    }
  } else if (character["possessions"].is_null()) {
    character.erase("possessions");  // do not invent a key we did not find
  }
  ledger_of(character);
}

void append(Json& character, const Json& entry) {
  // Copy first: the entry may live in this record, and creating the ledger moves its members.
  Json row = entry.is_object() ? entry : Json::object();
  Json& l = ledger_of(character);
  // Overwrites a `seq` the entry brought along. The third row gets 2, its own index in the list.
  row["seq"] = static_cast<std::int64_t>(l.size());
  l.push_back(std::move(row));
}

void mark_fateful(Json& character, std::int64_t choice_log_index, std::int64_t stakes) {
  append(character, Json{{"type", "fateful"},
                         {"ref", {{"src", "choice_log"}, {"idx", choice_log_index}}},
                         {"stakes", stakes}});
}

Json query(const Json& character, const Json& choice_log, const Json& types) {
  std::vector<std::string> wanted = json::string_list(types);
  auto want = [&](const std::string& t) {
    return wanted.empty() || std::find(wanted.begin(), wanted.end(), t) != wanted.end();
  };
  std::vector<Json> rows;
  if (want("settle")) {
    const Json& history = json::array_ref(character, "history");
    for (std::size_t i = 0; i < history.size(); ++i) {
      const Json& h = history[i];
      Json kinds = Json::array();
      for (const auto& chip : json::array_ref(h, "chips")) kinds.push_back(json::get_string(chip, "kind"));
      // Derived rows take negative numbers so that they sort ahead of stored rows, which start at
      // 0. History entry 2 gets -2000002 and choice 2 gets -1000002, so history comes before
      // choices, and within each group a higher index sorts first.
      rows.push_back({{"seq", -2000000 - static_cast<std::int64_t>(i)},
                      {"type", "settle"},
                      {"year", json::get_int(h, "age", 0)},
                      {"chip_kinds", kinds},
                      {"source", "history"}});
    }
  }
  if (want("choice") && choice_log.is_array()) {
    for (std::size_t i = 0; i < choice_log.size(); ++i) {
      const Json& c = choice_log[i];
      // Skipped entries still use up their index, so `seq` stays tied to the position in the log.
      if (!c.is_object() || c.empty()) continue;
      rows.push_back({{"seq", -1000000 - static_cast<std::int64_t>(i)},
                      {"type", "choice"},
                      {"event_id", json::get_string(c, "event_id")},
                      {"choice_index", json::get_int(c, "choice_index", -1)},
                      {"year", json::get_int(c, "age", 0)},
                      {"source", "choice_log"}});
    }
  }
  // Stored rows are copied as they are, without the `source` field that the derived rows carry.
  for (const auto& row : json::array_ref(character, "ledger"))
    if (row.is_object() && want(json::get_string(row, "type"))) rows.push_back(row);
  std::stable_sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) {
    return json::get_int(a, "seq") < json::get_int(b, "seq");
  });
  Json out = Json::array();
  for (auto& r : rows) out.push_back(std::move(r));
  return out;
}

// A missing or non-array ledger counts as 0 and is not created.
std::int64_t size(const Json& character) {
  const Json* l = json::find(character, "ledger");
  return (l && l->is_array()) ? static_cast<std::int64_t>(l->size()) : 0;
}

}  // namespace xianlu::EventLedger
