// The identity tokens of card and result texts: the character's name and
// titles, realm, sect and skill, the spouse and the root's elements. One
// resolver for the card builder, the cards that bypass it and the settlement.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"
#include "event/scheduler/event_scheduler.h"
#include "event/scheduler/text_pipeline.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

// In the order the values are documented; the order does not matter to a
// one-pass scan, since no token begins another.
constexpr std::array<std::string_view, 12> IDENTITY_TOKENS = {
    "{player_name}", "{dao_title}",   "{dao_honor}",   "{realm_name}",     "{sect_name}",       "{skill_name}",
    "{spouse_name}", "{spouse_she}",  "{spouse_call}", "{lover_she}",      "{talent_element}",  "{talent_element_b}"};

enum Token { PLAYER, TITLE, HONOR, REALM, SECT, SKILL, SPOUSE, SPOUSE_SHE, SPOUSE_CALL, LOVER_SHE, ELEMENT, ELEMENT_B };

// The token starting at `pos`, or -1.
int token_at(std::string_view s, std::size_t pos) {
  for (std::size_t i = 0; i < IDENTITY_TOKENS.size(); ++i)
    if (s.compare(pos, IDENTITY_TOKENS[i].size(), IDENTITY_TOKENS[i]) == 0) return static_cast<int>(i);
  return -1;
}

// A name the screens cannot show as written.
bool unshowable(const std::string& name) { return name.find('#') != std::string::npos; }

}  // namespace

std::string TextPipeline::_resolve_identity_placeholders(const std::string& s, const Json& qi_state,
                                                         const Json& fd_state) const {
  if (s.empty() || s.find('{') == std::string::npos) return s;

  // Values are worked out only for the tokens the text holds.
  std::array<std::optional<std::string>, IDENTITY_TOKENS.size()> values;
  const auto value = [&](int token) -> const std::string& {
    std::optional<std::string>& slot = values[static_cast<std::size_t>(token)];
    if (slot) return *slot;
    switch (token) {
      case PLAYER: {
        std::string name = _s._game.get_character_name();
        slot = unshowable(name) ? std::string("无名修士") : name;
        break;
      }
      case TITLE:
      case HONOR: {
        const std::string title = token == TITLE ? _s._game.get_dao_title_name() : _s._game.get_dao_title_honor();
        if (title.empty() || unshowable(title)) {
          std::string name = _s._game.get_character_name();
          slot = unshowable(name) ? std::string("无名修士") : name;
        } else {
          slot = title;
        }
        break;
      }
      case REALM: slot = _s._game.get_realm_name(); break;
      case SECT:
        slot = json::get_string(qi_state, "sect_name");
        break;
      case SKILL:
        slot = json::get_string(qi_state, "skill_name");
        break;
      case SPOUSE: {
        std::string name = json::get_string(fd_state, "spouse_name");
        slot = name.empty() ? std::string("道侣") : name;
        break;
      }
      case SPOUSE_SHE:
        slot = json::get_string(fd_state, "spouse_gender") == "male" ? "他" : "她";
        break;
      case SPOUSE_CALL: slot = _s._game.get_gender() == "female" ? "娘子" : "夫君"; break;
      case LOVER_SHE: slot = _s._game.get_gender() == "female" ? "他" : "她"; break;
      case ELEMENT:
      case ELEMENT_B: {
        const std::vector<std::string> elements = _s._game.get_talent_element_names();
        const std::size_t i = token == ELEMENT ? 0 : 1;
        slot = i < elements.size() ? elements[i] : std::string();
        break;
      }
      default:
        slot = std::string();
    }
    return *slot;
  };

  // One pass: what is put in (a player's name, a title) is never scanned again.
  std::string out;
  out.reserve(s.size() + 16);
  std::size_t pos = 0;
  while (pos < s.size()) {
    const std::size_t brace = s.find('{', pos);
    if (brace == std::string::npos) {
      out.append(s, pos, std::string::npos);
      break;
    }
    out.append(s, pos, brace - pos);
    const int token = token_at(s, brace);
    if (token < 0) {
      out.push_back('{');
      pos = brace + 1;
      continue;
    }
    out += value(token);
    pos = brace + IDENTITY_TOKENS[static_cast<std::size_t>(token)].size();
  }
  return out;
}

}  // namespace xianlu
