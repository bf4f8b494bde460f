/*
 * Turns a spirit root into a card key, and a card key into the JSON item that shows it. The root's
 * drawn elements choose the key first and the talent id only when there are none. Building an item
 * fills title, subtitle and mechanics text from the key, then adds the flavour line and picture,
 * which an apex card shares with its entry card. Speeds and single-root bonuses are read from the
 * numeric model, while the mutant and static cards carry their figures inside the text.
 */
#include "data/linggen_reveal_defs.h"

#include <cmath>

#include "core/format.h"
#include "core/lookup.h"
#include "core/text.h"
#include "numeric/numeric_model_fate.h"

namespace xianlu {

namespace {

// The ladder tag's speed from the numeric model, or the card's own default.
std::string speed_of(std::string_view tag, double fallback) {
  // The fallback shows only when the ladder does not list the tag; if a tag were listed twice, the
  // later entry would win.
  double value = fallback;
  for (const auto& [t, v] : NumericModel::DUAL_LADDER_SPEED)
    if (t == tag) value = v;
  return LinggenRevealDefs::format_speed(value);
}

// Percent of a ratio as a whole number ("0.05" -> 5).
long long percent(double ratio) { return static_cast<long long>(round_half_away(ratio * 100.0)); }

const char* const SUB_DUAL_SHENG = "两仪相济 · 双灵根 · 相生";
const char* const SUB_DUAL_KE = "两仪相济 · 双灵根 · 相克";
const char* const SUB_SINGLE = "灵心慧性 · 单灵根 · 纯一";
const char* const SUB_MUTANT = "五行异变 · 异灵根 · 变异";
const char* const SUB_APEX = "灵根试炼 · 大成";

struct DualCard {
  std::string_view key, pair, relation, base, next, apex;  // next: fall (sheng) or step (ke); apex "" for sheng
  bool sheng;
};

// The base, next and apex names are printed on the card and also serve as the tags speed_of looks
// up. They must be spelled as in the numeric model, or the card quietly shows the fallback speed.
constexpr std::array<DualCard, 4> DUAL_CARDS = {{
    {"dual_muhuo", "木火", "木生火", "薪火不绝", "焚炎噬根", "", true},
    {"dual_jinshui", "金水", "金生水", "肃金降润", "幽澜溃钰", "", true},
    {"dual_shuihuo", "水火", "水克火", "水火不容", "坎离相谐", "阴阳两仪", false},
    {"dual_jinmu", "金木", "金克木", "霜锋伐翠", "寒锋归匣", "生杀合枢", false},
}};

// Flavour lines, one per entry card; an apex card keeps the line of its root.
constexpr std::array<LinggenRevealDefs::Pair, 16> SUMMARIES = {{
    {"dual_muhuo", "木生火旺，薪尽火传。"},
    {"dual_jinshui", "金寒水清，肃杀生润。"},
    {"dual_shuihuo", "水火相煎，亦可相济。"},
    {"dual_jinmu", "金锋伐木，木亦藏锋。"},
    {"single_jin", "一锋独出，百炼成钢。"},
    {"single_mu", "一木逢春，生生不息。"},
    {"single_shui", "一泓静水，万念不侵。"},
    {"single_huo", "一点真火，燎原可期。"},
    {"single_tu", "一抔厚土，万物所托。"},
    {"mutant_bing", "寒渊无声，凝魄成冰。"},
    {"mutant_lei", "一声霹雳，万障皆开。"},
    {"mutant_feng", "来去无踪，御风而行。"},
    {"static_jian", "心即是剑，剑即是道。"},
    {"static_tian", "天道亲许，万众瞩目。"},
    {"static_xuan", "玄机藏败，败中有生。"},
    {"static_xu", "客自太墟，归期已定。"},
}};

struct Card {
  std::string title, subtitle, mech;
};

// Returns false with out untouched for an unknown key. The dual entry cards come from the table;
// every other key has its own branch below.
bool card_for(std::string_view key, Card& out) {
  for (const auto& d : DUAL_CARDS) {
    if (key == d.key) {
      out.title = tfmt("%s灵根 · %s", std::string(d.pair), std::string(d.base));
      if (d.sheng) {
        out.subtitle = SUB_DUAL_SHENG;
        // The arguments follow the sentence: the balanced state and its speed, then the state
        // after a failed trial and its speed. Without a ladder entry the two speeds read "+15%"
        // and "-10%".
        out.mech = tfmt("%s，两气相生。守住平衡便是「%s」，修行速度%s；两气论道试炼失利，灵根转为「%s」，修行速度%s。",
                        std::string(d.relation), std::string(d.base), speed_of(d.base, 0.15), std::string(d.next),
                        speed_of(d.next, -0.1));
      } else {
        out.subtitle = SUB_DUAL_KE;
        // Here the speeds climb through three stages, base, next and apex; the fallbacks read
        // "-5%", "+10%" and "+20%".
        out.mech = tfmt("%s，两气相克，起步修行速度%s。试炼得过，转为「%s」，修行速度%s；再过一关，终成「%s」，修行速度%s。",
                        std::string(d.relation), speed_of(d.base, -0.05), std::string(d.next), speed_of(d.next, 0.1),
                        std::string(d.apex), speed_of(d.apex, 0.2));
      }
      return true;
    }
  }

  using namespace NumericModel;
  // The bonuses of the five single roots come from the model's constants, so a change there
  // reaches the cards without touching the text. A literal percent sign is doubled because these
  // strings pass through tfmt.
  if (key == "single_jin") {
    out = {"金灵根 · 从革肃杀", SUB_SINGLE,
           tfmt("自筑基起，每破一境，战力+%d。", static_cast<long long>(SINGLE_DIVIDEND_COMBAT))};
  } else if (key == "single_mu") {
    out = {"木灵根 · 曲直逢春", SUB_SINGLE,
           tfmt("自筑基起，每破一境，寿元回补当前的%d%%。", percent(SINGLE_DIVIDEND_LIFESPAN_REFILL_RATIO))};
  } else if (key == "single_shui") {
    out = {"水灵根 · 润下无争", SUB_SINGLE,
           tfmt("自筑基起，每破一境，心魔-%d。", static_cast<long long>(SINGLE_DIVIDEND_INNER_DEMON))};
  } else if (key == "single_huo") {
    out = {"火灵根 · 炎上不熄", SUB_SINGLE,
           tfmt("自筑基起，每破一境，修为额外增长新境界门槛的%d%%。", percent(SINGLE_DIVIDEND_THRESHOLD_RATIO))};
  } else if (key == "single_tu") {
    out = {"土灵根 · 稼穑厚载", SUB_SINGLE,
           tfmt("自筑基起，每破一境，机缘+%d。", static_cast<long long>(SINGLE_DIVIDEND_FORTUNE))};
  } else if (key == "mutant_bing") {
    // From here the mutant texts are plain strings that bypass tfmt, so a percent sign is written
    // once. Their figures are not linked to any constant and must be changed by hand along with
    // the rule they describe.
    out = {"冰灵根 · 寒渊凝魄", SUB_MUTANT,
           "冰气不入五行。灵根试炼得过，心魔增长放缓（×0.8），并得「霜锁万机」：走火入魔前必有预兆，破境失败折损的寿元减半；"
           "筑基试炼再得「冰心不染」：斗法先手+5%。"};
  } else if (key == "mutant_lei") {
    out = {"雷灵根 · 霆元独肇", SUB_MUTANT,
           "雷气不入五行。灵根试炼得过，斗法判定+10%；筑基试炼再得「雷破万障」：破境与渡劫成功率各+5%。"};
  } else if (key == "mutant_feng") {
    out = {"风灵根 · 御风无迹", SUB_MUTANT,
           "风气不入五行。灵根试炼得过，点亮「身化风云」；筑基试炼再得「风过无痕」：遁逃与退避之选必定全身而退。"};
  } else if (key == "apex_dual_shuihuo") {
    // Repeats the tag and the 0.2 fallback of the dual table's apex entry; keep both alike, or the
    // entry card and the apex card may promise different speeds.
    out = {"水火灵根 · 阴阳两仪", SUB_APEX,
           tfmt("水火两气自此互为根基，「阴阳两仪」修行速度%s。", speed_of("阴阳两仪", 0.2))};
  } else if (key == "apex_dual_jinmu") {
    out = {"金木灵根 · 生杀合枢", SUB_APEX,
           tfmt("金木两气自此相辅相成，「生杀合枢」修行速度%s。", speed_of("生杀合枢", 0.2))};
  } else if (key == "apex_mutant_bing") {
    out = {"冰灵根 · 冰心不染", SUB_APEX, "「冰心不染」：斗法先手+5%。"};
  } else if (key == "apex_mutant_lei") {
    out = {"雷灵根 · 雷破万障", SUB_APEX, "「雷破万障」：破境成功率+5%，渡劫成功率+5%。"};
  } else if (key == "apex_mutant_feng") {
    out = {"风灵根 · 风过无痕", SUB_APEX, "「风过无痕」：遁逃与退避之选必定成功，且毫发无伤。"};
  } else if (key == "static_jian") {
    out = {"剑灵根 · 剑心通明", "剑道奇才 · 剑灵根",
           "剑心试炼「叩问剑心」授下剑诀与道则，五重效果尽数生效（一剑证道战力+14，斩因断果心魔-8），功法只从剑系中择取。"};
  } else if (key == "static_tian") {
    out = {"天灵根 · 天道亲许", "真元不二 · 天灵根",
           "开局机缘+8，入宗即为真传弟子；「崭露头角」「双骄争锋」「众望之巅」三章纪事伴随一生，另有一位宿敌与一位知己。"};
  } else if (key == "static_xuan") {
    out = {"玄灵根 · 玄机不可言", "通灵之体 · 玄灵根",
           "被宗门奉为客卿；修行在三处受缓，唯有破境+4%；九玄账簿以生息、感应、化魔、回生四项借出与收回。"};
  } else if (key == "static_xu") {
    out = {"墟灵根 · 去留之问", "先天道体 · 墟灵根",
           "每逢破境，先问去留：归去必成，品质依真实成功率而定；留下再游，则要付出寿元。"};
  } else {
    return false;
  }
  return true;
}

}  // namespace

// Non-string elements are kept as their JSON text rather than dropped, so a malformed pair fails
// the lookup instead of passing for a single root.
std::string LinggenRevealDefs::entry_key_for_root(std::string_view talent_id, const Json& root) {
  auto items_of = [&root](std::string_view key) {
    std::vector<std::string> out;
    const Json* v = json::find(root, key);
    if (!v || !v->is_array()) return out;
    for (const auto& item : *v) out.push_back(item.is_string() ? item.get<std::string>() : item.dump());
    return out;
  };
  std::vector<std::string> dual = items_of("dual");
  // The join keeps the stored order and the table lists one order per pair: "木" then "火" finds
  // dual_muhuo, while "火" then "木" finds nothing. A non-empty dual list settles the result even
  // when the lookup fails.
  if (!dual.empty()) return pair_text(ROOT_KEY_BY_COMBO, text::join(dual, ""));
  for (const char* kind : {"single", "mutant"}) {
    std::vector<std::string> items = items_of(kind);
    // Only the first element counts, and single is tried before mutant.
    if (!items.empty()) return pair_text(ROOT_KEY_BY_COMBO, items.front());
  }
  return pair_text(STATIC_KEY_BY_TALENT, talent_id);
}

Json LinggenRevealDefs::build_item(std::string_view key, std::string_view lost) {
  Card card;
  if (!card_for(key, card)) return Json::object();
  std::string art_key(key);
  // Drops the five characters of "apex_", so "apex_dual_shuihuo" takes the flavour line and
  // picture of "dual_shuihuo".
  if (text::starts_with(art_key, "apex_")) art_key = art_key.substr(5);
  // Tests key and not art_key, which has already lost its prefix; with art_key an apex card would
  // get the re-test subtitle too.
  if (!lost.empty() && !text::starts_with(key, "apex_")) card.subtitle = tfmt("宗门重验 · 失%s", std::string(lost));

  Json item = Json::object();
  item["kind"] = "linggen";
  item["title"] = card.title;
  item["subtitle"] = card.subtitle;
  item["mech"] = card.mech;
  item["summary"] = pair_text(SUMMARIES, art_key);
  item["art_path"] = "assets/ui/backgrounds/bg_linggen_reveal_" + art_key + ".jpg";
  return item;
}

std::string LinggenRevealDefs::format_speed(double modifier) {
  // The sign is taken after rounding, so -0.004 becomes 0 and shows "+0%", not "-0%". A negative
  // percent is then negated, because its minus sign is already printed: -0.1 gives "-" and 10.
  long long pct = percent(modifier);
  return tfmt("%s%d%%", pct < 0 ? "-" : "+", pct < 0 ? -pct : pct);
}

}  // namespace xianlu
