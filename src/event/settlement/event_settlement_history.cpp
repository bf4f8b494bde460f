// EventSettlement: the card's own history entry of a beat (a milestone entry,
// or a regular one for ordinary choice cards), the assist marker, and the
// condensing of headlines and narratives.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "core/lookup.h"
#include "core/text.h"
#include "event/event_state.h"
#include "event/scheduler/event_scheduler.h"
#include "event/settlement/event_settlement.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

constexpr char32_t IDEOGRAPHIC_SPACE = U'\u3000';
// The tag entering the Dao leaves; the biography finds the Dao by its chip.
constexpr std::string_view DAO_FOUND_TAG = "仙缘入道";

bool is_sentence_end(char32_t c) { return c == U'。' || c == U'！' || c == U'？'; }

std::int64_t first_sentence_end_u32(std::u32string_view t, std::size_t start) {
  for (std::size_t i = start; i < t.size(); ++i)
    if (is_sentence_end(t[i])) return static_cast<std::int64_t>(i) + 1;
  return -1;
}

bool quotes_balanced_u32(std::u32string_view t) {
  // One walk: each pair's opens minus closes, and the two ASCII quotes' parity.
  std::int64_t curly = 0, corner = 0, white_corner = 0, ascii_double = 0, ascii_single = 0;
  for (char32_t c : t) {
    switch (c) {
      case U'“': ++curly; break;
      case U'”': --curly; break;
      case U'「': ++corner; break;
      case U'」': --corner; break;
      case U'『': ++white_corner; break;
      case U'』': --white_corner; break;
      case U'"': ++ascii_double; break;
      case U'\'': ++ascii_single; break;
      default: break;
    }
  }
  return curly == 0 && corner == 0 && white_corner == 0 && ascii_double % 2 == 0 && ascii_single % 2 == 0;
}

// The condensing below reads valid UTF-8 (every text it gets has been through
// text::trim) byte by byte: each mark it looks for is one three-byte sequence,
// and in valid UTF-8 such a sequence only ever starts at a character.
constexpr std::string_view IDEOGRAPHIC_SPACE_U8 = "\u3000";
constexpr std::array<std::string_view, 3> SENTENCE_ENDS_U8 = {"。", "！", "？"};
constexpr std::array<std::string_view, 3> CLAUSE_MARKS_U8 = {"，", "、", "；"};
constexpr std::size_t MARK_BYTES = 3;

// Every mark above starts with one of these two bytes, which most Chinese
// characters do not.
constexpr bool mark_lead(char c) { return c == '\xE3' || c == '\xEF'; }
static_assert(mark_lead(SENTENCE_ENDS_U8[0][0]) && mark_lead(SENTENCE_ENDS_U8[1][0]) &&
              mark_lead(SENTENCE_ENDS_U8[2][0]) && mark_lead(CLAUSE_MARKS_U8[0][0]) &&
              mark_lead(CLAUSE_MARKS_U8[1][0]) && mark_lead(CLAUSE_MARKS_U8[2][0]));

template <std::size_t N>
bool mark_at(std::string_view t, std::size_t pos, const std::array<std::string_view, N>& marks) {
  if (pos + MARK_BYTES > t.size() || !mark_lead(t[pos])) return false;
  for (std::string_view m : marks)
    if (m[0] == t[pos] && m[1] == t[pos + 1] && m[2] == t[pos + 2]) return true;
  return false;
}

// Byte offset of the `index`-th character, or the size when the text is shorter.
std::size_t char_offset(std::string_view t, std::size_t index) {
  for (std::size_t pos = 0; pos < t.size(); ++pos) {
    if ((static_cast<unsigned char>(t[pos]) & 0xC0) == 0x80) continue;
    if (index-- == 0) return pos;
  }
  return t.size();
}

std::size_t char_count(std::string_view t) {
  // Eight bytes a step: the continuation bytes (10xxxxxx) are counted and the
  // rest are characters.
  std::size_t continuations = 0;
  std::size_t pos = 0;
  for (; pos + 8 <= t.size(); pos += 8) {
    std::uint64_t w;
    std::memcpy(&w, t.data() + pos, 8);
    continuations += static_cast<std::size_t>(std::popcount(w & ~(w << 1) & 0x8080808080808080ull));
  }
  for (; pos < t.size(); ++pos)
    if ((static_cast<unsigned char>(t[pos]) & 0xC0) == 0x80) ++continuations;
  return t.size() - continuations;
}

// Start of the last mark beginning before byte `limit`, or npos.
template <std::size_t N>
std::size_t last_mark_before(std::string_view t, std::size_t limit, const std::array<std::string_view, N>& marks) {
  // The lead byte is tested here, so most bytes cost no call.
  for (std::size_t pos = std::min(limit, t.size()); pos-- > 0;)
    if (mark_lead(t[pos]) && mark_at(t, pos, marks)) return pos;
  return std::string_view::npos;
}

// Start of the first mark at or after byte `from`, or npos.
template <std::size_t N>
std::size_t first_mark_from(std::string_view t, std::size_t from, const std::array<std::string_view, N>& marks) {
  for (std::size_t pos = from; pos + MARK_BYTES <= t.size(); ++pos)
    if (mark_lead(t[pos]) && mark_at(t, pos, marks)) return pos;
  return std::string_view::npos;
}

// Each quote pair's opens minus closes, and the two ASCII quotes' counts,
// taken byte by byte.
struct QuoteCount {
  std::int64_t curly = 0, corner = 0, white_corner = 0, ascii_double = 0, ascii_single = 0;

  void add(std::string_view t, std::size_t pos) {
    // The curly quotes are E2 80 9C/9D, the corner brackets E3 80 8C to 8F.
    const char c = t[pos];
    if (c == '"') {
      ++ascii_double;
    } else if (c == '\'') {
      ++ascii_single;
    } else if ((c == '\xE2' || c == '\xE3') && pos + MARK_BYTES <= t.size() && t[pos + 1] == '\x80') {
      const char last = t[pos + 2];
      if (c == '\xE2') {
        if (last == '\x9C') ++curly;
        else if (last == '\x9D') --curly;
      } else if (last == '\x8C') {
        ++corner;
      } else if (last == '\x8D') {
        --corner;
      } else if (last == '\x8E') {
        ++white_corner;
      } else if (last == '\x8F') {
        --white_corner;
      }
    }
  }
  bool balanced() const {
    return curly == 0 && corner == 0 && white_corner == 0 && ascii_double % 2 == 0 && ascii_single % 2 == 0;
  }
};

// Length of the well-formed UTF-8 sequence at byte `i` by the standard's table
// (no overlong forms, surrogates or code points past U+10FFFF), 0 when the
// bytes there form none. Asked once a character: kept inline in its walks.
[[gnu::always_inline]] inline std::size_t sequence_length(std::string_view t, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(t[k]); };
  const auto cont = [&](std::size_t k) { return k < t.size() && (byte(k) & 0xC0) == 0x80; };
  const unsigned char c = byte(i);
  if (c < 0x80) return 1;
  // Most characters here: three bytes led by E1..EC or EE..EF, whose two
  // continuation bytes may be any.
  if (i + 2 < t.size() && static_cast<unsigned char>(c - 0xE1) <= 0x0E && c != 0xED && (byte(i + 1) & 0xC0) == 0x80 &&
      (byte(i + 2) & 0xC0) == 0x80)
    return 3;
  if (c >= 0xC2 && c <= 0xDF) return cont(i + 1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    if (!cont(i + 1) || !cont(i + 2)) return 0;
    if ((c == 0xE0 && byte(i + 1) < 0xA0) || (c == 0xED && byte(i + 1) > 0x9F)) return 0;
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (!cont(i + 1) || !cont(i + 2) || !cont(i + 3)) return 0;
    if ((c == 0xF0 && byte(i + 1) < 0x90) || (c == 0xF4 && byte(i + 1) > 0x8F)) return 0;
    return 4;
  }
  return 0;
}

// Whether the three bytes at `p` are a well-formed character other than the
// two spaces among them (U+3000 is E3 80 80, U+FEFF is EF BB BF).
[[gnu::always_inline]] inline bool unspaced_three(const unsigned char* p) {
  if ((p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80 || p[0] < 0xE0 || p[0] > 0xEF) return false;
  if (p[0] == 0xE0) return p[1] >= 0xA0;
  if (p[0] == 0xED) return p[1] <= 0x9F;
  if (p[0] == 0xE3) return p[1] != 0x80 || p[2] != 0x80;
  if (p[0] == 0xEF) return p[1] != 0xBB || p[2] != 0xBF;
  return true;
}

// Whether text::trim leaves one character alone. Visible ASCII and every
// well-formed three-byte character but the two spaces among them are
// answered at once; anything else is asked of text::trim.
bool char_unspaced(std::string_view c) {
  const auto* p = reinterpret_cast<const unsigned char*>(c.data());
  if (c.size() == 1 && p[0] > 0x20 && p[0] < 0x7F) return true;
  if (c.size() == 3 && unspaced_three(p)) return true;
  return text::trim(c).size() == c.size();
}

// Whether text::trim leaves the first and the last character of a non-empty
// text alone: a well-formed text whose ends are no space is its own trim.
bool ends_unspaced(std::string_view t) {
  const auto* p = reinterpret_cast<const unsigned char*>(t.data());
  const std::size_t n = t.size();
  const auto cont = [&](std::size_t i) { return (p[i] & 0xC0) == 0x80; };
  // Most texts open and close with a three-byte character: read in place.
  if (n >= 3 && cont(1) && cont(2) && (n == 3 || !cont(3)) && cont(n - 1) && cont(n - 2) && !cont(n - 3) &&
      unspaced_three(p) && unspaced_three(p + n - 3))
    return true;
  std::size_t last = n - 1;
  while (last > 0 && cont(last)) --last;
  std::size_t first_end = 1;
  while (first_end < n && cont(first_end)) ++first_end;
  return char_unspaced(t.substr(0, first_end)) && char_unspaced(t.substr(last));
}

// The lead byte of a common ideograph (E4..E9): most characters of a text.
constexpr bool ideograph_lead(char c) { return static_cast<unsigned char>(static_cast<unsigned char>(c) - 0xE4) <= 0x05; }

// text::trim, without its own walk of a long text whose two ends are no space:
// such a well-formed text is answered as a view of `t`; a trimmed text is kept
// in `store`.
std::string_view trim_long(std::string_view t, std::string& store) {
  if (t.empty() || !text::is_valid_utf8(t)) return store = text::trim(t);
  // Most titles and labels open and close with an ideograph (led by E4..E9),
  // never a space; in a well-formed text such a lead three bytes from the end
  // starts the last character.
  if (t.size() >= 3 && ideograph_lead(t.front()) && ideograph_lead(t[t.size() - 3])) return t;
  if (ends_unspaced(t)) return t;
  return store = text::trim(t);
}

// The first sentence whose quotes close, looking at most four ends ahead; the
// whole text when none is found. One walk: the quotes are counted as the ends
// are met (an end's own bytes hold no quote).
std::string_view first_closed_sentence(std::string_view t) {
  QuoteCount quotes;
  int tries = 0;
  for (std::size_t pos = 0; pos < t.size(); ++pos) {
    // Only the two ASCII quotes and the lead bytes from E2 on begin a quote or an end.
    const auto lead = static_cast<unsigned char>(t[pos]);
    if (lead < 0xE2 && lead != '"' && lead != '\'') continue;
    quotes.add(t, pos);
    if (!mark_lead(t[pos]) || !mark_at(t, pos, SENTENCE_ENDS_U8)) continue;
    const std::size_t end = pos + MARK_BYTES;
    if (end >= t.size()) break;
    if (quotes.balanced()) return t.substr(0, end);
    if (++tries == 4) break;
    pos = end - 1;
  }
  return t;
}

// first_closed_sentence read a character at a time, with the characters of the
// sentence, or nullopt when the sentence is not well-formed. In well-formed
// text every quote and every end begins a character, so this walk finds the
// sentence the byte walk finds.
struct ClosedSentence {
  std::string_view text;
  std::size_t chars = 0;
};
std::optional<ClosedSentence> well_formed_closed_sentence(std::string_view t) {
  QuoteCount quotes;
  int tries = 0;
  bool seeking = true;
  std::size_t chars = 0;
  for (std::size_t pos = 0; pos < t.size();) {
    // Two such ideographs read as one word where eight bytes remain: both
    // leads in E4..E9, the four bytes after them continuation bytes.
    if constexpr (std::endian::native == std::endian::little) {
      if (pos + 8 <= t.size()) {
        std::uint64_t w;
        std::memcpy(&w, t.data() + pos, 8);
        if ((w & 0x0000C0C000C0C000ull) == 0x0000808000808000ull &&
            ideograph_lead(static_cast<char>(w)) && ideograph_lead(static_cast<char>(w >> 24))) {
          chars += 2;
          pos += 6;
          continue;
        }
      }
    }
    const auto lead = static_cast<unsigned char>(t[pos]);
    // Most characters are ideographs led by E4..E9: always well-formed with
    // their two continuation bytes, and never a quote or an end.
    if (ideograph_lead(static_cast<char>(lead)) && pos + 2 < t.size() &&
        (static_cast<unsigned char>(t[pos + 1]) & 0xC0) == 0x80 &&
        (static_cast<unsigned char>(t[pos + 2]) & 0xC0) == 0x80) {
      ++chars;
      pos += 3;
      continue;
    }
    const std::size_t n = sequence_length(t, pos);
    if (n == 0) return std::nullopt;
    ++chars;
    if (seeking && (lead >= 0xE2 || lead == '"' || lead == '\'')) {
      quotes.add(t, pos);
      if (mark_lead(t[pos]) && mark_at(t, pos, SENTENCE_ENDS_U8)) {
        const std::size_t end = pos + MARK_BYTES;
        // The last end, or the fourth that leaves a quote open, keeps the whole text.
        if (end >= t.size() || (!quotes.balanced() && ++tries == 4)) seeking = false;
        else if (quotes.balanced()) return ClosedSentence{t.substr(0, end), chars};
      }
    }
    pos += n;
  }
  return ClosedSentence{t, chars};
}

// The narratives condensed so far, each kept with its whole text and limit in
// a slot the text's hash picks: a text met again finds its answer there unless
// a later one took the slot, and a kept answer is the one the walk gives. A
// slot is written over in place, so its storage is reused.
class KeptNarratives {
 public:
  const std::string* find(std::string_view text, std::int64_t limit) const {
    const Slot& slot = _slots[slot_of(text)];
    return slot.used && slot.limit == limit && std::string_view(slot.text) == text ? &slot.condensed : nullptr;
  }
  void keep(std::string_view text, std::int64_t limit, const std::string& condensed) {
    Slot& slot = _slots[slot_of(text)];
    slot.used = true;
    slot.limit = limit;
    slot.text.assign(text);
    slot.condensed.assign(condensed);
  }

 private:
  static constexpr std::size_t SLOTS = 4096;
  struct Slot {
    bool used = false;
    std::int64_t limit = 0;
    std::string text;
    std::string condensed;
  };
  // The length and three words spread over the text.
  static std::size_t slot_of(std::string_view t) {
    constexpr std::uint64_t MIX = 0x9E3779B97F4A7C15ull;
    std::uint64_t h = (t.size() + 1) * MIX;
    const auto word = [&](std::size_t at) {
      std::uint64_t w;
      std::memcpy(&w, t.data() + at, 8);
      h = (h ^ w) * MIX;
    };
    if (t.size() >= 8) {
      word(0);
      word(t.size() / 2 - 4);
      word(t.size() - 8);
    } else {
      for (char c : t) h = (h ^ static_cast<unsigned char>(c)) * MIX;
    }
    return static_cast<std::size_t>(h >> 40) & (SLOTS - 1);
  }
  std::vector<Slot> _slots = std::vector<Slot>(SLOTS);
};

// text::trim through trim_long: one copy, of the text kept.
std::string trim_copy(std::string_view t) {
  std::string store;
  const std::string_view kept = trim_long(t, store);
  return kept.data() == store.data() ? std::move(store) : std::string(kept);
}

// The trimmed text up to its first line break, without a leading U+3000.
std::string first_line(std::string_view raw) {
  std::string store;
  std::string_view line = trim_long(raw, store);
  line = line.substr(0, line.find('\n'));
  if (text::starts_with(line, IDEOGRAPHIC_SPACE_U8)) line.remove_prefix(IDEOGRAPHIC_SPACE_U8.size());
  return text::trim(line);
}

std::string without_leading_ideographic_space(std::string_view raw) {
  // A broken byte reads as the replacement character, as the decoding did.
  if (!text::is_valid_utf8(raw)) {
    std::u32string u = text::to_u32(raw);
    if (!u.empty() && u.front() == IDEOGRAPHIC_SPACE) u.erase(0, 1);
    return text::trim(text::from_u32(u));
  }
  if (text::starts_with(raw, IDEOGRAPHIC_SPACE_U8)) raw.remove_prefix(IDEOGRAPHIC_SPACE_U8.size());
  return text::trim(raw);
}

// The option at `index` of a card's choices (its found member, null when absent).
const Json& picked_of(const Json* choices, std::int64_t index) {
  const Json& options = json::array_or_empty(choices);
  if (index < 0 || index >= static_cast<std::int64_t>(options.size())) return json::empty_object();
  const Json& option = options[static_cast<std::size_t>(index)];
  return option.is_object() ? option : json::empty_object();
}

const Json& picked_option(const Json& card, std::int64_t index) { return picked_of(json::find(card, "choices"), index); }

// The shortest and the longest assist lane.
constexpr std::pair<std::size_t, std::size_t> ASSIST_LANE_SIZES = [] {
  std::pair<std::size_t, std::size_t> sizes{EventSettlement::ASSIST_CHAIN_LANES[0].size(), 0};
  for (std::string_view lane : EventSettlement::ASSIST_CHAIN_LANES) {
    sizes.first = std::min(sizes.first, lane.size());
    sizes.second = std::max(sizes.second, lane.size());
  }
  return sizes;
}();

// A card's own history entry while it is worked out. Its saved record is
// made where it is written, from the record of its kind with every key in
// place (made once a process): an entry is not built key by key.
struct CardEntry {
  std::int64_t age = 0;
  std::string content;
  Json chips;
  std::optional<std::string> milestone;  // a milestone entry's category; a regular entry has none
  std::string title;
  std::string choice;
  std::string result;
  std::int64_t weight = 0;  // a regular entry's

  Json record() && {
    static const Json milestone_keys = keyed({"age", "content", "chips", "hide_year", "milestone", "title", "choice",
                                              "result", "card_owned"});
    static const Json regular_keys =
        keyed({"age", "content", "chips", "hide_year", "title", "choice", "result", "weight", "card_owned"});
    Json out = milestone ? milestone_keys : regular_keys;
    auto at = out.get_ref<Json::object_t&>().begin();
    const auto put = [&](auto&& value) { (at++)->second = std::forward<decltype(value)>(value); };
    put(age);
    put(std::move(content));
    put(std::move(chips));
    ++at;  // hide_year
    if (milestone) put(std::move(*milestone));
    put(std::move(title));
    put(std::move(choice));
    put(std::move(result));
    if (!milestone) put(weight);
    return out;
  }

 private:
  // The keys in order, every value null but the two flags every entry holds the same.
  static Json keyed(std::initializer_list<const char*> keys) {
    Json out(Json::value_t::object);
    Json::object_t& members = out.get_ref<Json::object_t&>();
    members.reserve(keys.size());
    for (const char* key : keys) members.emplace(key, Json());
    members.find("hide_year")->second = false;
    members.find("card_owned")->second = true;
    return out;
  }
};

}  // namespace

// --- assist marker

void EventSettlement::apply_assist_marker_chip(const Json& card, Json& outcome) const {
  apply_assist_marker_chip(CardMembers(card), outcome);
}

void EventSettlement::apply_assist_marker_chip(const CardMembers& card, Json& outcome) const {
  const std::string_view lane = json::text_or(card.lane);
  // The lengths first: most lanes are no assist lane's length.
  if (lane.size() < ASSIST_LANE_SIZES.first || lane.size() > ASSIST_LANE_SIZES.second ||
      !listed(ASSIST_CHAIN_LANES, lane))
    return;
  const bool ceremony = text::ends_with(lane, "_assist");
  if (!ceremony && !_assist_gain_this_beat(*card.record, outcome)) return;
  if (!outcome.contains("chips") || !outcome["chips"].is_array()) outcome["chips"] = Json::array();
  Json& chips = outcome["chips"];
  if (ceremony) {
    // A ceremony plays back as a silent card, which shows no lost possessions
    // of its own; the chips name them.
    const Json& rarities = json::object_ref(outcome, "removed_possession_rarities");
    for (const std::string& name : json::string_list(json::array_ref(outcome, "removed_names"))) {
      if (name.empty()) continue;
      chips.push_back(Json{{"kind", "item_lost"},
                           {"text", "失:" + name},
                           {"rarity", json::get_string(rarities, name)}});
    }
  }
  const bool marked =
      std::any_of(chips.begin(), chips.end(), [](const Json& c) { return json::get_text(c, "kind") == "assist"; });
  if (!marked) chips.insert(chips.begin(), Json{{"kind", "assist"}, {"text", "破境助力"}});
}

bool EventSettlement::_assist_gain_this_beat(const Json& card, const Json& outcome) const {
  const Json& options = json::array_ref(card, "choices");
  if (options.empty()) return false;
  std::vector<std::string> offered;
  for (const Json& option : options)
    for (const Json& effect : json::array_ref(option, "effects"))
      if (json::get_text(effect, "type") == "tag_add" && json::get_text(effect, "category", "suo") == "suo")
        offered.push_back(json::get_string(effect, "tag"));
  if (offered.empty()) return false;
  const Json* gained = json::find(outcome, "tags_added");
  if (!gained || !gained->is_array()) gained = json::find(outcome, "tags_new");
  if (!gained || !gained->is_array()) return false;
  for (const std::string& tag : json::string_list(*gained))
    if (std::find(offered.begin(), offered.end(), tag) != offered.end()) return true;
  return false;
}

// --- card entry

std::string EventSettlement::milestone_label(std::string_view category) {
  for (const auto& [id, label] : MILESTONE_LABELS)
    if (id == category) return std::string(label);
  return std::string(category);
}

void EventSettlement::_record_milestone_entries(std::string_view kind, const Json& card, std::int64_t choice_index,
                                                const Json& outcome, EventState& state,
                                                EventScheduler& scheduler) {
  _record_milestone_entries(kind, CardMembers(card), choice_index, outcome, state, scheduler);
}

void EventSettlement::_record_milestone_entries(std::string_view kind, const CardMembers& found,
                                                std::int64_t choice_index, const Json& outcome, EventState& state,
                                                EventScheduler& scheduler) {
  if (!_life_running() && json::object_ref(outcome, "ending").empty()) return;

  // Most cards name no milestone of their own: nothing to trim.
  const std::string_view own_category = json::text_or(found.milestone);
  std::string category = own_category.empty() ? std::string() : text::trim(own_category);
  if (category.empty()) {
    const std::string_view engine = _engine_category_of(kind, found, choice_index, outcome);
    if (engine.empty()) {
      if (text::same_text(kind, "choice") || _awakening_found_dao(kind, outcome))
        _record_regular_history_entry(found, choice_index, state, scheduler, outcome);
      return;
    }
    category.assign(engine);
  }

  const Json& option = picked_of(found.choices, choice_index);
  // The wait at the tribulation is one entry however often it is put off again.
  if (category == "tribulation" && json::get_bool(option, "delay") &&
      json::get_int(state.st_state, "tribulation_delay_count") > 1)
    return;
  const std::string title = trim_copy(json::text_or(found.title));
  std::string content = title.empty() ? first_line(json::text_or(found.text)) : title;
  content = _condense_history_content(_resolve_identity(content, state, scheduler), 24);

  std::string choice = trim_copy(json::get_text(option, "text"));
  if (!choice.empty()) {
    choice = _resolve_identity(choice, state, scheduler);
    content = _condense_history_content(content + "——" + choice, 36);
  }

  Json chips = Json::array({Json{{"kind", "milestone"}, {"text", milestone_label(category)}}});
  if (json::text_or(found.id) == GC_DAOHAO_EVENT_ID) {
    const std::string dao_title = text::trim(_game.get_dao_title_name());
    if (!dao_title.empty())
      chips.insert(chips.begin(),
                   Json{{"kind", "tag_added"}, {"text", dao_title}, {"rarity", _game.get_dao_title_rarity()}});
  }

  CardEntry entry{
      .age = _age_shown,
      .content = std::move(content),
      .chips = std::move(chips),
      .milestone = std::move(category),
      .title = _resolve_identity(title, state, scheduler),
      .choice = std::move(choice),
      .result = _milestone_result_text(*found.record, outcome, state, scheduler),
  };
  _game.add_history_entry(std::move(entry).record());
}

std::string_view EventSettlement::_engine_milestone_category(std::string_view kind, const Json& card,
                                                             std::int64_t choice_index, const Json& outcome) {
  return _engine_category_of(kind, CardMembers(card), choice_index, outcome);
}

std::string_view EventSettlement::_engine_category_of(std::string_view kind, const CardMembers& card,
                                                      std::int64_t choice_index, const Json& outcome) {
  const std::string_view lane = json::text_or(card.lane);
  // Most lanes end otherwise: the four last-stand lanes are not asked.
  if (lane.ends_with("last_stand") &&
      (text::same_text(lane, "last_stand") || text::same_text(lane, "fd_last_stand") ||
       text::same_text(lane, "gc_last_stand") || text::same_text(lane, "ys_last_stand")))
    return "last_stand";
  // An index past the choices picks the empty option, whose id is no "refine".
  if (text::same_text(lane, "demon_trial") && json::get_text(picked_of(card.choices, choice_index), "id") == "refine" &&
      json::get_bool(outcome, "success", true))
    return "refine";
  if (text::same_text(kind, "tribulation")) return "tribulation";
  if (text::same_text(kind, "theme_tree") && json::text_or(card.tree_stage) == "finale") return "finale";
  const std::string_view id = json::text_or(card.id);
  if (text::same_text(id, GC_DAOHAO_EVENT_ID)) return "dao";
  if (text::same_text(id, "event:v19.ys.shentong")) return "shentong";
  if (text::same_text(id, "event:v19.st.daoze")) return "daoze";
  return "";
}

std::string EventSettlement::_milestone_result_text(const Json& card, const Json& outcome, EventState& state,
                                                    EventScheduler& scheduler) const {
  std::string text = text::trim(json::get_text(outcome, "result_text"));
  if (text.empty())
    text = _resolve_identity(without_leading_ideographic_space(json::get_text(card, "text")), state, scheduler);
  return _condense_narrative(text, 40);
}

// A spirit root's awakening that opened the Dao is told by its own card.
bool EventSettlement::_awakening_found_dao(std::string_view kind, const Json& outcome) {
  if (!text::same_text(kind, "xu_awakening") && !text::same_text(kind, "tian_awakening") &&
      !text::same_text(kind, "sword_awakening"))
    return false;
  const Json& added = json::array_ref(outcome, "tags_added");
  return std::any_of(added.begin(), added.end(), [](const Json& tag) {
    return tag.is_string() && tag.get_ref<const std::string&>() == DAO_FOUND_TAG;
  });
}

void EventSettlement::_record_regular_history_entry(const CardMembers& card, std::int64_t choice_index,
                                                    EventState& state, EventScheduler& scheduler,
                                                    const Json& outcome) {
  std::string title = trim_copy(json::text_or(card.title));
  std::string first = title.empty() ? first_line(json::text_or(card.text)) : std::string();
  const std::string_view head = title.empty() ? std::string_view(first) : std::string_view(title);
  if (head.empty()) return;
  // The title and the first line are trimmed already.
  std::string content = head.find('{') == std::string_view::npos
                            ? _condense_trimmed_content(title.empty() ? std::move(first) : title, 24)
                            : _condense_history_content(_resolve_identity(head, state, scheduler), 24);

  Json chips = Json::array();
  if (card.dual_pool || card.mut_pool || card.sword_pool) {
    // A spirit-root trial: every tag it gave is shown, and an apex root among
    // them arms its reveal.
    const std::vector<std::string> added = json::string_list(json::array_ref(outcome, "tags_added"));
    _game.note_linggen_trial_tags(added);
    for (const std::string& tag : added) chips.push_back(Json{{"kind", "tag_added"}, {"text", tag}});
    if (chips.empty() && json::text_or(card.dual_pool) == "sheng")
      chips.push_back(Json{{"kind", "tag_added"}, {"text", "守衡"}});
  }

  // The Dao found inside this card's result is told by this entry alone
  // (the tags are read in place: most cards gain none, and none is copied).
  if (!card.dual_pool && !card.mut_pool && !card.sword_pool)
    for (const Json& tag : items_of(json::array_ref(outcome, "tags_added")))
      if (tag.is_string() && tag.get_ref<const std::string&>() == DAO_FOUND_TAG)
        chips.push_back(Json{{"kind", "tag_added"}, {"text", std::string(DAO_FOUND_TAG)}});

  // Made in place, each text moved in once.
  CardEntry entry{
      .age = _age_shown,
      .content = std::move(content),
      .chips = std::move(chips),
      .milestone = std::nullopt,
      .title = _resolve_identity(std::move(title), state, scheduler),
      .choice = _resolve_identity(trim_copy(json::get_text(picked_of(card.choices, choice_index), "text")), state,
                                  scheduler),
      .result = _condense_narrative(json::get_text(outcome, "result_text")),
      .weight = _regular_entry_weight(outcome),
  };
  _game.add_history_entry(std::move(entry).record());
}

std::int64_t EventSettlement::_regular_entry_weight(const Json& outcome) {
  const Json* ending = json::find(outcome, "ending");
  if (ending && ending->is_object() && !ending->empty()) return 3;
  if (!json::array_ref(outcome, "gained_names").empty()) return 3;
  if (!json::array_ref(outcome, "tags_added").empty()) return 2;
  return 0;
}

std::string EventSettlement::_picked_choice_text(const Json& card, std::int64_t choice_index) {
  return trim_copy(json::get_text(picked_option(card, choice_index), "text"));
}

// --- condensing

std::string EventSettlement::_condense_history_content(std::string_view raw, std::int64_t limit) {
  return _condense_trimmed_content(text::trim(raw), limit);
}

std::string EventSettlement::_condense_trimmed_content(std::string t, std::int64_t limit) {
  const std::size_t lim = limit > 0 ? static_cast<std::size_t>(limit) : 0;
  // A character takes a byte at least: a text no longer in bytes is not counted.
  if (t.size() <= lim || char_count(t) <= lim) return t;
  const std::size_t lim_at = char_offset(t, lim);
  auto cut_after = [&](std::size_t mark) {
    t.resize(mark + MARK_BYTES);
    return std::move(t);
  };

  if (const std::size_t end = last_mark_before(t, lim_at, SENTENCE_ENDS_U8); end != std::string::npos)
    return cut_after(end);
  if (const std::size_t end = first_mark_from(t, lim_at, SENTENCE_ENDS_U8); end != std::string::npos)
    return cut_after(end);
  const std::size_t dash = t.find("——");
  if (dash != std::string::npos && dash >= 1 && dash <= lim_at) {
    t.resize(dash);
    return t;
  }
  if (const std::size_t mark = last_mark_before(t, lim_at, CLAUSE_MARKS_U8); mark != std::string::npos)
    return cut_after(mark);
  return t;
}

std::string EventSettlement::_condense_narrative(std::string_view raw, std::int64_t soft_limit) {
  // A card's result is most often the content's own words, told again in
  // life after life, and the walk is the dearest step of its entry.
  thread_local KeptNarratives kept;
  if (const std::string* known = kept.find(raw, soft_limit)) return *known;
  std::string condensed = _condense_narrative_walk(raw, soft_limit);
  kept.keep(raw, soft_limit, condensed);
  return condensed;
}

std::string EventSettlement::_condense_narrative_walk(std::string_view raw, std::int64_t soft_limit) {
  // Line breaks are single bytes in UTF-8; most results have none to drop.
  // The text is read as a view and copied once, when its cut is known.
  std::string flat;
  std::string_view src = raw;
  if (raw.find('\n') != std::string_view::npos || raw.find('\r') != std::string_view::npos) {
    flat.assign(raw);
    flat.erase(std::remove_if(flat.begin(), flat.end(), [](char c) { return c == '\n' || c == '\r'; }), flat.end());
    src = flat;
  }

  // A text whose ends are no space is read as its own trim, and only the
  // sentence kept must be well-formed: a broken byte after it changes nothing
  // before it. Any other text is trimmed first.
  std::string store;
  std::string_view t;
  std::size_t chars = 0;
  std::optional<ClosedSentence> in_place;
  if (!src.empty() && ends_unspaced(src)) in_place = well_formed_closed_sentence(src);
  if (in_place) {
    t = in_place->text;
    chars = in_place->chars;
  } else {
    store = text::trim(src);
    if (store.empty()) return "";
    t = first_closed_sentence(store);
    chars = char_count(t);
  }

  const std::size_t soft = soft_limit > 0 ? static_cast<std::size_t>(soft_limit) : 0;
  if (chars <= soft) return std::string(t);
  const std::size_t last = last_mark_before(t, char_offset(t, soft), CLAUSE_MARKS_U8);
  if (last == std::string::npos) return std::string(t);
  std::string_view head = t.substr(0, last + MARK_BYTES);
  while (head.size() >= MARK_BYTES && mark_at(head, head.size() - MARK_BYTES, CLAUSE_MARKS_U8))
    head.remove_suffix(MARK_BYTES);
  const std::string trimmed = text::trim(head);
  return trimmed.empty() ? std::string(t) : trimmed + "。";
}

std::int64_t EventSettlement::_first_sentence_end(std::string_view raw, std::int64_t start) {
  return first_sentence_end_u32(text::to_u32(raw), static_cast<std::size_t>(std::max<std::int64_t>(0, start)));
}

bool EventSettlement::_quotes_balanced(std::string_view raw) { return quotes_balanced_u32(text::to_u32(raw)); }

}  // namespace xianlu
