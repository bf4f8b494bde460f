/*
 * Builds two finished cards as Json: the tribulation card, with its methods, odds and optional
 * delay, and the stay-or-go card of the void root. The ordinary card takes a character with live
 * stats, makes one ascension report from it and uses that report for each method's success rate.
 * Its description is put together from a rolled body text and notes that depend on the character.
 * Nothing is written back to the life: the delay count, delay limit and chance shift come in as
 * arguments. The void root's card reads no character and shows fixed rates.
 */
#include "event/upper/tribulation_event.h"

#include <string>
#include <vector>

#include "core/text_variant.h"
#include "state/game_state.h"
#include "endings/late_game_ascension.h"
#include "endings/late_game_tribulation.h"

namespace xianlu::TribulationEvent {

namespace {

// The +5 is wording only: the choice built from this text carries just a delay flag, so the number
// here does not follow any change to the real amount.
constexpr const char* TRIB_DELAY_TEXT = "静待劫期，再了些旧账（心魔+5）";
constexpr const char* TRIB_DELAY_RESULT = "劫期往后推了一推。多等一日，心魔便往深处沉一分；可每了结一笔旧账，雷下便多一分把握。";
constexpr const char* TRIB_PRESSURE_NOTE = "（劫云悬而未落，劫压日夜侵蚀道心：拖得越久，心魔越深。）";
constexpr const char* TRIB_SCATTERED_NOTE = "（散神之质，神魂本就松散：天劫的把握更低，可等的时日也更短。）";
constexpr const char* TRIB_MIGHT_NOTE = "（神威已立，天雷落下时也要让三分，此番把握更好。）";
constexpr const char* XU_NOTE = "（墟外来客不在天劫名册之上：劫压侵不到心头，催人的只有岁月。）";

// Looks for the tag in the character record passed in, not in the running game, so the card
// depends on its arguments alone. Entries that are not text are skipped.
bool trib_card_holds(const Json& character, std::string_view tag) {
  for (const auto& t : json::array_ref(character, "tags"))
    if (t.is_string() && t.get_ref<const std::string&>() == tag) return true;
  return false;
}

}  // namespace

// The id has three uses: choice id, method value and the key given to the chance calculation. The
// card builder also compares it with "stay", so renaming an id means changing those places
// together.
const std::array<MethodMeta, 5>& METHOD_META() {
  static const std::array<MethodMeta, 5> meta = {{
      {"steady", "稳渡天雷，以道心硬撼", "不借外物，不走旁门，只身立在劫云正下方，拿一颗道心去接每一道雷。"},
      {"artifact", "以器挡劫，护道同劫", "把一路相随的护身之物一并带上劫台，雷落之时，人与器同受此劫。"},
      {"demonic", "引魔入体，借魔裹雷", "放开心魔，任它裹住落下的天雷：心魔深重者借此得力，心魔尚浅者反受其噬。"},
      {"ascension_gap", "抢雷息空当，搏一线天机", "数着两道雷之间那半口气的空隙往上冲：数对了是生路，数错了便是死路。"},
      {"stay", "留道在人间，转身下劫台", "不去叩那扇门了。把这一身道留在人间，给后来的人做一条路。"},
  }};
  return meta;
}

const std::array<std::string_view, 5>& CARD_TEXT_VARIANTS() {
  // The views point at string literals, so they stay valid for the whole run, as does the array
  // itself, which is built on the first call.
  static const std::array<std::string_view, 5> texts = {
      "天地之间的那道壁障裂开了一线。劫云从四方聚拢，沉沉压在劫台之上，像是要把这一生的所作所为一并称量。上台，或是转身。",
      "山风停了，鸟兽噤声，连溪水都流得小心翼翼。头顶的劫云一层叠着一层，雷光在云腹里翻滚，等着一个答复。",
      "九重劫云已经成形，云心处隐约可见一扇门的轮廓。门后是什么没人说得清，门前的路却只剩这一段。",
      "这一生走过的路、结过的缘、欠下的账，此刻都化作了头顶的雷云。天在看，等你自己选一个走法。",
      "劫台上的石面被雷意烤得发烫。脚下是人间，头顶是天门，中间隔着九道雷——迈步，还是回头。",
  };
  return texts;
}

const std::array<std::string_view, 3>& XU_CARD_TEXT_VARIANTS() {
  static const std::array<std::string_view, 3> texts = {
      "劫云照例聚了过来，却在头顶一丈处停住，像认错了人。对墟外来客而言，这方天地的规矩不过是一路看过的风景。玩够了便回家，或者再去灵界走一走。",
      "这一世的山水已经看遍。天门在云里开合，与你并无干系——你本就不是从这扇门来的，也不必从这扇门走。",
      "劫台下的人都在等雷，你却在看云的形状。墟中的来路还在，灵界的去路也开着，两条都不必考。",
  };
  return texts;
}

Json build_tribulation_card(const Json& live_character, double chance_delta, int delay_count, int delay_max,
                            bool scattered) {
  // Computed once, before the loop, because each method's rate is worked out from the same report.
  const Json report = LateGameDefinitions::build_ascension_report(live_character);
  Json choices = Json::array();
  for (const auto& m : METHOD_META()) {
    Json choice = {{"id", m.id}, {"text", m.text}, {"result_text", m.result_text}, {"method", m.id}};
    // Staying behind faces no lightning, so that choice has no rate to show; the other four each
    // get their own.
    if (m.id != "stay") {
      const double rate = LateGameDefinitions::_tribulation_chance(live_character, m.id, report, chance_delta);
      choice["breakthrough_rate_hint"] = Json{{"rate", rate}};
    }
    choices.push_back(std::move(choice));
  }
  // Delays are counted from 0: with a limit of 2 the choice appears at counts 0 and 1 and is gone
  // at 2, leaving only the five methods. A limit of 0 never offers it.
  if (delay_count < delay_max)
    choices.push_back(Json{{"id", "delay"}, {"text", TRIB_DELAY_TEXT}, {"result_text", TRIB_DELAY_RESULT}, {"delay", true}});

  const auto& bodies = CARD_TEXT_VARIANTS();
  std::vector<std::string> parts;
  parts.emplace_back(bodies[static_cast<std::size_t>(TextVariantRng::roll_index(static_cast<int>(bodies.size())))]);
  // The review and the guarantee line may come back empty. They are added only when they hold
  // text, or the joined description would have stray blank paragraphs.
  if (auto review = LateGameDefinitions::tribulation_review_block(live_character); !review.empty())
    parts.push_back(std::move(review));
  if (auto guarantee = LateGameDefinitions::tribulation_guarantee_line(live_character); !guarantee.empty())
    parts.push_back(std::move(guarantee));
  parts.emplace_back(TRIB_PRESSURE_NOTE);
  // At most one of these two notes appears, and the scattered one wins: a character with both
  // traits is not told that the odds are better.
  if (scattered) parts.emplace_back(TRIB_SCATTERED_NOTE);
  else if (trib_card_holds(live_character, "神威凛然")) parts.emplace_back(TRIB_MIGHT_NOTE);
  std::string description;
  for (const auto& p : parts) {
    // The separator goes in before each part but the first, so the text neither starts nor ends
    // with a blank line.
    if (!description.empty()) description += "\n\n";
    description += p;
  }
  return Json{{"id", TRIBULATION_CARD_ID},
              {"event_mode", "choice"},
              {"title", "渡劫之台"},
              {"description_template", description},
              {"choices", std::move(choices)}};
}

Json build_tribulation_card(double chance_delta, int delay_count, int delay_max, bool scattered) {
  const GameState* gs = GameState::current();
  // Without a life in progress there are no stats to work from, so callers must be ready for an
  // empty object instead of a card.
  if (!gs) return Json::object();
  return build_tribulation_card(Json(gs->get_character_with_live_stats()), chance_delta, delay_count, delay_max,
                                scattered);
}

Json build_xu_terminal_card() {
  const auto& bodies = XU_CARD_TEXT_VARIANTS();
  std::string description(bodies[static_cast<std::size_t>(TextVariantRng::roll_index(static_cast<int>(bodies.size())))]);
  description += "\n\n";
  description += XU_NOTE;
  Json choices = Json::array();
  // Both ways out show a fixed rate of 1.0 without a chance calculation. Neither has a method
  // field, so code that handles the answer has to tell them apart by id.
  choices.push_back(Json{{"id", "xu_departure"},
                         {"text", "兴尽归墟"},
                         {"result_text", "从劫云的影子里走出来，顺着来时的路，回到墟中去。"},
                         {"breakthrough_rate_hint", Json{{"rate", 1.0}}}});
  choices.push_back(Json{{"id", "xu_ascending"},
                         {"text", "去灵界一游"},
                         {"result_text", "不回墟了，再往灵界走一程——那里也不考过路的旅人。"},
                         {"breakthrough_rate_hint", Json{{"rate", 1.0}}}});
  return Json{{"id", XU_CARD_ID},
              {"event_mode", "choice"},
              {"title", "去留终问"},
              {"description_template", description},
              {"choices", std::move(choices)}};
}

}  // namespace xianlu::TribulationEvent
