#pragma once
// Identity endings and epilogues: who a character was may replace the way it
// died (a registry entry picked by the stable hash of the life), or add one
// closing sentence for an epic talent or a treasured possession.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "hooks/run_end_views.h"

namespace xianlu {

namespace LateGameDefinitions {
// The 15 identity entries, in pick order (records with the registry's keys).
const Json& IDENTITY_ENDING_REGISTRY();
}  // namespace LateGameDefinitions

namespace EndingJudge {

inline constexpr std::array<std::string_view, 7> IDENTITY_RECEPTACLE_TYPES = {
    "breakthrough_death",       "demon_death",          "qi_lifespan_end",    "foundation_lifespan_end",
    "golden_core_lifespan_end", "nascent_lifespan_end", "spirit_lifespan_end"};
inline constexpr const char* IDENTITY_PICK_SALT = "identity_ending_v1";
inline constexpr const char* IDENTITY_DEFAULT_NAME = "此人";
inline constexpr std::array<std::string_view, 5> IDENTITY_EPIC_TALENT_IDS = {
    "tianlinggen", "jianlinggen", "xulinggen", "xuanlinggen", "yilinggen"};
const std::array<std::pair<std::string_view, std::string_view>, 5>& IDENTITY_TALENT_EPILOGUES();
// The treasure's last lines, "{item}" standing for the name of the one the life holds.
const std::array<std::string_view, 5>& IDENTITY_POSSESSION_EPILOGUES();

Json apply_identity_ending(const Json& character, const Json& ending, const Json& candidates = Json::array());
Json append_identity_epilogue(const Json& character, const Json& ending);
// The identity ending made for `ending`, or null when the ending stays.
Json identity_ending_for(const Json& character, const Json& ending, const Json& candidates = Json::array());
// The text `ending` takes with its epilogue, or "" when it takes none.
std::string identity_epilogue_text(const Json& character, const Json& ending);
Json _collect_identity_candidates(const Json& character, std::string_view death_type,
                                  const Json& registry = Json::array());
bool _has_possession_at_rarity(const Json& character, std::string_view rarity);
std::string identity_seed_text(const Json& character, const Json& ending);
Json weighted_identity_pick(const Json& entries, const std::string& seed_text);
std::string _identity_epilogue_sentence(const Json& character);

// The door GameState's end of a life goes through.
class IdentityEndings : public IdentityEndingView {
 public:
  Json apply_identity_ending(const Json& character, Json ending) const override;
  Json append_identity_epilogue(const Json& character, Json ending) const override;
};

}  // namespace EndingJudge
}  // namespace xianlu
