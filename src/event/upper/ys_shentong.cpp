// Divine abilities of the nascent soul: the ability file, the offer of the
// first awakening (a sword cultivator's sword ability among it), the second
// awakening at 62% of the realm's threshold and the two awakening cards.

#include <algorithm>
#include <string>
#include <vector>

#include "core/format.h"
#include "core/random.h"
#include "core/text_variant.h"
#include "data/run_name_sampler.h"
#include "event/event_state.h"
#include "event/scheduler/event_scheduler.h"
#include "event/upper/awakening_pick.h"
#include "event/upper/upper_realm_lines.h"
#include "state/game_state.h"

namespace xianlu {

const Json& UpperRealmLines::_load_shentong() { return EventScheduler::load_content_file(GameState::SHENTONG_PATH); }

namespace {

// This life's share of the ability list the demon path flag names, objects only.
std::vector<const Json*> shentong_life_share(const Json& file, bool demon, Json& holder) {
  const Json& list = json::array_ref(file, demon ? "demon_shentong" : "shentong");
  // The returned pointers point into holder, so the caller has to keep it alive and unchanged for
  // as long as it uses them. That is why both rolls declare their share beside the entries.
  holder = RunNameSampler::subpool(list, demon ? "shentong_demon" : "shentong");
  std::vector<const Json*> out;
  for (const Json& e : holder)
    if (e.is_object()) out.push_back(&e);
  return out;
}

}  // namespace

Json UpperRealmLines::_roll_shentong_choices() const {
  const bool demon = _s._game.is_demon_path_active();
  Json share;
  const std::vector<const Json*> entries = shentong_life_share(_load_shentong(), demon, share);
  // Less than a full hand gives an empty array, which _run_ys_phase_checks takes as no awakening.
  // Both sizes are tested because entries leaves out members that are not objects.
  if (share.size() < SHENTONG_PRESENT_COUNT || entries.size() < SHENTONG_PRESENT_COUNT) return Json::array();
  Json offer = awakening::draw_distinct(entries, SHENTONG_PRESENT_COUNT);
  // The sword pick belongs to the ordinary list only; a demon-path offer stays as drawn.
  if (!demon && _has_sword_tag()) {
    // The names are copied out of the offer, so they stay valid when the offer itself is moved
    // away in the call below. They tell the sword pick what is already in the hand.
    std::vector<std::string> drawn;
    for (const Json& pick : offer) drawn.push_back(json::get_string(pick, "name"));
    offer = _inject_sword_pick(std::move(offer), _pick_sword_shentong(drawn));
  }
  return offer;
}

// Searches the whole ability list, not this life's share, so a sword ability can turn up that the
// share left out.
Json UpperRealmLines::_pick_sword_shentong(const std::vector<std::string>& exclude) const {
  return awakening::pick_sword(json::array_ref(_load_shentong(), "shentong"), SWORD_SHENTONG_NAMES, exclude);
}

std::string UpperRealmLines::_pick_shentong_text() const {
  const Json& texts = json::array_ref(_load_shentong(), _s._game.is_demon_path_active() ? "demon_texts" : "texts");
  // An empty list must return here, since the draw below needs at least one entry. An entry that
  // is not a string, or is an empty one, ends in the same default text.
  if (texts.empty()) return SHENTONG_DEFAULT_TEXT;
  const Json& pick = texts[global_rng().below(static_cast<std::uint32_t>(texts.size()))];
  const std::string text = pick.is_string() ? pick.get<std::string>() : "";
  return text.empty() ? std::string(SHENTONG_DEFAULT_TEXT) : text;
}

void UpperRealmLines::_maybe_shentong_echo(EventState& state) {
  Json& ys = state.ys_state;
  // Only a character who had the first card gets the second, and only once.
  if (json::get_bool(ys, "shentong_echo_done") || !json::get_bool(ys, "shentong_done")) return;
  const std::int64_t t4 = _upper_threshold(4);
  // Compared as fractions, without cutting to a whole number. With a ratio of 0.62, a threshold of
  // 1000 opens the second awakening at 620.
  if (t4 <= 0 || static_cast<double>(_s._game.get_stat("cultivation")) < static_cast<double>(t4) * SHENTONG_ECHO_RATIO)
    return;
  // Set before the draw, so an offer that comes back empty still uses up the one chance.
  ys["shentong_echo_done"] = true;
  Json offer = _roll_shentong_echo_choices();
  if (offer.empty()) return;
  // Stored under its own key, so the first awakening's choices stay as they were. The slot is
  // armed only after this, once the card has something to show.
  ys["shentong_echo_choices"] = std::move(offer);
  state.chain(4).set_event(std::string(YS_SHENTONG_ECHO_CHAIN_ID));
  state.played_ids.add(std::string(YS_SHENTONG_ECHO_CHAIN_ID));
}

// Unlike the first roll, this one asks for no minimum number of entries and adds no sword pick.
Json UpperRealmLines::_roll_shentong_echo_choices() const {
  Json share;
  std::vector<const Json*> entries = shentong_life_share(_load_shentong(), _s._game.is_demon_path_active(), share);
  // Drops abilities whose tag the character already carries, such as the one gained from the first
  // card, whose choice adds exactly this tag.
  std::erase_if(entries, [this](const Json* e) { return _s._game.has_tag(json::get_string(*e, "tag")); });
  return awakening::draw_distinct(std::move(entries), SHENTONG_PRESENT_COUNT);
}

Json UpperRealmLines::_build_shentong_event(const EventState& state) const {
  const Json& ys = state.ys_state;
  // The id waiting in slot 4 decides which awakening is built, so the slot must still be armed
  // when this runs.
  const bool echo = state.chain(4).event_id() == YS_SHENTONG_ECHO_CHAIN_ID;
  std::string text;
  if (echo) {
    // Rolled anew at each build, while the first awakening's text was drawn once at arming and is
    // read from ys_state.
    text = std::string(SHENTONG_ECHO_TEXTS[static_cast<std::size_t>(
        TextVariantRng::roll_index(static_cast<int>(SHENTONG_ECHO_TEXTS.size())))]);
  } else {
    text = json::get_string(ys, "shentong_text");
    if (text.empty()) text = SHENTONG_DEFAULT_TEXT;
  }
  Json choices = Json::array();
  for (const Json& pick : json::array_ref(ys, echo ? "shentong_echo_choices" : "shentong_choices")) {
    if (!pick.is_object()) continue;
    std::string result_text = json::get_string(pick, "result_text");
    if (result_text.empty()) result_text = SHENTONG_DEFAULT_RESULT_TEXT;
    // Numbered by the choices already kept, not by the position in the offer, so a skipped entry
    // leaves no gap: an object, a null and an object become shentong_0 and shentong_1. The only
    // effect is the tag.
    choices.push_back(Json{{"id", tfmt("shentong_%d", static_cast<std::int64_t>(choices.size()))},
                           {"text", json::get_string(pick, "name")},
                           {"result_text", std::move(result_text)},
                           {"effects", Json::array({Json{{"type", "tag_add"},
                                                         {"tag", json::get_string(pick, "tag")},
                                                         {"category", "ming"},
                                                         {"rarity", json::get_string(pick, "rarity")}}})}});
  }
  return Json{{"id", std::string(echo ? YS_SHENTONG_ECHO_CHAIN_ID : YS_SHENTONG_CHAIN_ID)},
              {"mode", "choice"},
              {"stage", "nascent_soul"},
              {"title", echo ? "神通再觉" : "神通觉醒"},
              {"text", std::move(text)},
              {"choices", std::move(choices)},
              {"advance_override", 1}};
}

}  // namespace xianlu
