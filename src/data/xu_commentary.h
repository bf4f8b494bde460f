#pragma once
// XuCommentary: the wanderer's remark on the realm of a breakthrough gate,
// told against how the wanderer's home sees it.

#include <string>
#include <string_view>

namespace xianlu::XuCommentary {

// The remark for the target ("qi" .. "spirit_transformation"); the road-home
// remark for any other id.
std::string note_for(std::string_view target);

}  // namespace xianlu::XuCommentary
