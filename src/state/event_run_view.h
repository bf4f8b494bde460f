#pragma once
// What the event pools and the cross-run filter read of the life in
// progress. GameState implements it; tests use a small fake.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/text_id_set.h"

namespace xianlu {

// Asked once per candidate of every draw of a carried life: flat, so a test
// walks no chain of nodes across the heap.
using IdSet = TextIdSet;
class TextViewSet;

// The recent lives' ids as one set in the profile list's order, each at its
// first place: the first `newest` are the latest life's, the rest the life's before it.
struct RecentRunIds {
  const IdSet* ids = nullptr;
  std::size_t newest = 0;
};

class EventRunView {
 public:
  virtual ~EventRunView() = default;
  // The character's tags in stored order.
  virtual std::vector<std::string> get_tags() const = 0;
  // Whether the character holds the tag; a view with a held set answers without the list.
  virtual bool has_tag(std::string_view tag) const {
    for (const std::string& t : get_tags())
      if (t == tag) return true;
    return false;
  }
  // The held tags as a set, valid until they change; null for a view without one
  // (then has_tag answers).
  virtual const TextViewSet* held_tag_view() const { return nullptr; }
  // "talent_id" of the character, "" when absent.
  virtual std::string get_talent_id() const = 0;
  virtual std::string get_gender() const = 0;
  virtual std::string get_origin_id() const = 0;
  // The talent, the gender and the origin as the getters answer them, in texts
  // the view holds until the life is next written; `held` false for a view
  // that holds none (then the getters answer).
  struct HeldIdentity {
    std::string_view talent_id, gender, origin_id;
    bool held = false;
  };
  virtual HeldIdentity held_identity() const { return {}; }
  virtual int get_realm_index() const = 0;
  // The character's age in years.
  virtual std::int64_t get_age() const = 0;
  // The age the character reached its realm at; -1 where the life has not said.
  virtual std::int64_t get_realm_age() const { return -1; }
  virtual bool is_dao_initiated() const = 0;
  virtual std::int64_t get_stat(std::string_view stat) const = 0;
  virtual bool is_demon_path_active() const = 0;
  // Event ids of the last two finished lives, of the latest one, and of the
  // one before that the latest did not also see.
  virtual const IdSet& get_recent_run_event_ids() const = 0;
  virtual const IdSet& get_recent_run_new_ids() const = 0;
  virtual const IdSet& get_recent_run_old_ids() const = 0;
  // The same ids held as one set; a view that keeps only the three sets answers no set.
  virtual RecentRunIds get_recent_run_ids() const { return {}; }
};

}  // namespace xianlu
