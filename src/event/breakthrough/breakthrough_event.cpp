/*
 * Builds the card a life sees at a realm gate: its description, its choices with their success
 * rates, and the chips that explain the steady rate. Texts come from one content file, numbers
 * from NumericModel, and the state of the life from GameState and an installable origin view.
 * build_choice_event finds the target, takes the gate's cached plan, and either hands over to
 * build_wanderer_card or copies the plan's choices and fills in what this life changes. Plans hold
 * finished JSON records whose open members are written by position, so member order matters here.
 * Varied wordings are drawn from TextVariantRng while the card is built, so moving or adding a
 * draw shifts the ones after it.
 */
#include "event/breakthrough/breakthrough_event.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/content.h"
#include "core/format.h"
#include "core/log.h"
#include "core/text_variant.h"
#include "data/rarity_table.h"
#include "state/game_state.h"
#include "numeric/numeric_model.h"

namespace xianlu {

namespace {

// The view used until one is installed, so that callers get a reference and need no null check.
BreakthroughOriginView& default_breakthrough_origin_view() {
  static BreakthroughOriginView none;
  return none;
}
// Not owned: nothing here deletes the view, so whoever installs it must keep it alive while cards
// are built. Installing null goes back to the default view.
BreakthroughOriginView* g_breakthrough_origin_view = nullptr;


// Turns a fraction into the whole number shown in texts, 0.12 into 12. The rate hints carry the
// unrounded rate instead.
std::int64_t whole_percent(double v) { return round_half_away(v * 100.0); }

std::string replace_all_n(std::string text, const std::string& n) {
  const std::string token = "{n}";
  // The search resumes behind the inserted text, so an n that itself held the token would not be
  // replaced again and the loop ends.
  for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + n.size()))
    text.replace(at, token.size(), n);
  return text;
}

// The record of `choices` whose id is the posture; {} when none.
const Json& posture_texts(const Json& target, std::string_view posture) {
  for (const Json& c : json::array_ref(target, "choices"))
    if (c.is_object() && json::get_text(c, "id") == posture) return c;
  return json::empty_object();
}

// An empty text in the content counts as missing, so writing "" for a label brings back the
// default and does not blank it.
std::string text_or(const Json& rec, std::string_view key, std::string_view fallback) {
  const std::string v = json::get_string(rec, key);
  return v.empty() ? std::string(fallback) : v;
}

struct BurnTerms {
  double bonus;
  std::int64_t years;
};
// The price and gain of the last stand: years of life against an added rate. A target without a
// branch of its own, such as "foundation", takes the general terms at the end.
BurnTerms burn_terms_for(std::string_view target) {
  if (target == "golden_core") return {NumericModel::get_core_burn_rate_bonus(), NumericModel::get_core_burn_lifespan()};
  if (target == "nascent_soul") return {NumericModel::get_gc_burn_rate_bonus(), NumericModel::get_gc_burn_lifespan()};
  if (target == "spirit_transformation")
    return {NumericModel::get_ys_burn_rate_bonus(), NumericModel::get_ys_burn_lifespan()};
  return {NumericModel::get_burn_rate_bonus(), NumericModel::get_burn_lifespan()};
}

// Narrower than is_assist_target: "foundation" takes assists but is not listed here, so its
// quality modifier stays 0.
bool quality_modified_target(std::string_view target) {
  return target == "golden_core" || target == "nascent_soul" || target == "spirit_transformation";
}

// The line for the wanderer's next delay: the first six in turn, then the last three again.
std::size_t xu_delay_line(std::int64_t delays) {
  const std::size_t n = BreakthroughEvent::XU_DELAY_RESULTS.size();
  const auto d = static_cast<std::size_t>(std::max<std::int64_t>(0, delays));
  return d < n ? d : n - 3 + (d - n) % 3;
}

// An empty record with room for its members: each key is new to it, so a
// card's records are placed member by member, never regrown.
Json record_with_room(std::size_t keys) {
  Json out(Json::value_t::object);
  out.get_ref<Json::object_t&>().reserve(keys);
  return out;
}

Json stat_chip(std::string text) {
  Json chip = record_with_room(2);
  Json::object_t& members = chip.get_ref<Json::object_t&>();
  members.emplace("kind", "stat");
  members.emplace("text", std::move(text));
  return chip;
}

// A rate hint: {rate} or {rate, extra}.
Json rate_hint(double rate, std::string extra = {}) {
  Json hint = record_with_room(2);
  Json::object_t& members = hint.get_ref<Json::object_t&>();
  members.emplace("rate", rate);
  if (!extra.empty()) members.emplace("extra", std::move(extra));
  return hint;
}

// What a gate's card takes from the content file and the contract alone, made
// once for both: each card copies its choices and fills in only what the life
// moves (the rates, the confirm line), so a card reads the gate's texts and
// the postures' failure costs once per content, not once per card.
struct GatePlan {
  // The contract generation the plan was made under; gate_plan compares it with the current one
  // and rebuilds the plan when they differ.
  std::uint64_t generation = 0;
  std::string id;
  std::string title;
  struct Posture {
    // Kept beside the choice because the rate and failure lookups need the id for each card,
    // without reading it back out of the record.
    std::string id;
    // Its texts in their place, the confirm line and the rate hint left empty at CONFIRM_AT and HINT_AT.
    Json choice;
    // By earlier failures at the gate: whether a failure costs enough years to
    // warn (1 or 0), -1 while not yet read.
    std::vector<std::int8_t> warns;
  };
  // Positions in the record that gate_choice builds: id 0, breakthrough_action 1, text 2,
  // result_success 3, result_failure 4, confirm_text 5, breakthrough_rate_hint 6. A member added
  // before these two, in gate_choice or make_gate_plan, must move both numbers, or the card would
  // write its confirm line and hint over other members.
  static constexpr std::size_t CONFIRM_AT = 5;
  static constexpr std::size_t HINT_AT = 6;
  std::vector<Posture> postures;
  // It has no confirm_text, so its hint is not at HINT_AT; the card finds it as the last member,
  // which means nothing may be added behind it.
  Json burn_life;  // the last stand, its rate hint left empty at its end
  std::string burn_extra;
  BurnTerms burn{};
  Json delay;  // the delay choice as the content words it
  // The wanderer's ways home: one per quality tier, or the one plain return.
  Json wanderer_returns;
};

// A choice of the gate card: its id, action and label, then its other members in order.
Json gate_choice(std::string_view id, std::string_view action, std::string text,
                 std::initializer_list<std::pair<const char*, Json>> more) {
  Json choice = record_with_room(3 + more.size());
  Json::object_t& members = choice.get_ref<Json::object_t&>();
  members.emplace("id", std::string(id));
  members.emplace("breakthrough_action", std::string(action));
  members.emplace("text", std::move(text));
  // Elements of an initializer_list are const, so the values are copied here, not moved. Their
  // order in the list becomes their order in the record, on which the position constants of
  // GatePlan rest.
  for (const auto& [key, value] : more) members.emplace(key, value);
  return choice;
}

// The warnings are kept for the first failure counts; a longer run is read each time.
constexpr std::int64_t KEPT_WARNS = 16;

// Reaches a member by position without a key search. It relies on the object keeping insertion
// order, and the position must be below the member count, since std::next checks nothing.
Json& member_at(Json& record, std::size_t at) {
  return std::next(record.get_ref<Json::object_t&>().begin(), static_cast<std::ptrdiff_t>(at))->second;
}

// Gathers what does not depend on the life. Postures and their order come from the contract, their
// wording from the target's content record, and each text missing there falls back to a built-in
// default. No random draw is made here, so building or rebuilding a plan leaves the later draws as
// they were.
GatePlan make_gate_plan(std::string_view target_id, const Json& target) {
  GatePlan plan;
  plan.generation = NumericModel::contract_generation();
  plan.id = text_or(target, "id", BreakthroughEvent::DEFAULT_ID);
  plan.title = text_or(target, "title", BreakthroughEvent::DEFAULT_TITLE);
  for (const Json& posture : NumericModel::get_breakthrough_options()) {
    std::string pid = json::get_string(posture, "id");
    // The id ties a posture to its texts, its rate and its failure cost, so an option without one
    // cannot be offered.
    if (pid.empty()) continue;
    const Json& texts = posture_texts(target, pid);
    Json choice = gate_choice(pid, "go", json::get_string(posture, "label", pid),
                              {{"result_success", text_or(texts, "result_success", BreakthroughEvent::DEFAULT_SUCCESS_TEXT)},
                               {"result_failure", text_or(texts, "result_failure", BreakthroughEvent::DEFAULT_FAILURE_TEXT)},
                               {"confirm_text", Json()},
                               {"breakthrough_rate_hint", Json()}});
    // gate_choice has already copied the id, so pid can be moved. The warnings start empty and are
    // filled by failure_warns as cards ask for them.
    plan.postures.push_back({std::move(pid), std::move(choice), {}});
  }

  plan.burn = burn_terms_for(target_id);
  // Years and bonus both come from the contract, so the finished hint text can be kept with the
  // plan and is renewed together with it.
  plan.burn_extra = tfmt(BreakthroughEvent::BURN_HINT, plan.burn.years, whole_percent(plan.burn.bonus));
  const Json& burn_texts = json::object_ref(target, "burn_choice");
  plan.burn_life = gate_choice(
      "burn_life", "go", text_or(burn_texts, "label", BreakthroughEvent::DEFAULT_BURN_LABEL),
      {{"result_success", text_or(burn_texts, "result_success", BreakthroughEvent::DEFAULT_BURN_SUCCESS)},
       {"result_failure", text_or(burn_texts, "result_failure", BreakthroughEvent::DEFAULT_BURN_FAILURE)},
       {"breakthrough_rate_hint", Json()}});

  const Json& delay_texts = json::object_ref(target, "delay_choice");
  plan.delay = gate_choice("delay", "delay", text_or(delay_texts, "label", BreakthroughEvent::DEFAULT_DELAY_LABEL),
                           {{"result_text", text_or(delay_texts, "result_text", BreakthroughEvent::DEFAULT_DELAY_RESULT)}});

  plan.wanderer_returns = Json::array();
  if (NumericModel::has_quality_tier(target_id)) {
    for (const Json& tier : NumericModel::get_quality_tiers_for(target_id)) {
      if (!tier.is_object()) continue;
      const std::string name = json::get_string(tier, "name");
      // A tier without an id uses its name, so the choice id becomes "xu_return_" followed by the
      // name.
      const std::string id = text_or(tier, "id", name);
      // Matched by the tier's name, not its id. A tier whose name is not in the table still gets
      // its choice, with the plain return text and no remark behind it.
      const auto eval = std::find_if(BreakthroughEvent::XU_TIER_EVAL.begin(), BreakthroughEvent::XU_TIER_EVAL.end(),
                                     [&](const auto& p) { return p.first == name; });
      plan.wanderer_returns.push_back(gate_choice(
          "xu_return_" + id, "go", tfmt(BreakthroughEvent::XU_RETURN_TIER_LABEL, name),
          {{"result_success", std::string(BreakthroughEvent::XU_RETURN_RESULT) +
                                  (eval != BreakthroughEvent::XU_TIER_EVAL.end() ? std::string(eval->second) : "")},
           {"result_failure", std::string(BreakthroughEvent::XU_RETURN_FAILURE)},
           {"confirm_text", std::string(BreakthroughEvent::XU_RETURN_CONFIRM)},
           {"quality_tier", name}}));
    }
  }
  // Covers a gate without quality tiers and a tier list without a usable record, so the wanderer's
  // card has at least one way through.
  if (plan.wanderer_returns.empty())
    plan.wanderer_returns.push_back(gate_choice("xu_return", "go", std::string(BreakthroughEvent::XU_RETURN_LABEL),
                                                {{"result_success", std::string(BreakthroughEvent::XU_RETURN_RESULT)},
                                                 {"result_failure", std::string(BreakthroughEvent::XU_RETURN_FAILURE)},
                                                 {"confirm_text", std::string(BreakthroughEvent::XU_RETURN_CONFIRM)}}));
  return plan;
}

// Whether a failure of the posture after `failures` earlier ones costs enough years to warn.
bool failure_warns(GatePlan::Posture& posture, std::string_view target_id, std::int64_t failures) {
  const auto read = [&] {
    return json::get_int(NumericModel::get_breakthrough_failure_params(posture.id, target_id, failures),
                         "failure_lifespan") >= BreakthroughEvent::FAILURE_LIFESPAN_PREVIEW_THRESHOLD;
  };
  // Counts outside 0 to 15 go straight to the model, which bounds the vector at sixteen entries
  // and keeps a negative count from becoming an index.
  if (failures < 0 || failures >= KEPT_WARNS) return read();
  const auto at = static_cast<std::size_t>(failures);
  // A first question about 3 failures grows the vector to four entries: slots 0 to 2 stay at -1,
  // not yet read, and slot 3 is filled by the next step.
  if (posture.warns.size() <= at) posture.warns.resize(at + 1, -1);
  if (posture.warns[at] < 0) posture.warns[at] = read() ? 1 : 0;
  return posture.warns[at] == 1;
}

// Targets and the plans made from them live in one record, so that a reset drops both and no plan
// outlasts the content it was worded from.
struct BreakthroughFileCache {
  bool loaded = false;
  Json targets = Json::object();
  // Each gate's plan, by target, made on its first card.
  std::vector<std::pair<std::string, GatePlan>> plans;
};
BreakthroughFileCache& breakthrough_file_cache() {
  static BreakthroughFileCache cache;
  return cache;
}

// The gate's plan, made again after the contract changes.
GatePlan& gate_plan(std::string_view target_id, const Json& target) {
  std::vector<std::pair<std::string, GatePlan>>& plans = breakthrough_file_cache().plans;
  auto kept = std::find_if(plans.begin(), plans.end(), [&](const auto& p) { return p.first == target_id; });
  if (kept == plans.end()) {
    plans.emplace_back(std::string(target_id), make_gate_plan(target_id, target));
    return plans.back().second;
  }
  // The plan is replaced in place, so its address stays the same, but its postures and their
  // remembered warnings are new.
  if (kept->second.generation != NumericModel::contract_generation()) kept->second = make_gate_plan(target_id, target);
  return kept->second;
}

// The card under construction: its six members in order, with room for the
// two the scheduler adds.
Json gate_card(const GatePlan& plan, std::string title, std::string description, Json choices, Json chips) {
  // Six members are placed below; the other two places are spare capacity and do not show up in
  // the card.
  Json card = record_with_room(8);
  Json::object_t& members = card.get_ref<Json::object_t&>();
  members.emplace("id", plan.id);
  members.emplace("event_mode", "choice");
  members.emplace("title", std::move(title));
  members.emplace("description_template", std::move(description));
  members.emplace("choices", std::move(choices));
  members.emplace("preview_chips", std::move(chips));
  return card;
}

}  // namespace

// Keeps the pointer as given; cards built afterwards read the stains and the resolve ledger
// through it.
void set_breakthrough_origin_view(BreakthroughOriginView* view) { g_breakthrough_origin_view = view; }

BreakthroughOriginView& breakthrough_origin_view() {
  return g_breakthrough_origin_view ? *g_breakthrough_origin_view : default_breakthrough_origin_view();
}

const std::array<std::string_view, 3> BreakthroughEvent::XU_LEADS = {
    "一路游山玩水，兴之所至，竟走到了这道关口前。关后是此方修士拼了半生也未必摸得着的门槛，于你不过一道门帘。",
    "你又一次站在关口前。是回去，还是再走走？这个问题问得多了，连你自己也有些倦了。",
    "关口还在那里，归路也还在那里。你在两者之间来回踱步，踱得脚下的石头都磨亮了，心里却越发说不清想要什么。"};
const std::array<std::string_view, 6> BreakthroughEvent::XU_DELAY_RESULTS = {
    "你转身又游了三年。山水还是好看的，只是归乡的念头淡了一层，心底却多了一根刺。",
    "又是三年。你走过的地方越来越多，想回去的心越来越淡，那根刺却越扎越深。",
    "你又在关前折回，往南走了三年。路边的客栈换了招牌，你竟想不起上回住的是哪一家，只记得那根刺还在。",
    "三年复三年。归意已淡得几乎看不见，执念却生了根，夜里常常把你从梦中拽醒。",
    "三年又过去了。有人问你从哪里来，你张了张嘴，先想起的竟是此方的一座山名。那根刺却不肯走。",
    "你又一次背过身去。这三年你记得的事不多，只记得每回走近关口，心里那点执念便要烫一下。"};
// Keyed by target id. "spirit_transformation" has no entry, so the wanderer's card shows the
// target's own text there.
const std::array<std::pair<std::string_view, std::string_view>, 4> BreakthroughEvent::XU_GATE_TEXT = {{
    {"qi", "此方凡人要熬干心血才引得一缕灵气入体，你只是吸了口山间的晨风。"},
    {"foundation", "旁人筑基要攒丹药、求洞府、拜长老护法，你只需把脚往前挪一寸。"},
    {"golden_core", "结丹之关，多少修士卡在丹火里烧尽了寿元；在你眼中，那团火不过是灶膛里的余烬。"},
    {"nascent_soul", "碎丹成婴是此界修士的生死大关，你却觉得，那不过是把一件旧衣裳换成新的。"},
}};
const std::array<std::string_view, 5> BreakthroughEvent::XU_ADVICE = {
    "同乡凑过来低声道：“挑最低的那个。走得慢些，回头的路才短。”",
    "同乡拍着你的肩膀笑：“要就要最好的！来都来了，总不能空着手回去。”",
    "同乡想了半天，说：“别挑最惹眼的那个。树大招风，人也一样。”",
    "同乡又把话绕了回来：“还是最低的稳妥。真的，听我一回。”",
    "同乡摆摆手：“这回我不说了。你自己的路，你自己挑。”"};
// The keys must equal the tier names of the contract letter for letter, because make_gate_plan
// looks them up by name.
const std::array<std::pair<std::string_view, std::string_view>, 9> BreakthroughEvent::XU_TIER_EVAL = {{
    {"天道筑基", "道基浑然无缝，往上的路一马平川。"},
    {"人道筑基", "道基稳当，只有几道细纹。够用了，你也清楚它差在哪里。"},
    {"凡道筑基", "道基上裂纹纵横，风大的夜里隐隐作痛。往后每一步，都得自己踩实。"},
    {"九转金丹", "金丹九转，纹路如老树年轮，往后的岁月都长在那一圈圈里。"},
    {"三转金丹", "三转浅淡，来历干净，不欠谁的，睡得安稳。"},
    {"假丹", "丹是空的，一晃便响。借来的东西总要还，好在追债的人找不到你的路。"},
    {"圆满元婴", "元婴生着你自己的脸，照镜子时，是它先同你打招呼。"},
    {"凝实元婴", "元婴差了几分火候，却站得稳，走得慢，等得起。"},
    {"虚影元婴", "元婴正午无影，隔着一层纱跟在你身后。"},
}};
// Keyed by the tag a life carries from an earlier gate. Some keys are also tier names and others
// are not, so this table cannot be indexed by tier.
const std::array<std::pair<std::string_view, std::string_view>, 6> BreakthroughEvent::CARRY_HINTS = {{
    {"天道筑基", "无瑕的道基一路铺到此关，脚下的路依旧平坦。"},
    {"凡道筑基", "道基上那道旧裂，比你先一步到了这道关口。"},
    {"九转丹成", "九转匀圆的金丹替你把这一关的路碾平了几分。"},
    {"假丹之瑕", "那颗借来的假丹尚在喘息，此刻反倒最急着帮你一把。"},
    {"圆满婴成", "圆满的元婴照着你的模样，先替你走过了这道关。"},
    {"虚影婴成", "那道虚影般的元婴，总是慢你半拍走在路上。"},
}};

std::string BreakthroughEvent::told_text(const Json& target, std::string_view key, std::string_view fallback) {
  const Json& tellings = json::array_ref(target, std::string(key) + "_variants");
  // One draw is spent as soon as the list has entries, even if the picked entry is empty or not a
  // string and the text then comes from the plain key or the fallback. An empty list spends none.
  if (!tellings.empty()) {
    const Json& picked =
        tellings[static_cast<std::size_t>(TextVariantRng::roll_index(static_cast<int>(tellings.size())))];
    if (picked.is_string() && !picked.get_ref<const std::string&>().empty()) return picked.get<std::string>();
  }
  return text_or(target, key, fallback);
}

std::string BreakthroughEvent::delay_result(std::string_view target_id, std::int64_t delays) {
  const Json& lines = json::array_ref(json::object_ref(json::object_ref(targets(), target_id), "delay_choice"),
                                      "result_text_variants");
  if (lines.empty()) return "";
  return json::to_string(lines[static_cast<std::size_t>(std::max<std::int64_t>(0, delays)) % lines.size()]);
}

// Gives the line for a life that comes back to a gate, or "" when there is nothing to say. The
// record must name one of two known reasons, a delay or a resonance, and each reason has its own
// counter and its own list of lines.
std::string BreakthroughEvent::return_text(std::string_view target_id, const Json& record, std::int64_t failures) {
  // The record stores the failure count at which the return was noted. Once another failure is
  // added the two differ, 2 against 3 for example, and the line is no longer shown.
  if (!json::has(record, RETURN_AT) || json::get_int(record, RETURN_AT) != failures) return "";
  const std::string by = json::get_string(record, RETURN_BY);
  const bool saved = by == RETURN_BY_RESONANCE;
  if (!saved && by != RETURN_BY_DELAY) return "";
  const std::int64_t times = json::get_int(record, saved ? RESONANCE_COUNT : "delay_count");
  const Json& lines = json::array_ref(get_breakthrough_target(target_id),
                                      saved ? "resonance_return_text_variants" : "return_text_variants");
  if (lines.empty() || times <= 0) return "";
  return json::to_string(lines[static_cast<std::size_t>(times - 1) % lines.size()]);
}

// "qi" is left out, so the first gate gets no assist or tag bonus, no last stand and no resolve
// choice.
bool BreakthroughEvent::is_assist_target(std::string_view target_id) {
  return target_id == "foundation" || target_id == "golden_core" || target_id == "nascent_soul" ||
         target_id == "spirit_transformation";
}

const Json& BreakthroughEvent::targets() {
  BreakthroughFileCache& cache = breakthrough_file_cache();
  if (cache.loaded) return cache.targets;
  // Marked before reading: a file that fails is reported once, not retried.
  cache.loaded = true;
  JsonRead read = ContentDir::read_json(CONTENT_PATH);
  switch (read.status) {
    case ReadStatus::missing:
      logf("BreakthroughEvent: 缺少 %s", CONTENT_PATH);
      return cache.targets;
    case ReadStatus::unreadable:
      logf("BreakthroughEvent: 无法读取 %s", CONTENT_PATH);
      return cache.targets;
    case ReadStatus::empty:
    case ReadStatus::bad_json:
      logf("BreakthroughEvent: %s 解析失败", CONTENT_PATH);
      return cache.targets;
    case ReadStatus::ok:
      break;
  }
  if (!read.value.is_object()) {
    logf("BreakthroughEvent: %s 解析失败", CONTENT_PATH);
    return cache.targets;
  }
  // A value that is not an object is dropped here, so to later lookups its gate looks like an
  // unknown one.
  for (const auto& [key, value] : json::object_ref(read.value, "targets").items())
    if (value.is_object()) cache.targets[key] = value;
  return cache.targets;
}

// Throws away targets and plans together; references to either must not be kept across this call.
void BreakthroughEvent::reset_for_tests() { breakthrough_file_cache() = BreakthroughFileCache{}; }

const Json& BreakthroughEvent::get_breakthrough_target(std::string_view target_id) {
  const Json* t = json::find(targets(), target_id);
  return t && t->is_object() ? *t : json::empty_object();
}

std::string BreakthroughEvent::assist_chip_text(const Json& assists, const Json& assist_variants,
                                                std::string_view target_id, double assist_display) {
  std::string text = tfmt("助力 %+d%%", whole_percent(assist_display));
  // Sums the variant bonuses without scale or cap, to tell a bonus that was cut at the cap from
  // one that merely reaches it. With a cap of 0.30 and a scale of 1, a raw sum of 0.35 is marked
  // as capped, while exactly 0.30 is not. The 1e-9 margins absorb floating-point error.
  double raw = 0.0;
  for (const Json& a : assists.is_array() ? assists : json::empty_array()) {
    const std::string category = json::loose_text(a);
    raw += NumericModel::get_variant_rate_bonus(category, json::get_string(assist_variants, category), target_id);
  }
  const double cap = NumericModel::get_assist_rate_bonus_cap();
  const bool at_cap = std::fabs(assist_display - cap) <= 1e-9;
  const bool capped = assists.is_array() && !assists.empty() && at_cap &&
                      raw * NumericModel::get_assist_rate_scale(target_id) > cap + 1e-9;
  return text + (capped ? "（封顶·冲关即耗尽）" : "（冲关即耗尽）");
}

Json BreakthroughEvent::build_choice_event(const GameState& game, std::string_view target_id, const Json& assists_in,
                                           bool last_stand_prompted, bool can_delay, const Json& /*assist_names*/,
                                           std::int64_t failures, const Json& assist_variants_in,
                                           double delay_bonus, std::string_view opening) {
  // A target without a content record gives {}, which callers can tell from a card because a card
  // has members.
  const Json* found = json::find(targets(), target_id);
  if (!found || !found->is_object()) return Json::object();
  const Json& target = *found;
  GatePlan& plan = gate_plan(target_id, target);
  // Read in place: the record's lists are only read while the card is built.
  const Json& assists = assists_in.is_array() ? assists_in : json::empty_array();
  const Json& assist_variants = assist_variants_in.is_object() ? assist_variants_in : json::empty_object();
  if (game.get_talent_id() == XU_TALENT_ID)
    return build_wanderer_card(game, target_id, target, assists, assist_variants);

  // 2. What the life brings to the gate.
  const std::string_view rank = game.get_table_rank();
  const std::string_view rarity = game.skills_held().get_primary_skill_rarity();
  // The demon value plus the surcharge for black market stains. The same sum feeds the rates and
  // the warning line near the end, so the text and the numbers agree.
  const std::int64_t inner_demon =
      game.get_stat("inner_demon") +
      round_half_away(NumericModel::get_origin_stain_demon_surcharge(breakthrough_origin_view().black_market_stains()));
  const bool assist_gate = is_assist_target(target_id);
  const bool quality_gate = quality_modified_target(target_id);
  // The held tags, read in place and only for a gate whose bonuses read them (the first gate's do not).
  const NumericModel::TagTexts tags(assist_gate || quality_gate ? game.tag_list() : json::empty_array());

  // 3. Bonuses.
  const double assist_bonus =
      assist_gate ? NumericModel::get_assists_rate_bonus(assists, rank, target_id, assist_variants) : 0.0;
  const double tag_bonus = assist_gate ? NumericModel::get_tag_breakthrough_bonus(tags, target_id, assists, rank) : 0.0;
  const double thunder = game.has_tag(THUNDER_TAG) ? THUNDER_BONUS : 0.0;
  const double stain = game.demon_stain_stage() >= 2 ? NumericModel::get_demon_stain_rate_bonus(target_id) : 0.0;
  // These four enter the model as one number, so the model's terms cannot give them back singly;
  // the chips below read the local variables for them.
  const double effective = assist_bonus + tag_bonus + thunder + stain;
  // Kept out of the sum above: it is added after the model has worked out a rate, in each place
  // where a rate is offered.
  const double quality_mod = quality_gate ? NumericModel::get_quality_rate_modifier(tags, target_id) : 0.0;
  const double injury = game.breakthroughs().get_injury_breakthrough_penalty();
  // Pity counts failures on its own, through yize, and not by the failures argument, which steers
  // the texts and the cost warning.
  const double pity = NumericModel::get_breakthrough_pity_bonus(game.yize().get_breakthrough_pity_failures(target_id));

  // 4. One choice per posture, copied from the plan with its rate filled in.
  Json choices(Json::value_t::array);
  Json::array_t& options = choices.get_ref<Json::array_t&>();
  // Three extra places for the last stand, the resolve burn and the delay, so appending them does
  // not move the posture choices.
  options.reserve(plan.postures.size() + 3);
  // Stays empty when the contract offers no "steady" posture; the card then has no chips, and the
  // last stand asks the model for the steady rate itself.
  std::optional<NumericModel::BreakthroughRateTerms> steady_terms;
  // Drawn once before the loop, so the postures share one confirm line and their number does not
  // change how many draws are made.
  const std::string confirm = told_text(target, "confirm_text", DEFAULT_CONFIRM_TEXT);
  // What the life brings is the same for every posture: worked out once.
  const NumericModel::BreakthroughLifeTerms life = NumericModel::get_breakthrough_life_terms(
      rank, rarity, inner_demon, target_id, effective, injury, pity, delay_bonus);
  for (GatePlan::Posture& posture : plan.postures) {
    const NumericModel::BreakthroughRateTerms terms = NumericModel::get_breakthrough_rate_terms(posture.id, life);
    // The floor is applied last, so a negative quality modifier cannot push the offered rate below
    // RATE_FLOOR.
    const double rate = std::max(terms[NumericModel::RateTerm::rate] + quality_mod, RATE_FLOOR);
    if (posture.id == "steady") steady_terms = terms;
    // A copy of the plan's record: the plan is shared between cards and must keep its
    // placeholders.
    Json& choice = options.emplace_back(posture.choice);
    member_at(choice, GatePlan::CONFIRM_AT) = confirm;
    member_at(choice, GatePlan::HINT_AT) =
        rate_hint(rate, failure_warns(posture, target_id, failures) ? std::string(FAILURE_LIFESPAN_PREVIEW_TEXT)
                                                                    : std::string());
  }

  // 5. Description by attempt.
  std::string description;
  const Json& variants = json::array_ref(target, "text_variants");
  bool from_variant = false;
  if (!variants.empty()) {
    // Failures pick the telling, and counts past the end stay on the last one: with three
    // variants, 0, 1 and 2 failures read their own and 5 failures read index 2.
    const std::size_t at = static_cast<std::size_t>(
        clamp_low_first<std::int64_t>(failures, 0, static_cast<std::int64_t>(variants.size()) - 1));
    if (variants[at].is_string() && !variants[at].get_ref<const std::string&>().empty()) {
      description = variants[at].get<std::string>();
      from_variant = true;
    }
    // The first attempt has tellings of its own; the later ones speak of the failures.
    if (failures == 0)
      if (std::string first = told_text(target, "first_text", ""); !first.empty()) description = std::move(first);
    if (!opening.empty()) description = std::string(opening);
  }
  if (from_variant) {
    const std::string footnote = json::get_string(target, "variant_footnote");
    // The footnote counts attempts, not failures: after two failures {n} becomes the Chinese
    // numeral for 3.
    if (failures > 0 && !footnote.empty()) description += "\n" + replace_all_n(footnote, RarityTable::age_to_chinese(failures + 1));
    const std::string pity_hint = json::get_string(target, "pity_hint");
    if (failures >= 2 && !pity_hint.empty()) description += "\n" + pity_hint;
  } else {
    description = json::get_string(target, "text");
  }

  // 6. The carried quality tag that moves this gate, at most one line.
  if (quality_mod != 0.0) {
    // any_of stops at the first tag for which the callback returns true, and that is what limits
    // the card to one such line.
    tags.any_of([&](std::string_view tag) {
      const auto hint = std::find_if(CARRY_HINTS.begin(), CARRY_HINTS.end(), [&](const auto& p) { return p.first == tag; });
      if (hint == CARRY_HINTS.end()) return false;
      // Asks the model about this tag alone. The total modifier may come from another held tag,
      // and a hint for one that does nothing at this gate would mislead.
      if (NumericModel::get_quality_rate_modifier({tag}, target_id) == 0.0) return false;
      description += "\n" + std::string(hint->second);
      return true;
    });
  }

  // 7. Preview chips from the steady posture.
  Json chips(Json::value_t::array);
  if (steady_terms) {
    using T = NumericModel::RateTerm;
    chips.get_ref<Json::array_t&>().reserve(8);
    auto term = [&](T t) { return (*steady_terms)[t]; };
    // Tests the unrounded value and leaves out the chip for a term of 0. The base rate passes
    // true, so it is shown even at 0.
    auto add = [&](std::string_view tmpl, double value, bool always = false) {
      if (always || value != 0.0) chips.push_back(stat_chip(tfmt(tmpl, whole_percent(value))));
    };
    add("关口底气 %+d%%", term(T::base_rate), true);
    if (term(T::talent_bonus) != 0.0)
      chips.push_back(stat_chip(game.get_talent_root_display() + tfmt(" %+d%%", whole_percent(term(T::talent_bonus)))));
    add("功法 %+d%%", term(T::skill_bonus));
    // Two terms share one chip, so it shows their sum and is left out when that sum is 0.
    add("法宝神通 %+d%%", term(T::talisman_bonus) + term(T::shentong_bonus));
    add("命格 %+d%%", term(T::ming_bonus));
    add("所持 %+d%%", term(T::possession_bonus));
    if (assist_bonus + tag_bonus != 0.0)
      chips.push_back(stat_chip(assist_chip_text(assists, assist_variants, target_id, assist_bonus + tag_bonus)));
    add("雷破万障 %+d%%", thunder);
    add("魔染 %+d%%", stain);
    add("道痕 %+d%%", term(T::origin_bonus));
    add("遗泽 %+d%%", term(T::yize_bonus));
    // Both penalties are taken as positive amounts, since the template writes the minus sign
    // itself.
    const double penalty = term(T::demon_penalty) + term(T::injury_penalty);
    if (penalty != 0.0) chips.push_back(stat_chip(tfmt("心魔伤弊 -%d%%", whole_percent(penalty))));
    add("保底 %+d%%", pity);
    add("沉淀 %+d%%", delay_bonus);
    if (NumericModel::has_quality_tier(target_id)) {
      // The tier is the one the steady build score reaches now, a forecast and not a result.
      const std::string tier = json::get_string(NumericModel::get_quality_tier(term(T::build_score), target_id), "name");
      if (!tier.empty()) chips.push_back(stat_chip(tfmt("可望冲击%s", tier)));
    }
  }

  // The steady posture's rate, as its choice above already worked it out.
  const double steady_rate =
      steady_terms
          ? (*steady_terms)[NumericModel::RateTerm::rate]
          : NumericModel::get_breakthrough_rate_terms("steady", life)[NumericModel::RateTerm::rate];
  // 8. Last stand.
  if (assist_gate && last_stand_prompted) {
    // With a steady rate of 0.40, a burn bonus of 0.15 and a quality modifier of -0.05, the last
    // stand offers 0.50.
    const double rate = std::max(steady_rate + plan.burn.bonus + quality_mod, RATE_FLOOR);
    Json& choice = options.emplace_back(plan.burn_life);
    member_at(choice, choice.size() - 1) = rate_hint(rate, plan.burn_extra);
  }
  // 9. Resolve burn for a poor family's child.
  BreakthroughOriginView& origin = breakthrough_origin_view();
  if (assist_gate && game.get_origin_id() == "hanmen" && game.get_realm_index() <= 3 && origin.can_burn_resolve(3)) {
    const std::int64_t stored = json::get_int(origin.get_resolve_ledger(), "resolve");
    // Points are limited first and the resulting rate second. If 30 points are stored, 20 may
    // burn, each is worth 0.01 and the rate cap is 0.15, then 20 points give 0.20, cut to 0.15.
    // This method deducts nothing; the hint names the points to burn, the points held and the
    // gain.
    const std::int64_t burned = std::min(stored, NumericModel::get_origin_resolve_burn_points_cap());
    const double bonus = std::min(static_cast<double>(burned) * NumericModel::get_origin_resolve_rate_per_point(),
                                  NumericModel::get_origin_resolve_burn_rate_cap());
    const double rate = std::max(steady_rate + bonus + quality_mod, RATE_FLOOR);
    options.push_back(gate_choice(
        "burn_resolve", "go", std::string(RESOLVE_LABEL),
        {{"result_success", std::string(RESOLVE_SUCCESS)},
         {"result_failure", std::string(RESOLVE_FAILURE)},
         {"breakthrough_rate_hint", rate_hint(rate, tfmt(RESOLVE_HINT, burned, stored, whole_percent(bonus)))}}));
  }
  // 10. Delay.
  if (can_delay) options.push_back(plan.delay);
  // 11.
  if (inner_demon >= DEMON_WARNING_LINE_AT) description += "\n" + std::string(DEMON_WARNING_LINE);

  return gate_card(plan, plan.title, std::move(description), std::move(choices), std::move(chips));
}

// The card for the wanderer talent. It offers no rates: his choices are ready-made returns from
// the plan, and with quality tiers he picks the tier himself. The caller's opening, failure count
// and delay permission do not reach this method.
Json BreakthroughEvent::build_wanderer_card(const GameState& game, std::string_view target_id, const Json& target,
                                            const Json& assists, const Json& assist_variants) {
  const GatePlan& plan = gate_plan(target_id, target);
  const std::int64_t delays = game.get_dao_counter("xu.delay");
  // No delay yet reads lead 0, one or two delays read lead 1, and three or more read lead 2.
  const std::size_t pair = delays <= 0 ? 0 : delays <= 2 ? 1 : 2;
  std::string description(XU_LEADS[pair]);
  const auto gate = std::find_if(XU_GATE_TEXT.begin(), XU_GATE_TEXT.end(),
                                 [&](const auto& p) { return p.first == target_id; });
  description += "\n" + (gate != XU_GATE_TEXT.end() ? std::string(gate->second) : json::get_string(target, "text"));
  // The fellow says farewell in the qi years and is met again only after the
  // foundation, so no advice of his is given at its gate; nor at any once he
  // stopped coming, where the draws are still made so the life plays on as it would.
  if (game.has_tag(XU_FELLOW_TAG) && target_id != "foundation" && TextVariantRng::roll_index(100) < 35) {
    // The bound 5 is the size of XU_ADVICE and must follow it when advice is added or removed.
    const std::string_view advice = XU_ADVICE[static_cast<std::size_t>(TextVariantRng::roll_index(5))];
    if (!game.has_tag(XU_FELLOW_GONE_TAG)) description += "\n" + std::string(advice);
  }

  // Copied because the delay choice may be appended next, and the plan's own list must stay as it
  // is for later cards.
  Json choices = plan.wanderer_returns;
  // With a lifespan of 1 or less there is no delay to choose, and the returns are all that is
  // left.
  if (game.get_stat("lifespan") > 1)
    choices.push_back(gate_choice("delay", "delay", std::string(XU_DELAY_LABEL),
                                  {{"result_text", std::string(XU_DELAY_RESULTS[xu_delay_line(delays)])}}));

  Json chips(Json::value_t::array);
  if (is_assist_target(target_id)) {
    const std::string_view rank = game.get_table_rank();
    // The same sum of assist and tag bonus that the ordinary card shows, so the chip reads alike
    // on both. Here it is display only, as no rate is worked out from it.
    const double display = NumericModel::get_assists_rate_bonus(assists, rank, target_id, assist_variants) +
                           NumericModel::get_tag_breakthrough_bonus(NumericModel::TagTexts(game.tag_list()), target_id, assists, rank);
    if (display != 0.0) chips.push_back(stat_chip(assist_chip_text(assists, assist_variants, target_id, display)));
  }
  // The card keeps the gate's id from the plan but carries the wanderer's title in place of the
  // gate's.
  return gate_card(plan, std::string(XU_TITLE), std::move(description), std::move(choices), std::move(chips));
}

}  // namespace xianlu
