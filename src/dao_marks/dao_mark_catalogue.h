#pragma once
// The judge's own reading of the mark catalogue, found once per process, and
// the parts of a DaoMarkContext, each read from a few members of the
// snapshot: the judge of every row builds them all, the mid-run judge that
// keeps what it read (dao_mark_mid_run_judge.h) only those whose members moved.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/json.h"
#include "core/text_key_hash.h"
#include "dao_marks/dao_mark_conditions.h"
#include "dao_marks/dao_mark_evaluator_context.h"

namespace xianlu::DaoMarkEvaluator {

// A catalogue row as the judge reads it: the catalogue never changes, so its
// ids, anchors and compiled conditions are found once per process.
struct CatalogueRow {
  const Json* row = nullptr;
  std::string_view id;
  bool end_run_only = false;
  const Json* anchor = nullptr;  // null unless a non-empty record
  MarkCondition condition;
  // The anchor's scope, counter and threshold, read once.
  bool anchor_in_profile = false;
  std::string anchor_name;
  std::int64_t anchor_min = 1;
};

struct Catalogue {
  std::vector<CatalogueRow> rows;
  // Each tag a gated row needs, with the places of the rows that need it: a
  // life's held tags open the gated rows worth judging.
  std::unordered_map<std::string_view, std::vector<std::uint16_t>, TextKeyHash, std::equal_to<>> gated_rows_by_tag;
  // The same for the ending types an ending-gated row needs.
  std::unordered_map<std::string_view, std::vector<std::uint16_t>, TextKeyHash, std::equal_to<>> gated_rows_by_ending;
  // Trimmed id -> the places of its rows, as the settlement names marks.
  std::unordered_map<std::string, std::vector<std::uint16_t>, TextKeyHash, std::equal_to<>> rows_by_id;
};

const Catalogue& catalogue();

// Per catalogue row, what the context opens of its gates: a tag it needs is
// held (ROW_TAGS_OPEN), an ending it needs is the one reached (ROW_ENDING_OPEN).
inline constexpr unsigned char ROW_TAGS_OPEN = 1, ROW_ENDING_OPEN = 2;
std::vector<unsigned char> row_openings(const DaoMarkContext& context);
// Whether the row lights for the context; `open` says a gated row's tags
// let it be judged. Its evidence is written only when it lights.
bool judge_row(const CatalogueRow& row, bool open, const DaoMarkContext& context, std::string& evidence);
// The same, its gates opened by `open` (its row_openings entry): a row closed
// to the life is passed over here, without a call (most rows are).
inline bool judge_catalogue_row(const CatalogueRow& row, unsigned char open, const DaoMarkContext& context,
                                std::string& evidence) {
  if (!row.anchor &&
      ((row.condition.gated && !(open & ROW_TAGS_OPEN)) || (row.condition.ending_gated && !(open & ROW_ENDING_OPEN)) ||
       (row.condition.origin_slot != NO_ORIGIN_SLOT && !_origin_answer_at(row.condition.origin_slot, context))))
    return false;
  return judge_row(row, (open & ROW_TAGS_OPEN) != 0, context, evidence);
}
// A copy of the catalogue row with its evidence, as the judge answers it.
Json earned_mark_of(const Json& row, std::string evidence);
// The rows that lit, by place in the catalogue, with their evidence.
using LitRows = std::vector<std::pair<std::uint16_t, std::string>>;
// The marks every row the context opens lights, in catalogue order (mid-run:
// none only judged at a life's end; none of `passed_over`); `lit` gets the
// rows that lit too.
Json judge_catalogue_rows(const DaoMarkContext& context, bool mid_run, std::span<const unsigned char> passed_over = {},
                          LitRows* lit = nullptr);

// The parts of a context and the snapshot members each reads.
namespace context_parts {
// `tags`: tags, tag_set, loose_tags, shentong_tags.
void read_tags(DaoMarkContext& context, const Json& snapshot);
// The snapshot's tags as read_tags reads them (in order, empty ones dropped),
// as texts of their own; whether the snapshot's tags read as such texts; and
// the tag parts read from them (the context views the texts).
std::vector<std::string> tag_texts(const Json& snapshot);
bool tags_read_as(const Json& snapshot, const std::vector<std::string>& texts);
void read_tag_texts(DaoMarkContext& context, const std::vector<std::string>& texts);
// shentong_tags from `tags`: the held divine arts, in the tags' order.
void read_shentong_tags(DaoMarkContext& context);
// `dao_mark_signals` and the tag set: recorded_signals and signals.
void read_signals(DaoMarkContext& context, const Json& snapshot);
// Whether holding the tag counts towards a signal (read_signals reads no other tag).
bool counts_toward_signals(std::string_view tag);
// The ending's type, base type and title.
void read_ending(DaoMarkContext& context);
// `terminal_state`, `realm`, `origin_id`, `origin_tag`, `talent_id`,
// `talent_tag`, `name`, `talent_root`, `prelude_relic_states`,
// `prelude_relic_triggered`, `past_lives_star_faction`.
void read_identity(DaoMarkContext& context, const Json& snapshot);
// `stats`: the inner demon and fortune.
void read_stats(DaoMarkContext& context, const Json& snapshot);
// The same from the two stats themselves (null for one the stats lack).
void read_stat_values(DaoMarkContext& context, const Json* inner_demon, const Json* fortune);
// `possessions`: the highest ranks held.
void read_possessions(DaoMarkContext& context, const Json& snapshot);
// `dao_counters`, `profile_counters`, `resolve_ledger`, `incense_ledger`, `chain_flags`.
void read_records(DaoMarkContext& context, const Json& snapshot);
// Every part of the snapshot's context but its tag parts and signals, which
// read none of these.
DaoMarkContext context_but_tags(const Json& snapshot, const Json& ending);
}  // namespace context_parts

}  // namespace xianlu::DaoMarkEvaluator
