#pragma once
// The normal form of a profile's text lists and counts: what the normaliser
// gives, and what the saves that keep a stored list as it stands hold it to.

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/json.h"
#include "core/text_key_hash.h"

namespace xianlu::profile_normal_form {

// Sets of ids and texts looked up once each: a word or two of the text hashed, no call.
using TextSet = std::unordered_set<std::string_view, TextKeyHash>;

// Trimmed texts, empty and repeated entries dropped, first occurrence kept.
std::vector<std::string> clean_text_list(const Json* stored);
// The texts move into the array: every caller is done with its list.
Json to_array(std::vector<std::string> list);
// Whether trimming leaves the text as it is.
bool is_trimmed(const std::string& s);
// The fulfillment counts as the normaliser keeps them: clean, in tier order.
Json normal_fulfillment_counts(const Json* stored);
// The same in place: counts already so (a settled copy's, most saves) stand as they are.
void normalize_fulfillment_counts(Json& counts);

}  // namespace xianlu::profile_normal_form
