#pragma once
// Checks that read an event's options against each other and against their
// own texts: an option no player would pick, and a result line that hands the
// character an object the effects never grant.

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "core/text.h"
#include "data/stat_table.h"

namespace xianlu::content_check {

// --- Dominated options ---

// +1 where more of the stat helps the character, -1 where it hurts. Mortal
// heart counts as a hurt: the game ranks it with inner demon and calamity
// (bad when it rises) and measures it against a hazard threshold.
inline std::int64_t stat_sense(std::string_view stat) { return StatTable::is_bad_when_up(stat) ? -1 : 1; }

// What one outcome of an option does, in a form two options can be compared in.
struct Outcome {
  std::map<std::string, std::int64_t, std::less<>> worth;  // stat -> summed delta, signed by stat_sense
  std::vector<std::string> rest;                           // every other effect, as sorted JSON text
};

inline Outcome outcome_of(const Json& effects) {
  Outcome o;
  if (!effects.is_array()) return o;
  for (const Json& e : effects) {
    if (!e.is_object()) continue;
    const std::string stat = json::get_string(e, "stat");
    if (json::get_string(e, "type") == "stat_delta" && std::find(StatTable::STAT_NAMES.begin(), StatTable::STAT_NAMES.end(),
                                                                stat) != StatTable::STAT_NAMES.end()) {
      o.worth[stat] += json::get_int(e, "delta") * stat_sense(stat);
    } else {
      o.rest.push_back(e.dump());
    }
  }
  std::sort(o.rest.begin(), o.rest.end());
  return o;
}

// Option keys that only present the option; they never change what it does.
inline bool is_presentation_key(std::string_view k) {
  static constexpr std::string_view keys[] = {
      "id",        "text",           "choice_text_variants", "result_text", "result_texts",
      "fail_text", "fail_result_text", "fail_result_texts",  "crush_text",  "crush_texts",
      "always",    "pin",            "confirm_text",         "result_success", "result_successes",
      "result_failure"};
  return std::find(std::begin(keys), std::end(keys), k) != std::end(keys);
}
inline bool is_roll_key(std::string_view k) { return k == "check" || k == "rate"; }
inline bool is_gate_key(std::string_view k) {
  return k == "require" || k == "require_tags" || k == "any_tags" || k == "requires_tags_visible" ||
         k == "require_possession";
}

// The option's keys of one class (roll, gate, or everything else it does
// besides its effect lists: years, settlement hooks), for equality tests.
template <typename Pred>
Json keys_where(const Json& option, Pred pred) {
  Json out = Json::object();
  for (const auto& [k, v] : option.items())
    if (pred(k)) out[k] = v;
  return out;
}
inline Json roll_of(const Json& o) { return keys_where(o, [](const std::string& k) { return is_roll_key(k); }); }
inline Json gates_of(const Json& o) { return keys_where(o, [](const std::string& k) { return is_gate_key(k); }); }
inline Json hooks_of(const Json& o) {
  return keys_where(o, [](const std::string& k) {
    return !is_presentation_key(k) && !is_roll_key(k) && !is_gate_key(k) && k != "effects" && k != "fail_effects";
  });
}

// Stats on which `a` is worse than `b`, when `a` is nowhere better and does
// nothing else; nullopt when `a` is better somewhere or does something else.
inline std::optional<std::vector<std::string>> worse_everywhere(const Outcome& a, const Outcome& b) {
  if (a.rest != b.rest) return std::nullopt;
  std::vector<std::string> worse;
  for (std::string_view stat : StatTable::STAT_NAMES) {
    auto at = [stat](const Outcome& o) {
      auto it = o.worth.find(stat);
      return it == o.worth.end() ? std::int64_t{0} : it->second;
    };
    if (at(a) > at(b)) return std::nullopt;
    if (at(a) < at(b)) worse.emplace_back(stat);
  }
  return worse;
}

struct Dominated {
  std::size_t option = 0;  // the option no player would pick (index)
  std::size_t by = 0;      // the sibling that is at least as good in every outcome (index)
  std::vector<std::string> worse_on;
};

// Options strictly dominated by a sibling: in the same roll (both sure, or the
// same check), under the same gates and hooks, no better on any stat in any
// outcome and worse on at least one. A gamble is also dominated by a sure
// sibling that matches or beats both its success and its failure.
inline std::vector<Dominated> dominated_options(const Json& event) {
  std::vector<Dominated> out;
  const Json& choices = json::array_ref(event, "choices");
  for (std::size_t a = 0; a < choices.size(); ++a) {
    const Json& oa = choices[a];
    if (!oa.is_object()) continue;
    for (std::size_t b = 0; b < choices.size(); ++b) {
      const Json& ob = choices[b];
      if (a == b || !ob.is_object()) continue;
      if (gates_of(oa) != gates_of(ob) || hooks_of(oa) != hooks_of(ob)) continue;
      const Json roll_a = roll_of(oa), roll_b = roll_of(ob);
      const bool gated = !gates_of(oa).empty();
      const Outcome win_a = outcome_of(json::array_ref(oa, "effects"));
      const Outcome win_b = outcome_of(json::array_ref(ob, "effects"));
      const Outcome lose_a = outcome_of(json::array_ref(oa, "fail_effects"));
      const Outcome lose_b = outcome_of(json::array_ref(ob, "fail_effects"));
      std::vector<std::pair<const Outcome*, const Outcome*>> pairs;
      if (roll_a == roll_b) {
        pairs.emplace_back(&win_a, &win_b);
        if (!roll_a.empty() || gated) pairs.emplace_back(&lose_a, &lose_b);
      } else if (roll_b.empty() && !gated) {
        pairs.emplace_back(&win_a, &win_b);
        pairs.emplace_back(&lose_a, &win_b);
      } else {
        continue;  // different odds: not comparable by their effects alone
      }
      std::vector<std::string> worse_on;
      bool comparable = true;
      for (const auto& [x, y] : pairs) {
        auto w = worse_everywhere(*x, *y);
        if (!w) {
          comparable = false;
          break;
        }
        for (std::string& s : *w)
          if (std::find(worse_on.begin(), worse_on.end(), s) == worse_on.end()) worse_on.push_back(std::move(s));
      }
      if (comparable && !worse_on.empty()) {
        out.push_back({a, b, std::move(worse_on)});
        break;  // one sibling is enough to name it
      }
    }
  }
  return out;
}

// Options that can fail (a check, a rate, or a gate the character may not
// meet) without a failure line of their own: the settlement would tell the
// player only its generic "这一步没能走通。". 1-based.
inline std::vector<std::size_t> options_failing_without_text(const Json& event) {
  std::vector<std::size_t> out;
  const Json& choices = json::array_ref(event, "choices");
  for (std::size_t i = 0; i < choices.size(); ++i) {
    const Json& o = choices[i];
    if (!o.is_object() || (roll_of(o).empty() && gates_of(o).empty())) continue;
    if (!json::has(o, "fail_result_text") && json::array_ref(o, "fail_result_texts").empty()) out.push_back(i + 1);
  }
  return out;
}

// The option's button text, for messages.
inline std::string option_label(const Json& event, std::size_t i) {
  const Json& choices = json::array_ref(event, "choices");
  std::string t = i < choices.size() ? json::get_string(choices[i], "text") : "";
  return "option " + std::to_string(i + 1) + (t.empty() ? "" : " \"" + t + "\"");
}

// --- Objects promised by a result text ---

// A counted object ("一本……册子", "一枚……令牌"): its start and end in `s`
// (code points), or npos when the first counted thing is no object.
inline std::pair<std::size_t, std::size_t> counted_object(std::u32string_view s) {
  static const std::u32string counts = U"一两半几";
  static const std::u32string sizes = U"小大";
  static const std::u32string measures = U"本枚部卷块柄把颗粒张只件串面盏方册瓶袋包株片根幅页封匹头";
  static const std::u32string nouns[] = {
      U"册子", U"剑诀", U"令牌", U"玉简", U"丹药", U"剑谱", U"手札", U"笔记", U"秘籍", U"功法", U"心法", U"法宝",
      U"法器", U"葫芦", U"念珠", U"玉佩", U"玉坠", U"玉牌", U"玉符", U"信符", U"种子", U"丹",   U"剑",   U"符",
      U"书",   U"经",   U"卷",   U"图",   U"谱",   U"珠",   U"镜",   U"铃",   U"灯",   U"印",   U"旗",   U"鼎",
      U"炉",   U"甲",   U"弓",   U"刀",   U"枪",   U"针",   U"簪",   U"钗",   U"令",   U"蛋"};
  constexpr std::size_t npos = std::u32string_view::npos;
  for (std::size_t k = 0; k < s.size(); ++k) {
    if (counts.find(s[k]) == npos) continue;
    std::size_t j = k + 1;
    if (j < s.size() && sizes.find(s[j]) != npos) ++j;
    if (j >= s.size() || measures.find(s[j]) == npos) continue;
    const std::u32string_view tail = s.substr(j + 1, 12);
    for (const std::u32string& n : nouns)
      if (std::size_t at = tail.find(n); at != npos) return {k, j + 1 + at + n.size()};
    return {npos, npos};
  }
  return {npos, npos};
}

// The phrase of a result text that hands the character an object
// ("给了你一本薄薄的册子", "一本旧书送给你"), or "" when it hands over none.
// A sentence that also uses the object up (服下, 烧了, 还给) promises nothing.
inline std::string promised_object(std::string_view text_utf8) {
  static const std::u32string to_you[] = {U"递给你", U"交给你", U"塞给你", U"送给你", U"留给你", U"传给你",
                                          U"赠给你", U"交到你", U"塞到你", U"塞进你", U"给了你", U"给你",
                                          U"赏你",   U"赠你",   U"传你",   U"送你"};
  static const std::u32string gained[] = {U"留下", U"得到", U"获得", U"拿到", U"捡到", U"换来", U"换得"};
  static const std::u32string used_up[] = {U"服下", U"吞下", U"吃下", U"服了", U"咽下", U"烧了",
                                           U"烧掉", U"毁了", U"还给", U"退了回去"};
  static const std::u32string clause_ends = U"，；！？：“”";
  constexpr std::size_t npos = std::u32string_view::npos;
  const std::u32string all = text::to_u32(text_utf8);
  std::size_t sent_start = 0;
  while (sent_start <= all.size()) {
    std::size_t sent_end = all.find(U'。', sent_start);
    if (sent_end == npos) sent_end = all.size();
    const std::u32string_view sentence = std::u32string_view(all).substr(sent_start, sent_end - sent_start);
    sent_start = sent_end + 1;
    if (std::any_of(std::begin(used_up), std::end(used_up),
                    [&](const std::u32string& u) { return sentence.find(u) != npos; }))
      continue;
    std::size_t c0 = 0;
    while (c0 <= sentence.size()) {
      std::size_t c1 = sentence.find_first_of(clause_ends, c0);
      if (c1 == npos) c1 = sentence.size();
      const std::u32string_view clause = sentence.substr(c0, c1 - c0);
      c0 = c1 + 1;
      // Verb first: 递给你一枚令牌, 他走时留下一枚玉简.
      auto verb_first = [&](const std::u32string& v) -> std::string {
        for (std::size_t i = clause.find(v); i != npos; i = clause.find(v, i + 1)) {
          const std::u32string_view after = clause.substr(i + v.size(), 30);
          auto [k, end] = counted_object(after);
          if (k != npos && k <= 16) return text::from_u32(clause.substr(i, v.size() + end));
        }
        return "";
      };
      for (const std::u32string& v : to_you)
        if (std::string p = verb_first(v); !p.empty()) return p;
      for (const std::u32string& v : gained)
        if (std::string p = verb_first(v); !p.empty()) return p;
      // Object first: 翻出一本旧书送给你.
      for (std::size_t vi = 0; vi < 10; ++vi) {
        const std::u32string& v = to_you[vi];
        std::size_t i = clause.find(v);
        if (i == npos || i == 0) continue;
        auto [k, end] = counted_object(clause.substr(0, i));
        if (k != npos && i - end <= 4) return text::from_u32(clause.substr(k, i + v.size() - k));
      }
    }
  }
  return "";
}

inline bool grants_possession(const Json& owner, std::string_view key) {
  const Json& list = json::array_ref(owner, key);
  return std::any_of(list.begin(), list.end(), [](const Json& e) {
    return e.is_object() && json::get_string(e, "type") == "possession_gain";
  });
}

struct BrokenPromise {
  std::string where;   // "option 2 result_text", "result_text"
  std::string phrase;  // the words that hand the object over
};

// Result lines that hand over an object while their effect list gains no
// possession: success lines against "effects", failure lines against
// "fail_effects", a silent event's line against its own effects.
inline std::vector<BrokenPromise> broken_object_promises(const Json& event) {
  std::vector<BrokenPromise> out;
  auto scan = [&](const Json& owner, const std::string& prefix, std::initializer_list<const char*> text_keys,
                  const char* effects_key) {
    if (grants_possession(owner, effects_key)) return;
    for (const char* key : text_keys) {
      const Json* v = json::find(owner, key);
      if (!v) continue;
      std::vector<std::string> lines = v->is_string() ? std::vector<std::string>{v->get<std::string>()}
                                                      : json::string_list(*v);
      for (const std::string& line : lines)
        if (std::string p = promised_object(line); !p.empty()) out.push_back({prefix + key, p});
    }
  };
  if (json::get_string(event, "mode") == "silent") scan(event, "", {"result_text", "result_texts"}, "effects");
  const Json& choices = json::array_ref(event, "choices");
  for (std::size_t i = 0; i < choices.size(); ++i) {
    if (!choices[i].is_object()) continue;
    const std::string prefix = "option " + std::to_string(i + 1) + " ";
    scan(choices[i], prefix, {"result_text", "result_texts", "crush_text", "crush_texts"}, "effects");
    scan(choices[i], prefix, {"fail_result_text", "fail_result_texts"}, "fail_effects");
  }
  return out;
}

}  // namespace xianlu::content_check
