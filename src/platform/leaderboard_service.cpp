/*
 * Sends scores to the platform's leaderboards and turns its later receipts into signals, cached
 * ranks and diagnostics text. Each platform call answers twice: at once with accepted or refused,
 * and later through the leaderboard_result signal, which _on_leaderboard_result() hands to a
 * handler by op. Submissions, rank queries and entry queries each allow one request in flight,
 * with their own state and timer. process_frame() must be called regularly, since it alone gives
 * up on receipts that do not come. Failed scores wait in the retry queue until the platform next
 * reports ready.
 */
#include "platform/leaderboard_service.h"

#include <algorithm>

#include "core/format.h"
#include "core/log.h"
#include "dao_marks/dao_mark_definitions.h"
#include "dao_marks/dao_mark_tier_rules.h"
#include "platform/leaderboard_score_codec.h"
#include "platform/taptap_service.h"
#include "store/save_manager.h"

namespace xianlu {

namespace {

const char* board_bool_text(bool v) { return v ? "true" : "false"; }

// A receipt may name the board it answers, at its top or in its response.
std::string receipt_board(const Json& result) {
  // An empty answer means the receipt names no board; _handle_rank_receipt() then credits it to
  // the query in flight.
  std::string board = json::get_string(result, "leaderboard_id");
  if (board.empty()) board = json::get_string(json::object_ref(result, "response"), "leaderboard_id");
  return board;
}

}  // namespace

LeaderboardService::LeaderboardService(TapTapService& platform, SaveManager& saves)
    : _platform(platform), _saves(saves) {
  // On other platforms nothing is connected, so no receipts arrive and both connection handles
  // stay unset for the destructor.
  if (_platform.platform_name() != "Android") return;
  _result_conn = _platform.leaderboard_result.connect([this](const Json& r) { _on_leaderboard_result(r); });
  _auth_conn = _platform.auth_state_changed.connect(
      [this](const std::string& state, const Json& payload) { _on_auth_state_changed(state, payload); });
  // The platform may have become ready before this object connected, and that change would not be
  // signalled again, so the ready work is started by hand.
  if (_platform.get_auth_state() == TapTapService::STATE_READY) _on_platform_ready();
}

LeaderboardService::~LeaderboardService() {
  // Both callbacks capture this, so they must be gone before the object is. It also means the
  // platform has to outlive this service.
  if (_result_conn) _platform.leaderboard_result.disconnect(_result_conn);
  if (_auth_conn) _platform.auth_state_changed.disconnect(_auth_conn);
}

// --- submitting

void LeaderboardService::submit_daohen(std::int64_t progress, std::int64_t points) {
  // The submitted value is at least 1, while the tier is worked out from the raw progress.
  // Progress 0 therefore sends 1 to the total board and to the tier board that belongs to 0.
  const std::int64_t count = std::max<std::int64_t>(progress, 1);
  _submit_items(LeaderboardScoreCodec::build_daohen_items(count, points,
                                                         DaoMarkTierRules::tier_index_for_total(progress)));
}

void LeaderboardService::submit_ending_score(std::int64_t score) {
  _submit_items(Json::array({LeaderboardScoreCodec::build_ending_item(score)}));
}

// Starts a submission, or parks the items in _waiting while another one is in flight. An empty
// list returns at once, so callers can pass on an empty waiting list without a check.
void LeaderboardService::_submit_items(const Json& items) {
  if (!items.is_array() || items.empty()) return;
  if (_submit_in_flight) {
    for (const Json& item : items) _waiting.push_back(item);
    return;
  }
  // Kept until the receipt or the timeout, because a receipt is handled without its items: these
  // are what a failure puts back in the retry queue.
  _in_flight_items = items;
  _in_flight_brief = _brief(items);
  Json r = _platform.leaderboard_submit(items);
  if (!json::to_bool(r["ok"], false)) {
    _submit_line = "同步拒绝｜" + _in_flight_brief + "｜" + _result_text(r);
    _in_flight_brief = "（无）";
    _in_flight_items = Json::array();
    // A refusal at once leaves nothing in flight, so the flag stays false and the next submission
    // can go straight out. Codes listed as non-retryable drop the items, since sending them again
    // is ruled out.
    if (!_non_retryable(json::get_string(r, "code"))) _enqueue_retry(items);
    return;
  }
  _submit_line = "已受理待回执｜" + _in_flight_brief + "｜" + _result_text(r);
  _submit_in_flight = true;
  _submit_elapsed = 0.0;
}

// Holds at most one item per board, the one with the higher score. If 12 is queued, a 15 replaces
// it in the same place and a 9 is dropped. Beyond RETRY_QUEUE_MAX the oldest entries are removed
// from the front.
void LeaderboardService::_enqueue_retry(const Json& items) {
  for (const Json& item : items) {
    if (!item.is_object()) continue;
    const std::string board = json::get_string(item, "leaderboard_id");
    auto queued = std::find_if(_retry_queue.begin(), _retry_queue.end(),
                               [&](const Json& q) { return json::get_string(q, "leaderboard_id") == board; });
    if (queued == _retry_queue.end())
      _retry_queue.push_back(item);
    else if (json::get_int(item, "score") > json::get_int(*queued, "score"))
      *queued = item;
  }
  while (_retry_queue.size() > RETRY_QUEUE_MAX) _retry_queue.erase(_retry_queue.begin());
}

bool LeaderboardService::_non_retryable(const std::string& code) {
  for (const char* c : NON_RETRYABLE_SUBMIT_CODES)
    if (code == c) return true;
  return false;
}

// Returns a copy as a Json array, the shape _submit_items() takes; the queue itself is unchanged.
Json LeaderboardService::retry_queue() const {
  Json out = Json::array();
  for (const Json& item : _retry_queue) out.push_back(item);
  return out;
}

// --- receipts

void LeaderboardService::_on_leaderboard_result(const Json& result) {
  // Failures are logged here for every op, before the handlers run, so a receipt that a handler
  // goes on to ignore still leaves a trace.
  const std::string op = json::get_string(result, "op");
  if (!json::to_bool(result.value("ok", Json()), false))
    logf("[LeaderboardDiag] op=%s ok=false code=%s msg=%s", op, json::loose_text(result.value("code", Json())),
         json::loose_text(result.value("message", Json())));
  if (op == "submit")
    _handle_submit_receipt(result);
  else if (op == "my_rank")
    _handle_rank_receipt(result);
  else if (op == "scores" || op == "centered")
    _handle_entries_receipt(result);
}

void LeaderboardService::_handle_submit_receipt(const Json& result) {
  const bool ok = json::to_bool(result.value("ok", Json()), false);
  _submit_line = tfmt("回执%s｜%s｜%s", ok ? "受理" : "失败", _in_flight_brief, _result_text(result));
  // Copied before the fields are reset. The reset has to come before _submit_items() below, which
  // would otherwise see a submission in flight and park the waiting items again.
  Json items = _in_flight_items;
  _submit_in_flight = false;
  _in_flight_items = Json::array();
  _in_flight_brief = "（无）";
  if (ok) {
    // Scores that arrived during the flight leave together as one new submission.
    Json waiting = Json::array();
    for (const Json& item : _waiting) waiting.push_back(item);
    _waiting.clear();
    _submit_items(waiting);
    return;
  }
  if (!_non_retryable(json::get_string(result, "code"))) _enqueue_retry(items);
}

void LeaderboardService::_handle_rank_receipt(const Json& result) {
  // With no query in flight the receipt is late, its query having already timed out, and is
  // ignored.
  if (_rank_in_flight.empty()) return;
  // A receipt for another board belongs to a query long given up.
  const std::string named = receipt_board(result);
  if (!named.empty() && named != _rank_in_flight) return;
  const std::string board = _rank_in_flight;
  // Released before any signal is emitted, so a listener can call fetch_my_rank() from its
  // callback without being turned away as busy.
  _rank_in_flight.clear();
  if (!json::to_bool(result.value("ok", Json()), false)) {
    _rank_line = "回执失败｜board=" + board + "｜" + _result_text(result);
    daohen_rank_state.emit(board, RANK_STATE_FAILED);
    return;
  }
  const Json* response = json::find(result, "response");
  const Json* score = response && response->is_object() ? json::find(*response, "current_user_score") : nullptr;
  if (score && score->is_object() && !score->empty()) {
    const std::int64_t rank = json::get_int(*score, "rank");
    const std::int64_t value = json::get_int(*score, "score");
    // Cached before the signal, so a listener that asks get_cached_rank() finds the new value. A
    // rank below 1 is cached too but announced as unranked.
    _rank_cache[board] = Json{{"rank", rank}, {"score", value}};
    _rank_line = tfmt("回执有名次｜board=%s｜rank=%d score=%d", board, rank, value);
    // The signal carries an int, so a larger 64-bit rank is held to INT32_MAX instead of being cut
    // by the cast.
    daohen_rank_state.emit(board, rank >= 1 ? static_cast<int>(std::min<std::int64_t>(rank, INT32_MAX))
                                            : RANK_STATE_UNRANKED);
    return;
  }
  // A successful receipt without a score is not cached, so the next fetch_my_rank() asks the
  // platform again.
  _rank_line = "回执无成绩（未上榜/换档/被屏蔽同形）｜board=" + board;
  daohen_rank_state.emit(board, RANK_STATE_UNRANKED);
}

void LeaderboardService::_handle_entries_receipt(const Json& result) {
  _entries_elapsed = 0.0;
  if (_entries_queue.empty()) return;
  // The request in flight is the front of the queue, so the receipt is credited to that entry and
  // its board.
  const Json head = _entries_queue.front();
  _entries_queue.pop_front();
  const std::string board = json::get_string(head, "board_id");
  if (json::to_bool(result.value("ok", Json()), false)) {
    const Json* response = json::find(result, "response");
    if (response && response->is_object()) {
      const Json* scores = json::find(*response, "scores");
      // A missing scores field, or one that is not an array, is reported as an empty board and not
      // as an error.
      const Json entries = scores && scores->is_array() ? *scores : Json::array();
      _entries_line = tfmt("回执｜board=%s｜%d 条", board, static_cast<int>(entries.size()));
      board_entries_loaded.emit(board, entries);
    } else {
      _entries_line = "回执异常（response 非字典）｜board=" + board;
      logf("[LeaderboardDiag] op=entries 回执异常 response 非字典 board=%s", board);
    }
  } else {
    _entries_line = "回执失败｜board=" + board + "｜" + _result_text(result);
  }
  // Runs after success and failure alike, so one bad board does not stall the requests behind it.
  _send_entries_head();
}

// --- ready

void LeaderboardService::_on_auth_state_changed(const std::string& state, const Json&) {
  if (state == TapTapService::STATE_READY) _on_platform_ready();
}

void LeaderboardService::_on_platform_ready() {
  if (!_retry_queue.empty()) {
    // Copied and cleared before sending: a refusal puts the items back through _enqueue_retry(),
    // and clearing afterwards would lose them.
    Json items = retry_queue();
    _retry_queue.clear();
    _submit_items(items);
  }
  // The retry queue is flushed at every ready state, but the profile's progress is sent once in
  // the lifetime of this object. If the flush above was accepted, this submission waits behind it.
  if (_resubmitted_once) return;
  _resubmitted_once = true;
  const auto [count, points] = _profile_progress();
  if (count > 0) submit_daohen(count, points);
}

std::pair<std::int64_t, std::int64_t> LeaderboardService::_profile_progress() const {
  ProfileStore::View view = _saves.profile_store().get_user_profile_view();
  const Json* marks = view ? json::find(*view, "dao_marks") : nullptr;
  if (!marks || !marks->is_object()) return {0, 0};
  const Json* nodes = json::find(*marks, "nodes");
  // The lit marks may be stored as an array or as an object; the number of elements counts either
  // way. Anything else counts as 0, and _on_platform_ready() then submits nothing.
  const std::int64_t count = nodes && (nodes->is_array() || nodes->is_object()) ? nodes->size() : 0;
  return {count, json::get_int(*marks, "total_points")};
}

// --- ranks

Json LeaderboardService::fetch_my_rank(const std::string& board_id, const std::string& collection) {
  // A cached rank is returned directly and no signal follows. In the other cases the return value
  // is an empty object and the outcome comes through daohen_rank_state. A caller that wants a
  // fresh rank must call invalidate_rank_cache() first.
  if (auto it = _rank_cache.find(board_id); it != _rank_cache.end()) return it->second;
  // Rank queries are not queued. The newcomer is told it failed, even for the same board, while
  // the running query goes on undisturbed.
  if (!_rank_in_flight.empty()) {
    _rank_line = tfmt("在途挤占｜board=%s active=%s", board_id, _rank_in_flight);
    logf("[LeaderboardDiag] op=my_rank busy board=%s active=%s", board_id, _rank_in_flight);
    daohen_rank_state.emit(board_id, RANK_STATE_FAILED);
    return Json::object();
  }
  Json r = _platform.leaderboard_my_rank(board_id, collection);
  if (!json::to_bool(r["ok"], false)) {
    _rank_line = "同步拒绝｜board=" + board_id + "｜" + _result_text(r);
    logf("[LeaderboardDiag] op=my_rank sync_fail board=%s code=%s msg=%s", board_id,
         json::loose_text(r.value("code", Json())), json::loose_text(r.value("message", Json())));
    daohen_rank_state.emit(board_id, RANK_STATE_FAILED);
    return Json::object();
  }
  // Marked as in flight only after the platform accepted, so a refused query does not block the
  // next one. The timer restarts with it.
  _rank_in_flight = board_id;
  _rank_elapsed = 0.0;
  return Json::object();
}

Json LeaderboardService::get_cached_rank(const std::string& board_id) const {
  auto it = _rank_cache.find(board_id);
  return it == _rank_cache.end() ? Json::object() : it->second;
}

void LeaderboardService::invalidate_rank_cache(const std::string& board_id) {
  // An empty board id clears the whole cache.
  if (board_id.empty())
    _rank_cache.clear();
  else
    _rank_cache.erase(board_id);
}

// --- entries

Json LeaderboardService::fetch_top_entries(const std::string& board_id, const std::string& collection) {
  _entries_queue.push_back(Json{{"op", "scores"}, {"board_id", board_id}, {"collection", collection}, {"max_count", 0}});
  // A size of 1 means nothing was ahead of this request, so it goes out now. Otherwise the
  // receipt, refusal or timeout of the one before it moves the queue on.
  if (_entries_queue.size() == 1) _send_entries_head();
  return Json::object();
}

Json LeaderboardService::fetch_centered_entries(const std::string& board_id, std::int64_t max_count,
                                                const std::string& collection) {
  _entries_queue.push_back(
      Json{{"op", "centered"}, {"board_id", board_id}, {"collection", collection}, {"max_count", max_count}});
  if (_entries_queue.size() == 1) _send_entries_head();
  return Json::object();
}

void LeaderboardService::_send_entries_head() {
  // Sends the front request and leaves it in the queue while its receipt is awaited. A refused
  // request is dropped and the next one tried, so with three queued and the first refused, the
  // second goes out in the same call. The loop ends at the first acceptance or when the queue is
  // empty.
  while (!_entries_queue.empty()) {
    const Json head = _entries_queue.front();
    const std::string board = json::get_string(head, "board_id");
    const std::string collection = json::get_string(head, "collection", "PUBLIC");
    Json r = json::get_string(head, "op") == "centered"
                 ? _platform.leaderboard_centered(board, collection, "", json::get_int(head, "max_count", 9))
                 : _platform.leaderboard_scores(board, collection);
    // The limit is counted for each request, so time spent on the one before must not carry over.
    _entries_elapsed = 0.0;
    if (json::to_bool(r["ok"], false)) return;
    _entries_queue.pop_front();
    _entries_line = "同步拒绝｜board=" + board + "｜" + _result_text(r);
    logf("[LeaderboardDiag] op=entries sync_fail board=%s code=%s msg=%s", board,
         json::loose_text(r.value("code", Json())), json::loose_text(r.value("message", Json())));
  }
}

Json LeaderboardService::open_official_board(const std::string& board_id, const std::string& collection) {
  return _platform.leaderboard_open(board_id, collection);
}

// --- time limits

void LeaderboardService::process_frame(double delta_sec) {
  // Time adds up only while a rank query is pending, and the place is freed before FAILED is
  // emitted so that a listener can ask again.
  if (!_rank_in_flight.empty()) {
    _rank_elapsed += delta_sec;
    if (_rank_elapsed >= rank_query_timeout_sec) {
      const std::string board = _rank_in_flight;
      _rank_in_flight.clear();
      _rank_line = tfmt("%s（%.1fs 无回执）｜board=%s", "timeout", rank_query_timeout_sec, board);
      logf("[LeaderboardDiag] op=my_rank %s board=%s ⇒ 释放在途占位并发 FAILED", "timeout", board);
      daohen_rank_state.emit(board, RANK_STATE_FAILED);
    }
  }
  if (!_entries_queue.empty()) {
    _entries_elapsed += delta_sec;
    if (_entries_elapsed >= entries_query_timeout_sec) {
      const std::string board = json::get_string(_entries_queue.front(), "board_id");
      // The timed-out request must leave the queue before _send_entries_head(), which would send
      // the same one again.
      _entries_queue.pop_front();
      _entries_line = tfmt("%s（%.1fs 无回执）｜board=%s", "timeout", entries_query_timeout_sec, board);
      logf("[LeaderboardDiag] op=entries %s board=%s ⇒ 出队补发下一条（剩 %d）", "timeout", board,
           static_cast<int>(_entries_queue.size()));
      _entries_elapsed = 0.0;
      _send_entries_head();
    }
  }
  if (_submit_in_flight) {
    _submit_elapsed += delta_sec;
    // A receipt that never comes must not hold every later score back.
    if (_submit_elapsed >= SUBMIT_RECEIPT_TIMEOUT_SEC) {
      // Without a receipt the outcome is unknown, so the items are treated as failed and kept for
      // a retry. The in-flight state is cleared before the waiting items are sent, for the same
      // reason as in _handle_submit_receipt().
      Json items = _in_flight_items;
      _submit_line = tfmt("%s（%.1fs 无回执）｜%s", "timeout", SUBMIT_RECEIPT_TIMEOUT_SEC, _in_flight_brief);
      logf("[LeaderboardDiag] op=submit %s items=%s ⇒ 转入补发队列", "timeout", _in_flight_brief);
      _submit_in_flight = false;
      _in_flight_items = Json::array();
      _in_flight_brief = "（无）";
      _enqueue_retry(items);
      Json waiting = Json::array();
      for (const Json& item : _waiting) waiting.push_back(item);
      _waiting.clear();
      _submit_items(waiting);
    }
  }
}

// --- texts

std::string LeaderboardService::_brief(const Json& items) {
  // Two items with score 12 on boards X and Y give "X=12, Y=12"; entries that are not objects are
  // left out.
  std::string out;
  for (const Json& item : items) {
    if (!item.is_object()) continue;
    std::string board = json::get_string(item, "leaderboard_id");
    if (board.empty()) board = "?";
    out += (out.empty() ? "" : ", ") + tfmt("%s=%d", board, json::get_int(item, "score"));
  }
  return out;
}

std::string LeaderboardService::_result_text(const Json& result) {
  // Absent or empty fields show as "-", so a bare refusal reads "ok=false code=- msg=-".
  std::string code = json::loose_text(result.value("code", Json()));
  std::string message = json::loose_text(result.value("message", Json()));
  return tfmt("ok=%s code=%s msg=%s", board_bool_text(json::to_bool(result.value("ok", Json()), false)),
              code.empty() ? "-" : code, message.empty() ? "-" : message);
}

// Reads the profile anew at each call, while the status texts are those left by the latest
// submission, rank query and entry query. The submit value applies the same minimum of 1 as
// submit_daohen(), so a profile without marks shows 1.
std::vector<std::string> LeaderboardService::get_diagnostics_lines() const {
  const auto [count, points] = _profile_progress();
  const int tier = DaoMarkTierRules::tier_index_for_total(count);
  const std::int64_t catalogue = static_cast<std::int64_t>(DaoMarkDefinitions::NODES().size());
  return {
      tfmt("道痕 %d/%d 节点 · 道点 %d/%d · 档位 %d（%s）", count, catalogue, points,
           DaoMarkDefinitions::get_total_possible_points(), tier, DaoMarkTierRules::tier_key_for_total(count)),
      tfmt("本次提交值 %d（数量直计，cap %d）· 档榜 %s · 总榜 %s",
           LeaderboardScoreCodec::encode_daohen(std::max<std::int64_t>(count, 1)),
           LeaderboardScoreCodec::DAOHEN_COUNT_MAX, LeaderboardScoreCodec::board_for_tier(tier),
           std::string(LeaderboardScoreCodec::BOARD_DAOHEN_TOTAL)),
      "最近提交：" + _submit_line,
      "最近名次查询：" + _rank_line,
      tfmt("最近明细拉取：%s · 明细队列 %d 项", _entries_line, static_cast<int>(_entries_queue.size())),
      tfmt("在途名次查询：%s · 补发队列 %d 项 · 名次缓存 %d 榜 · 提交在途 %s",
           _rank_in_flight.empty() ? std::string("无") : _rank_in_flight, static_cast<int>(_retry_queue.size()),
           static_cast<int>(_rank_cache.size()), board_bool_text(_submit_in_flight)),
  };
}

}  // namespace xianlu
