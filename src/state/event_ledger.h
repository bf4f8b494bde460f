#pragma once
// EventLedger: possession uids for the life and a typed ledger of its
// happenings, both kept on the character record.

#include <cstdint>
#include <string_view>

#include "core/json.h"

namespace xianlu::EventLedger {

// The record's `ledger_uid_next` (1 when missing); stores the next one.
std::int64_t next_uid(Json& character);
// Numbers, in list order, every possession without a uid; ensures `ledger`.
void ensure_possession_uids(Json& character);
// Stores a copy of `entry` with `seq` = the ledger's length before it.
void append(Json& character, const Json& entry);
// Appends a fateful row pointing at a choice-log entry.
void mark_fateful(Json& character, std::int64_t choice_log_index, std::int64_t stakes);
// History rows, choice-log rows and stored rows of the wanted types (all when
// empty), sorted by `seq`.
Json query(const Json& character, const Json& choice_log, const Json& types);
// Number of stored rows.
std::int64_t size(const Json& character);

}  // namespace xianlu::EventLedger
