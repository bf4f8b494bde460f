#pragma once
// What the end of a life and the reveal queue read of catalogues built
// later: the identity endings and epilogues, the end-of-life Dao marks and
// the reveal cards. Each registers itself with GameState; unregistered,
// GameState keeps the ending as judged, finds no marks and knows no reveal.

#include "core/json.h"

namespace xianlu {

class IdentityEndingView {
 public:
  virtual ~IdentityEndingView() = default;
  // The identity ending that replaces `ending`, or `ending` itself. Taken and
  // given back whole, so an ending left as it was is never copied.
  virtual Json apply_identity_ending(const Json& character, Json ending) const = 0;
  // `ending` with its identity epilogue sentence, or `ending` itself.
  virtual Json append_identity_epilogue(const Json& character, Json ending) const = 0;
};

class DaoMarkEvaluatorView {
 public:
  virtual ~DaoMarkEvaluatorView() = default;
  // Copies of every mark the finished life meets, each with its evidence.
  virtual Json evaluate(const Json& character, const Json& ending) const = 0;
};

class RevealCatalogView {
 public:
  virtual ~RevealCatalogView() = default;
  // A copy of the reveal's payload, {} for an unknown id.
  virtual Json get_payload(const std::string& reveal_id) const = 0;
};

}  // namespace xianlu
