#include "dao_marks/dao_mark_mid_run_judge.h"

#include <algorithm>
#include <bit>
#include <forward_list>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "core/text_key_hash.h"
#include "dao_marks/dao_mark_catalogue.h"
#include "dao_marks/dao_mark_condition_form.h"
#include "dao_marks/dao_mark_definitions.h"
#include "dao_marks/dao_mark_evaluator.h"

namespace xianlu {

namespace {

using namespace DaoMarkEvaluator;
using condition_form::CondExpr;
using condition_form::CondOp;

constexpr std::size_t member_place(std::string_view name) {
  for (std::size_t i = 0; i < DaoMarkMidRunJudge::MEMBERS.size(); ++i)
    if (name == DaoMarkMidRunJudge::MEMBERS[i]) return i;
  return DaoMarkMidRunJudge::MEMBERS.size();
}
constexpr std::uint32_t member_bit(std::string_view name) { return 1u << member_place(name); }
// Worked out when compiled: every answer asks for these.
constexpr std::size_t STATS_PLACE = member_place("stats");
constexpr std::size_t TAGS_PLACE = member_place("tags");
constexpr std::size_t POSSESSIONS_PLACE = member_place("possessions");
constexpr std::uint32_t TAGS_BIT = member_bit("tags");
constexpr std::uint32_t SIGNALS_MEMBER_BIT = member_bit("dao_mark_signals");
constexpr std::uint32_t STATS_BIT = member_bit("stats");
constexpr std::uint32_t POSSESSIONS_BIT = member_bit("possessions");
// The members a records mark covers: all but these four.
constexpr std::uint32_t RECORD_MEMBERS =
    ((1u << DaoMarkMidRunJudge::MEMBERS.size()) - 1) & ~(TAGS_BIT | STATS_BIT | POSSESSIONS_BIT | member_bit("age"));

// What a row reads beyond the members themselves: the profile's counters and
// parts of the context worked out of the tags; and rows judged every time
// (they read what no member holds, or the tuning).
constexpr std::size_t FIRST_DERIVED = DaoMarkMidRunJudge::MEMBERS.size();
constexpr std::uint32_t PROFILE_COUNTERS = 1u << FIRST_DERIVED;
constexpr std::uint32_t SIGNALS = 1u << (FIRST_DERIVED + 1);
constexpr std::uint32_t SHENTONG = 1u << (FIRST_DERIVED + 2);
constexpr std::uint32_t TAG_SET = 1u << (FIRST_DERIVED + 3);
constexpr std::uint32_t ALWAYS = 1u << (FIRST_DERIVED + 4);
constexpr std::size_t ALWAYS_PLACE = FIRST_DERIVED + 4;
constexpr std::size_t INPUTS = FIRST_DERIVED + 5;
static_assert(INPUTS <= 32);

constexpr std::uint32_t ORIGIN = member_bit("origin_id") | member_bit("origin_tag");
constexpr std::uint32_t TERMINAL = member_bit("realm") | member_bit("terminal_state");
// The members context_parts::read_identity and read_records read.
constexpr std::uint32_t IDENTITY = member_bit("realm") | member_bit("terminal_state") | ORIGIN |
                                   member_bit("talent_id") | member_bit("talent_tag") | member_bit("name") |
                                   member_bit("talent_root") | member_bit("prelude_relic_states") |
                                   member_bit("prelude_relic_triggered") | member_bit("past_lives_star_faction");
constexpr std::uint32_t RECORDS = member_bit("dao_counters") | member_bit("resolve_ledger") |
                                  member_bit("incense_ledger") | member_bit("chain_flags");

constexpr std::string_view DEMON_PATH_TAG = "魔道中人";

// What one condition term reads: inputs, and the tags it asks after.
void collect_inputs(const CondExpr& e, std::uint32_t& inputs, std::vector<std::string_view>& tags) {
  switch (e.op) {
    case CondOp::And:
    case CondOp::Or:
    case CondOp::Not:
    case CondOp::Compare:
    case CondOp::Sum:
    case CondOp::Number: break;
    case CondOp::HasTag: tags.emplace_back(e.text); break;
    case CondOp::AnyWords: tags.insert(tags.end(), e.words.begin(), e.words.end()); break;
    case CondOp::AnyList:
    case CondOp::CountList: tags.insert(tags.end(), e.list.begin(), e.list.end()); break;
    // Mid-run there is no ending.
    case CondOp::EndingIn:
    case CondOp::EndingInList:
    case CondOp::EndingNot:
    case CondOp::BaseEndingInList:
    case CondOp::EndingFlag: break;
    case CondOp::Origin: inputs |= ORIGIN; break;
    case CondOp::Root: inputs |= member_bit("talent_id"); break;
    case CondOp::TerminalEvidence: inputs |= TERMINAL; break;
    case CondOp::Signal: inputs |= SIGNALS; break;
    case CondOp::ChainFlag: inputs |= member_bit("chain_flags"); break;
    case CondOp::ListNotEmpty:
      if (e.text == "shentong_tags")
        inputs |= SHENTONG;
      else if (e.text == "chain_flags")
        inputs |= member_bit("chain_flags");
      else
        inputs |= TAG_SET;
      break;
    case CondOp::TextEquals:
      if (e.text == "past_lives_star_faction" || e.text == "origin_id" || e.text == "talent_id")
        inputs |= member_bit(e.text);
      else
        inputs |= ALWAYS;
      break;
    case CondOp::Predicate:
      if (e.predicate == &_has_sword_orange_blade || e.predicate == &_has_element_purple_skill)
        inputs |= member_bit("possessions");
      else if (e.predicate == &_is_terminal_evidence)
        inputs |= TERMINAL;
      else if (e.predicate == &_is_demonic_path)
        tags.push_back(DEMON_PATH_TAG);
      else
        inputs |= ALWAYS;
      break;
    case CondOp::Realm: inputs |= member_bit("realm"); break;
    case CondOp::InnerDemon: inputs |= member_bit("stats"); break;
    case CondOp::RunCounter: inputs |= member_bit("dao_counters"); break;
    case CondOp::ProfileCounter: inputs |= PROFILE_COUNTERS; break;
    case CondOp::Age: inputs |= member_bit("age"); break;
    case CondOp::IncenseLedger: inputs |= member_bit("incense_ledger"); break;
    case CondOp::ResolveLedger: inputs |= member_bit("resolve_ledger"); break;
    case CondOp::Named:
      if (e.text == "hard_limit_bonus")
        inputs |= member_bit("hard_limit_bonus");
      else if (e.text == "_count_registered_tags")
        inputs |= TAG_SET;
      else if (e.text == "max_possession_rank" || e.text == "max_skill_rank")
        inputs |= member_bit("possessions");
      else if (e.text == "fortune")
        inputs |= member_bit("stats");
      else
        inputs |= ALWAYS;
      break;
    // Terms that read the tuning, or the snapshot itself (the martial
    // strength), are judged every time.
    default: inputs |= ALWAYS; break;
  }
  for (const CondExpr& kid : e.kids) collect_inputs(kid, inputs, tags);
}

}  // namespace

bool DaoMarkMidRunJudge::may_hold_mid_run(const CondExpr& e) {
  switch (e.op) {
    // Mid-run there is no ending: these never hold.
    case CondOp::EndingIn:
    case CondOp::EndingInList:
    case CondOp::BaseEndingInList:
    case CondOp::EndingFlag: return false;
    case CondOp::And:
      return std::all_of(e.kids.begin(), e.kids.end(), [](const CondExpr& k) { return may_hold_mid_run(k); });
    case CondOp::Or:
      return std::any_of(e.kids.begin(), e.kids.end(), [](const CondExpr& k) { return may_hold_mid_run(k); });
    // Anything else (a negation included) may.
    default: return true;
  }
}

namespace {

// The mid-run rows by what they read.
struct InputIndex {
  std::array<std::vector<std::uint16_t>, INPUTS> rows_by_input;
  // Per row, the members (and profile counters) it needs compared.
  std::vector<std::uint32_t> compared;
  std::unordered_map<std::string_view, std::vector<std::uint16_t>, TextKeyHash, std::equal_to<>> rows_by_tag;
  // The same open-addressed (at most half full), for every tag that comes or goes.
  struct TagRows {
    std::uint64_t hash = 0;
    std::string_view tag;
    const std::vector<std::uint16_t>* rows = nullptr;  // null: an empty place
  };
  std::vector<TagRows> tag_rows;
  const std::vector<std::uint16_t>* rows_of_tag(std::string_view tag) const {
    const std::uint64_t hash = indexed_map_detail::key_index_hash(tag);
    const std::size_t mask = tag_rows.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const TagRows& at = tag_rows[i];
      if (!at.rows) return nullptr;
      if (at.hash == hash && indexed_map_detail::same_key(at.tag, tag)) return at.rows;
    }
  }
};

const InputIndex& input_index() {
  static const InputIndex index = [] {
    InputIndex out;
    const Catalogue& catalogue = DaoMarkEvaluator::catalogue();
    out.compared.assign(catalogue.rows.size(), 0);
    for (std::size_t i = 0; i < catalogue.rows.size(); ++i) {
      const CatalogueRow& row = catalogue.rows[i];
      if (row.end_run_only) continue;
      // A row that needs an ending lights only at the end: nothing mid-run
      // stales it, so it keeps the answer of its first look.
      if (!row.anchor && !(row.condition.expr && DaoMarkMidRunJudge::may_hold_mid_run(*row.condition.expr))) continue;
      std::uint32_t inputs = 0;
      std::vector<std::string_view> tags;
      if (row.anchor) inputs |= row.anchor_in_profile ? PROFILE_COUNTERS : member_bit("dao_counters");
      const MarkCondition& condition = row.condition;
      if (condition.expr) collect_inputs(*condition.expr, inputs, tags);
      if (condition.demon_excluded) tags.push_back(DEMON_PATH_TAG);
      if (condition.needed_origin) inputs |= ORIGIN;
      if (condition.gated) tags.insert(tags.end(), condition.needed_tags.begin(), condition.needed_tags.end());
      const auto place = static_cast<std::uint16_t>(i);
      std::uint32_t compared = inputs & (PROFILE_COUNTERS | ((1u << FIRST_DERIVED) - 1));
      if (!tags.empty() || (inputs & (SIGNALS | SHENTONG | TAG_SET))) compared |= member_bit("tags");
      if (inputs & SIGNALS) compared |= member_bit("dao_mark_signals");
      out.compared[i] = compared;
      for (std::size_t b = 0; b < INPUTS; ++b)
        if (inputs & (1u << b)) out.rows_by_input[b].push_back(place);
      for (const std::string_view tag : tags) {
        std::vector<std::uint16_t>& rows = out.rows_by_tag[tag];
        if (rows.empty() || rows.back() != place) rows.push_back(place);
      }
    }
    std::size_t size = 16;
    while (size < 2 * out.rows_by_tag.size()) size *= 2;
    out.tag_rows.assign(size, {});
    for (const auto& [tag, rows] : out.rows_by_tag) {
      const std::uint64_t hash = indexed_map_detail::key_index_hash(tag);
      std::size_t i = hash & (size - 1);
      while (out.tag_rows[i].rows) i = (i + 1) & (size - 1);
      out.tag_rows[i] = {hash, tag, &rows};
    }
    return out;
  }();
  return index;
}

// What a member the snapshot lacks reads as.
const Json NO_MEMBER;

// Names hashed once at start, as a record's index hashes them.
template <std::size_t N>
std::array<std::uint64_t, N> hashes_of(const std::array<std::string_view, N>& names) {
  std::array<std::uint64_t, N> out{};
  for (std::size_t k = 0; k < N; ++k) out[k] = indexed_map_detail::key_index_hash(names[k]);
  return out;
}
const auto MEMBER_HASHES = hashes_of(DaoMarkMidRunJudge::MEMBERS);
const auto STAT_HASHES = hashes_of(DaoMarkMidRunJudge::STATS_READ);

// The member `key` of a record, tried first at `at`, its last place, which
// it updates; a key the record lacks is asked of its index.
[[gnu::always_inline]] inline const Json* find_placed(const Json& record, std::string_view key, std::uint64_t hash,
                                                      std::size_t& at) {
  const Json::object_t* members = record.get_ptr<const Json::object_t*>();
  if (!members) return nullptr;
  if (at < members->size()) {
    const auto& entry = members->begin()[static_cast<std::ptrdiff_t>(at)];
    if (indexed_map_detail::same_key(entry.first, key)) return &entry.second;
  }
  const Json* found = json::hashed::find(record, key, hash);
  if (found)
    at = static_cast<std::size_t>(reinterpret_cast<const char*>(found) -
                                  reinterpret_cast<const char*>(&members->begin()->second)) /
         sizeof(Json::object_t::value_type);
  return found;
}

// Whether two values are the same: texts and whole numbers in place, with
// no call; anything else as records compare.
[[gnu::always_inline]] inline bool same_value(const Json& a, const Json& b) {
  using nlohmann::detail::value_t;
  const value_t type = a.type();
  if (type == b.type()) {
    switch (type) {
      case value_t::string:
        return indexed_map_detail::same_key(a.get_ref<const std::string&>(), b.get_ref<const std::string&>());
      case value_t::number_integer:
        return a.get_ref<const Json::number_integer_t&>() == b.get_ref<const Json::number_integer_t&>();
      case value_t::boolean: return a.get_ref<const bool&>() == b.get_ref<const bool&>();
      case value_t::null: return true;
      default: break;
    }
  }
  return a == b;
}

// The first place where two lists differ (the shorter one's length when
// one begins the other), or npos when they are the same.
std::size_t first_difference(const Json::array_t& a, const Json::array_t& b) {
  const std::size_t shorter = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < shorter; ++i)
    if (!same_value(a[i], b[i])) return i;
  return a.size() == b.size() ? std::string::npos : shorter;
}

// Whether a member is as it was: lists (the tags, the chain flags) member by
// member, records key by key in order (a record of the same keys in another
// order is taken as moved, which only judges its rows again).
bool same_member(const Json& held, const Json& now) {
  if (held.is_array() && now.is_array())
    return first_difference(held.get_ref<const Json::array_t&>(), now.get_ref<const Json::array_t&>()) ==
           std::string::npos;
  if (held.is_object() && now.is_object()) {
    const Json::object_t& a = held.get_ref<const Json::object_t&>();
    const Json::object_t& b = now.get_ref<const Json::object_t&>();
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
      if (!indexed_map_detail::same_key(i->first, j->first) || !same_member(i->second, j->second)) return false;
    return true;
  }
  return same_value(held, now);
}

bool passed(std::span<const unsigned char> passed_over, std::size_t row) {
  return row < passed_over.size() && passed_over[row];
}

}  // namespace

DaoMarkMidRunJudge::DaoMarkMidRunJudge() {
  for (const std::string_view name : MEMBERS) _members[std::string(name)] = nullptr;
  for (std::size_t k = 0; k < MEMBERS.size(); ++k) _member[k] = &_members[std::string(MEMBERS[k])];
  _context = _build_context(_members, json::empty_object());
  _context.profile_counters = &_profile_counters;
  // Nothing is judged yet: every mid-run row waits.
  const Catalogue& catalogue = DaoMarkEvaluator::catalogue();
  _lit.assign(catalogue.rows.size(), 0);
  _open.assign(catalogue.rows.size(), UNKNOWN_OPEN);
  _stale.assign(catalogue.rows.size(), 0);
  _evidence.resize(catalogue.rows.size());
  for (std::size_t i = 0; i < catalogue.rows.size(); ++i)
    if (!catalogue.rows[i].end_run_only) _mark_stale(static_cast<std::uint16_t>(i));
}

bool DaoMarkMidRunJudge::_row_open(std::uint16_t place, const MarkCondition& condition) {
  if (!condition.gated) return true;
  if (_open[place] == UNKNOWN_OPEN) {
    _open[place] = std::any_of(condition.needed_tags.begin(), condition.needed_tags.end(),
                               [this](std::string_view tag) { return _context.has_tag(tag); });
  }
  return _open[place] != 0;
}

void DaoMarkMidRunJudge::_mark_stale(std::uint16_t row) {
  if (_stale[row]) return;
  _stale[row] = 1;
  _stale_rows.push_back(row);
}

const Json* DaoMarkMidRunJudge::_find_member(const Json& snapshot, std::size_t place) {
  return find_placed(snapshot, MEMBERS[place], MEMBER_HASHES[place], _member_at[place]);
}

DaoMarkMidRunJudge::ListPlace DaoMarkMidRunJudge::place_of(const Json* list) {
  const Json::array_t* items = list ? list->get_ptr<const Json::array_t*>() : nullptr;
  return ListPlace{list, items ? static_cast<const void*>(items->data()) : nullptr, items ? items->size() : 0};
}

bool DaoMarkMidRunJudge::_take_member(std::size_t place, const Json* now, Json& before) {
  if (place == STATS_PLACE) return _take_stats(now);
  Json& held = *_member[place];
  const Json& value = now ? *now : NO_MEMBER;
  if (same_member(held, value)) return false;
  before = std::move(held);
  held = value;
  return true;
}

bool DaoMarkMidRunJudge::_take_stats(const Json* now) {
  // Stats that are no record read as none.
  const Json* stats = now && now->is_object() ? now : nullptr;
  bool moved = false;
  for (std::size_t i = 0; i < STATS_READ.size(); ++i) {
    HeldStat& held = _stats[i];
    const Json* value = stats ? find_placed(*stats, STATS_READ[i], STAT_HASHES[i], held.at) : nullptr;
    if (value ? held.present && same_value(held.value, *value) : !held.present) continue;
    moved = true;
    held.present = value != nullptr;
    held.value = value ? *value : Json();
  }
  return moved;
}

bool DaoMarkMidRunJudge::_edit_tags(const Json& now, std::size_t head, std::vector<std::string>& changed,
                                    bool& shentong_moved) {
  Json& held = *_member[TAGS_PLACE];
  if (!_tags_texts_only || !held.is_array() || !now.is_array()) return false;
  const auto text = [](const Json& t) -> std::string_view { return t.get_ref<const std::string&>(); };
  Json::array_t& list = held.get_ref<Json::array_t&>();
  const Json::array_t& to = now.get_ref<const Json::array_t&>();
  // The members before `head` and after the change stand as they are (the
  // held list is all texts, so those of `to` that match are texts too).
  const std::size_t shorter = std::min(list.size(), to.size());
  std::size_t tail = 0;
  while (tail < shorter - head) {
    const Json& t = to[to.size() - 1 - tail];
    if (!t.is_string() || !indexed_map_detail::same_key(text(list[list.size() - 1 - tail]), text(t))) break;
    ++tail;
  }
  const std::size_t gone = list.size() - head - tail;
  const std::size_t come = to.size() - head - tail;
  if (gone > MAX_TAG_EDIT || come > MAX_TAG_EDIT) return false;
  for (std::size_t j = 0; j < come; ++j)
    if (!to[head + j].is_string()) return false;

  std::array<bool, MAX_TAG_EDIT> held_before{};
  for (std::size_t j = 0; j < come; ++j) held_before[j] = _context.has_tag(text(to[head + j]));
  // The context's list views the held members but the empty ones, in order:
  // only the views of the edit change (a member keeps its text where it is
  // when the list around it moves).
  std::size_t view_at = 0;
  for (std::size_t i = 0; i < head; ++i) view_at += !text(list[i]).empty();
  std::size_t views_gone = 0;
  // The texts that go leave the set before their members do (a member that
  // stays with the same text is viewed again below).
  bool shentong_touched = false;
  _tags_leaving.clear();
  for (std::size_t i = head; i < head + gone; ++i) {
    const std::string_view t = text(list[i]);
    if (t.empty()) continue;
    ++views_gone;
    _context.tag_set.erase(t);
    _tags_leaving.emplace_back(t);
    shentong_touched = shentong_touched || DaoMarkDefinitions::is_shentong_tag_name(t);
  }
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(head), list.begin() + static_cast<std::ptrdiff_t>(head + gone));
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(head), to.begin() + static_cast<std::ptrdiff_t>(head),
              to.begin() + static_cast<std::ptrdiff_t>(head + come));
  std::array<std::string_view, MAX_TAG_EDIT> views_come;
  std::size_t views_came = 0;
  for (std::size_t j = 0; j < come; ++j) {
    const std::string_view t = text(list[head + j]);
    if (t.empty()) continue;
    views_come[views_came++] = t;
    _context.tag_set.insert(t);
    if (!held_before[j]) changed.emplace_back(t);
    shentong_touched = shentong_touched || DaoMarkDefinitions::is_shentong_tag_name(t);
  }
  for (const std::string& t : _tags_leaving) {
    if (_context.has_tag(t)) continue;
    const auto stays =
        std::find_if(list.begin(), list.end(), [&](const Json& m) { return indexed_map_detail::same_key(text(m), t); });
    if (stays != list.end()) _context.tag_set.insert(text(*stays));
    else changed.push_back(t);
  }
  std::vector<std::string_view>& views = _context.tags;
  const auto at = views.begin() + static_cast<std::ptrdiff_t>(view_at);
  const std::size_t kept = std::min(views_gone, views_came);
  std::copy(views_come.begin(), views_come.begin() + static_cast<std::ptrdiff_t>(kept), at);
  if (views_gone > kept)
    views.erase(at + static_cast<std::ptrdiff_t>(kept), at + static_cast<std::ptrdiff_t>(views_gone));
  else
    views.insert(at + static_cast<std::ptrdiff_t>(kept), views_come.begin() + static_cast<std::ptrdiff_t>(kept),
                 views_come.begin() + static_cast<std::ptrdiff_t>(views_came));
  shentong_moved = false;
  if (shentong_touched) {
    const auto before = std::move(_context.shentong_tags);
    context_parts::read_shentong_tags(_context);
    shentong_moved = before != _context.shentong_tags;
  }
  return true;
}

void DaoMarkMidRunJudge::judge(const Json& character, const Json& profile_counters,
                               std::span<const unsigned char> passed_over) {
  const Catalogue& catalogue = DaoMarkEvaluator::catalogue();
  const InputIndex& index = input_index();
  const Json& snapshot = character.is_object() ? character : json::empty_object();

  // Rows passed over wait, stale, for other flags; only the members a row
  // not passed over reads are compared (one left alone is compared again
  // before a row that reads it is judged).
  if (!_watched_known || _parked_under.size() != passed_over.size() ||
      !std::equal(passed_over.begin(), passed_over.end(), _parked_under.begin())) {
    _parked_under.assign(passed_over.begin(), passed_over.end());
    _stale_rows.insert(_stale_rows.end(), _parked_rows.begin(), _parked_rows.end());
    _parked_rows.clear();
    _watched = 0;
    for (std::size_t i = 0; i < catalogue.rows.size(); ++i)
      if (!catalogue.rows[i].end_run_only && !passed(passed_over, i)) _watched |= index.compared[i];
    _watched_known = true;
    _shown_known = false;
  }

  // The members that moved are copied; the tags as last judged are kept
  // aside until the tag set is compared.
  std::uint32_t moved = 0;
  Json tags_before, before;
  bool tags_edited = false, shentong_moved = false;
  _tags_changed.clear();
  if (!records_as_before) _records_current = 0;
  // Only the watched members are visited, in order.
  for (std::uint32_t visit = _watched & ((1u << MEMBERS.size()) - 1) & ~_records_current; visit;
       visit &= visit - 1) {
    const auto k = static_cast<std::size_t>(std::countr_zero(visit));
    if (k == TAGS_PLACE) {
      // The life knows when its tags are those last compared: the list is
      // long and moves on fewer than half the cards.
      if (tags_as_before && _tags_current) continue;
      const Json* now = _find_member(snapshot, k);
      const Json& tags = now ? *now : NO_MEMBER;
      // Lists are compared once: the edit starts where they first differ.
      const Json& held = *_member[k];
      std::size_t head = std::string::npos;
      if (held.is_array() && tags.is_array()) {
        head = first_difference(held.get_ref<const Json::array_t&>(), tags.get_ref<const Json::array_t&>());
        if (head == std::string::npos) continue;
      } else if (same_member(held, tags)) {
        continue;
      }
      moved |= 1u << k;
      tags_edited = head != std::string::npos && _edit_tags(tags, head, _tags_changed, shentong_moved);
      if (!tags_edited) {
        tags_before = std::move(*_member[k]);
        *_member[k] = tags;
        _tags_texts_only = tags.is_array() &&
                           std::all_of(tags.begin(), tags.end(), [](const Json& t) { return t.is_string(); });
      }
      continue;
    }
    const Json* now = _find_member(snapshot, k);
    if (k == POSSESSIONS_PLACE) {
      // The life knows when its possessions are those last compared: the
      // list is of records, and few cards write it.
      const ListPlace place = place_of(now);
      if (possessions_as_before && _possessions_current && place == _possessions_place) continue;
      _possessions_place = place;
    }
    // The life knows when those it marks are those last compared (they are
    // not visited): they seldom move.
    if (_take_member(k, now, before)) moved |= 1u << k;
    _records_current |= (1u << k) & RECORD_MEMBERS;
  }
  _tags_current = (_watched & TAGS_BIT) != 0;
  _possessions_current = (_watched & POSSESSIONS_BIT) != 0;
  const Json& counters = profile_counters.is_object() ? profile_counters : json::empty_object();
  if (_watched & PROFILE_COUNTERS) {
    // The caller knows when the counters are the ones last compared: the
    // profile's counters are long and seldom move.
    if (!(counters_as_before && _counters_current) && !(_profile_counters == counters)) {
      _profile_counters = counters;
      moved |= PROFILE_COUNTERS;
    }
    _counters_current = true;
  } else {
    _counters_current = false;
  }

  // Every tag that came or went passes here: the rows that ask after it are
  // judged again, and whether they are open is worked out again.
  const auto stale_rows_of = [&](std::string_view tag) {
    moved |= TAG_SET;
    if (const std::vector<std::uint16_t>* rows = index.rows_of_tag(tag))
      for (const std::uint16_t row : *rows) {
        _open[row] = UNKNOWN_OPEN;
        _mark_stale(row);
      }
  };
  if (tags_edited) {
    for (const std::string& tag : _tags_changed) stale_rows_of(tag);
    if (shentong_moved) moved |= SHENTONG;
  } else if (moved & TAGS_BIT) {
    // The old set views the tags kept aside (or its own loose texts).
    const auto set_before = std::move(_context.tag_set);
    const auto loose_before = std::move(_context.loose_tags);
    const auto shentong_before = std::move(_context.shentong_tags);
    context_parts::read_tags(_context, _members);
    for (const std::string_view tag : _context.tag_set)
      if (!set_before.contains(tag)) stale_rows_of(tag);
    for (const std::string_view tag : set_before)
      if (!_context.tag_set.contains(tag)) stale_rows_of(tag);
    if (shentong_before != _context.shentong_tags) moved |= SHENTONG;
  }
  // The signals read the recorded ones and the tags that count towards one.
  const bool signal_tags_moved =
      (moved & TAGS_BIT) &&
      (!tags_edited || std::any_of(_tags_changed.begin(), _tags_changed.end(),
                                   [](const std::string& tag) { return context_parts::counts_toward_signals(tag); }));
  if ((moved & SIGNALS_MEMBER_BIT) || signal_tags_moved) {
    const auto signals_before = std::move(_context.signals);
    context_parts::read_signals(_context, _members);
    if (signals_before != _context.signals) moved |= SIGNALS;
  }
  if (moved & IDENTITY) context_parts::read_identity(_context, _members);
  if (moved & STATS_BIT)
    context_parts::read_stat_values(_context,
                                    _stats[INNER_DEMON_READ].present ? &_stats[INNER_DEMON_READ].value : nullptr,
                                    _stats[FORTUNE_READ].present ? &_stats[FORTUNE_READ].value : nullptr);
  if (moved & POSSESSIONS_BIT) context_parts::read_possessions(_context, _members);
  if (moved & RECORDS) context_parts::read_records(_context, _members);
  _context.profile_counters = &_profile_counters;
  // What no member holds is read from the snapshot itself.
  _context.character = &snapshot;

  // A row closed to this life (none of its tags held, another origin) is
  // not lit whatever else moved: one that was not lit keeps its answer, and
  // what opens it (a tag, the origin) marks it (the tags' rows were marked above).
  const auto mark_unless_closed = [&](std::uint16_t place) {
    if (_stale[place]) return;
    const CatalogueRow& row = catalogue.rows[place];
    // The origin is asked by its recogniser's place, found when the catalogue was read.
    const MarkCondition& condition = row.condition;
    const auto other_origin = [&] {
      if (!condition.needed_origin) return false;
      return condition.origin_slot != NO_ORIGIN_SLOT ? !_origin_answer_at(condition.origin_slot, _context)
                                                     : !condition.needed_origin(_context);
    };
    const bool closed = !row.anchor && (other_origin() || !_row_open(place, condition));
    if (_lit[place] || !closed) _mark_stale(place);
  };
  for (std::uint32_t bits = moved; bits; bits &= bits - 1)
    for (const std::uint16_t row : index.rows_by_input[static_cast<std::size_t>(std::countr_zero(bits))])
      mark_unless_closed(row);
  for (const std::uint16_t place : index.rows_by_input[ALWAYS_PLACE]) mark_unless_closed(place);

  bool lit_moved = false;
  _judged = 0;
  std::string evidence;
  for (const std::uint16_t place : _stale_rows) {
    if (passed(passed_over, place)) {
      _parked_rows.push_back(place);
      continue;
    }
    _stale[place] = 0;
    ++_judged;
    const CatalogueRow& row = catalogue.rows[place];
    const bool lit = judge_row(row, _row_open(place, row.condition), _context, evidence);
    if (lit != (_lit[place] != 0)) {
      _lit[place] = lit;
      lit_moved = true;
    }
    if (lit) _evidence[place] = std::move(evidence);
  }
  _stale_rows.clear();
  if (lit_moved || !_shown_known) {
    // Most lit rows are marks the profile holds, passed over card after card:
    // the rows answered are listed again only when either side moves.
    _shown_rows.clear();
    _shown_ids.clear();
    for (std::size_t i = 0; i < _lit.size(); ++i)
      if (_lit[i] && !passed(passed_over, i)) {
        _shown_rows.push_back(static_cast<std::uint16_t>(i));
        _shown_ids.push_back(catalogue.rows[i].id);
      }
    _shown_known = true;
  }
}

Json DaoMarkMidRunJudge::answer() const {
  const Catalogue& catalogue = DaoMarkEvaluator::catalogue();
  Json out = Json::array();
  for (const std::uint16_t place : _shown_rows)
    out.push_back(earned_mark_of(*catalogue.rows[place].row, _evidence[place]));
  return out;
}

}  // namespace xianlu
