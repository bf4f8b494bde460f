/*
 * Loads the tuning contract on the first lookup and answers key paths from it. Getters go through
 * _contract_find, which triggers the load and yields null when the contract is empty or the path
 * is absent; the typed getters then return their fallback. A failed load therefore looks like an
 * empty contract to callers.
 */
#include "numeric/numeric_contract.h"

#include "core/content.h"
#include "core/log.h"

namespace xianlu::NumericModel {

namespace {

Json g_contract = Json::object();
bool g_contract_loaded = false;

}  // namespace

void _load_contract() {
  if (g_contract_loaded) return;
  g_contract_loaded = true;  // one attempt per process, whatever its outcome
  JsonRead read = ContentDir::read_json(CONTRACT_PATH);
  switch (read.status) {
    case ReadStatus::missing:
      logf("NumericModel: 缺少 %s，使用内置回退数值", CONTRACT_PATH);
      return;
    case ReadStatus::unreadable:
      logf("NumericModel: 无法读取 %s", CONTRACT_PATH);
      return;
    case ReadStatus::empty:
    case ReadStatus::bad_json:
      logf("NumericModel: %s 解析失败", CONTRACT_PATH);
      return;
    case ReadStatus::ok:
      break;
  }
  // A file that parses but has another root, such as a list, is dropped too, so g_contract stays
  // an object.
  if (!read.value.is_object()) {
    logf("NumericModel: %s 解析失败", CONTRACT_PATH);
    return;
  }
  g_contract = std::move(read.value);
}

const Json* _contract_find(std::initializer_list<std::string_view> path) {
  _load_contract();
  if (g_contract.empty()) return nullptr;
  return json::at_path(g_contract, path);
}

Json _contract_value(std::initializer_list<std::string_view> path, const Json& fallback) {
  const Json* v = _contract_find(path);
  return v ? *v : fallback;
}

double _contract_real(std::initializer_list<std::string_view> path, double fallback) {
  const Json* v = _contract_find(path);
  return v ? json::to_real(*v, fallback) : fallback;
}

std::int64_t _contract_int(std::initializer_list<std::string_view> path, std::int64_t fallback) {
  const Json* v = _contract_find(path);
  return v ? json::to_int(*v, fallback) : fallback;
}

bool _contract_bool(std::initializer_list<std::string_view> path, bool fallback) {
  const Json* v = _contract_find(path);
  return v ? json::to_bool(*v, fallback) : fallback;
}

std::string _contract_string(std::initializer_list<std::string_view> path, const std::string& fallback) {
  const Json* v = _contract_find(path);
  return v ? json::to_string(*v, fallback) : fallback;
}

// Pointers from an earlier _contract_find must not be used after this call. The generation bump
// makes caches holding the old number rebuild on their next use.
void reset_for_tests() {
  g_contract = Json::object();
  g_contract_loaded = false;
  ++detail::g_contract_generation;
}

}  // namespace xianlu::NumericModel
