#include <gtest/gtest.h>
#include <utf8.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "core/content.h"
#include "core/content_read_ahead.h"
#include "core/files.h"
#include "core/format.h"
#include "core/hash.h"
#include "core/json.h"
#include "core/log.h"
#include "core/random.h"
#include "core/signal.h"
#include "core/text.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

TEST(Json, ReadersFallBackOnMissingOrMistypedKeys) {
  Json obj = Json::parse(R"({"n": 2.9, "neg": -2.9, "i": 3, "s": "x", "b": true, "arr": [1, "a", 2]})");
  EXPECT_EQ(json::get_int(obj, "n"), 2);
  EXPECT_EQ(json::get_int(obj, "neg"), -2);
  EXPECT_EQ(json::get_int(obj, "s", 7), 7);
  EXPECT_EQ(json::get_int(obj, "missing", 5), 5);
  EXPECT_DOUBLE_EQ(json::get_real(obj, "i"), 3.0);
  EXPECT_EQ(json::get_string(obj, "n", "d"), "d");
  EXPECT_EQ(json::get_text(obj, "s"), "x");
  EXPECT_EQ(json::get_text(obj, "n", "d"), "d");  // a number is not a text
  EXPECT_EQ(json::get_text(obj, "missing"), "");
  // Keys of one length and first letter are told apart; the empty key is a key.
  const Json alike = Json::parse(R"({"ab": 1, "ac": 2, "": 3, "b": 4})");
  EXPECT_EQ(json::get_int(alike, "ac"), 2);
  EXPECT_EQ(json::get_int(alike, ""), 3);
  EXPECT_EQ(json::find(alike, "ad"), nullptr);
  EXPECT_TRUE(json::get_bool(obj, "b"));
  EXPECT_FALSE(json::get_bool(obj, "i", false));  // a number is not a bool
  EXPECT_EQ(json::string_list(obj["arr"]), std::vector<std::string>{"a"});
  EXPECT_TRUE(json::get_object(obj, "arr").empty());
  EXPECT_EQ(json::get_array(Json(5), "x").size(), 0u);
}

TEST(Json, ReadsStayRightWhileALargeRecordChanges) {
  // Large records keep an index of their keys; every change below moves or
  // replaces what it points at.
  Json record = Json::object();
  for (int i = 0; i < 30; ++i) record["k" + std::to_string(i)] = i;
  EXPECT_EQ(json::get_int(record, "k20"), 20);
  record.erase("k3");
  EXPECT_EQ(json::get_int(record, "k20"), 20);
  EXPECT_EQ(json::get_int(record, "k3", -1), -1);
  record.erase("k20");
  EXPECT_EQ(json::find(record, "k20"), nullptr);
  record["k20"] = 99;  // back at the end
  EXPECT_EQ(json::get_int(record, "k20"), 99);
  Json reversed = Json::object();
  for (int i = 29; i >= 0; --i) reversed["k" + std::to_string(i)] = 100 + i;
  record = reversed;  // same place, other order
  EXPECT_EQ(json::get_int(record, "k20"), 120);
  EXPECT_EQ(json::get_int(record, "k3"), 103);
}

TEST(Json, RoundingAndClampRules) {
  struct Case { double in; std::int64_t rounded, truncated; };
  for (auto c : std::vector<Case>{{2.5, 3, 2}, {-2.5, -3, -2}, {2.4, 2, 2}, {-0.5, -1, 0}, {0.49, 0, 0}}) {
    EXPECT_EQ(round_half_away(c.in), c.rounded) << c.in;
    EXPECT_EQ(trunc_to_int(c.in), c.truncated) << c.in;
  }
  EXPECT_EQ(clamp_low_first(5, 10, 3), 10);  // lower bound first, even past high
  EXPECT_EQ(clamp_low_first(-1, 0, 3), 0);
  EXPECT_EQ(clamp_low_first(9, 0, 3), 3);
}

TEST(Json, PathsAndIntegerKeys) {
  Json root = Json::parse(R"({"a": {"b": {"c": null}}, "l": [1]})");
  ASSERT_NE(json::at_path(root, {"a", "b", "c"}), nullptr);
  EXPECT_TRUE(json::at_path(root, {"a", "b", "c"})->is_null());
  EXPECT_EQ(json::at_path(root, {"l", "0"}), nullptr);  // lists are never indexed
  EXPECT_EQ(json::int_key("3"), 3);
  EXPECT_EQ(json::int_key("-2"), -2);
  EXPECT_FALSE(json::int_key("3a").has_value());
  EXPECT_FALSE(json::int_key("").has_value());
}

// An object against a plain list of its members, through growth past the
// index, removals in the middle, copies, moves and a parse with repeated keys.
// Below and above the size that keeps an index: sorted in place, every key
// still finds its own value, and a key added later is found too.
TEST(Json, ObjectsSortedInPlaceStillFindEveryMember) {
  for (int n : {5, 40}) {
    SCOPED_TRACE(n);
    Json record = Json::object();
    for (int i = n - 1; i >= 0; --i) record["k" + std::to_string(1000 + i)] = i;
    Json::object_t& members = record.get_ref<Json::object_t&>();
    members.sort_members([](const auto& a, const auto& b) { return a.first < b.first; });
    int expected = 0;
    for (const auto& [key, value] : members) EXPECT_EQ(value, expected++) << key;
    for (int i = 0; i < n; ++i) EXPECT_EQ(json::get_int(record, "k" + std::to_string(1000 + i), -1), i);
    record["new"] = -7;
    EXPECT_EQ(json::get_int(record, "new"), -7);
    EXPECT_EQ(json::get_int(record, "k1000", -1), 0);
  }
}

// Below and above the size that keeps an index: a copy made with room finds
// every member, keeps the order, and takes more members without losing any.
TEST(Json, ACopyWithRoomFindsEveryMemberAndTakesMore) {
  for (int n : {5, 40}) {
    SCOPED_TRACE(n);
    Json record = Json::object();
    for (int i = 0; i < n; ++i) record["k" + std::to_string(i)] = i;
    Json copy(Json::value_t::object);
    copy.get_ref<Json::object_t&>() = record.get_ref<const Json::object_t&>().copy_with_room(4);
    EXPECT_EQ(copy, record);
    for (int i = 0; i < 6; ++i) copy["extra" + std::to_string(i)] = -i;
    for (int i = 0; i < n; ++i) EXPECT_EQ(json::get_int(copy, "k" + std::to_string(i), -1), i);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(json::get_int(copy, "extra" + std::to_string(i), 1), -i);
    EXPECT_EQ(record.size(), static_cast<std::size_t>(n)) << "the original is left alone";
  }
}

// A spent record refilled from its form equals a fresh copy of the form,
// whatever was written into it after; one that does not open with the form's
// keys in order is left as it was.
TEST(Json, ARefilledRecordEqualsAFreshCopyOfItsForm) {
  Json form_record = Json::object();
  form_record["ok"] = true;
  form_record["changes"] = Json::object();
  form_record["tags"] = Json::array();
  form_record["status"] = "ready";
  form_record["ending"] = Json();
  const Json::object_t& form = form_record.get_ref<const Json::object_t&>();
  const auto grown = [&](int extra) {
    Json r(Json::value_t::object);
    r.get_ref<Json::object_t&>() = form.copy_with_room(2);
    r["ok"] = false;
    r["changes"]["lifespan"] = -3;
    r["tags"].push_back("斩妖");
    r["status"] = "a status long enough to leave the short-string buffer";
    r["ending"] = Json{{"type", "heng_death"}};
    for (int i = 0; i < extra; ++i) r["extra" + std::to_string(i)] = Json::array({i});
    return r;
  };
  struct Case {
    const char* what;
    Json spent;
    bool refilled;
  };
  Json kinds_changed = grown(0);
  kinds_changed["changes"] = Json::array({1});
  kinds_changed["tags"] = "不是列表";
  Json reordered = Json::object();
  for (const char* key : {"changes", "ok", "tags", "status", "ending"}) reordered[key] = 1;
  const Case cases[] = {
      {"as copied", grown(0), true},
      {"grown by a few members", grown(3), true},
      {"grown past the index", grown(20), true},
      {"members of other kinds", kinds_changed, true},
      {"the form's keys in another order", reordered, false},
      {"too short", Json{{"ok", true}, {"changes", Json::object()}}, false},
      {"a list", Json::array({1, 2}), false},
      {"null", Json(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Json spent = c.spent;
    EXPECT_EQ(json::refill_from_form(spent, form), c.refilled);
    EXPECT_EQ(spent, c.refilled ? form_record : c.spent);
    // Keeping the keys alone answers the same, and the form's members keep the values they had.
    Json kept = c.spent;
    EXPECT_EQ(json::keep_form_keys(kept, form), c.refilled);
    Json kept_values = Json::object();
    if (c.refilled)
      for (const auto& [key, value] : form) kept_values[key] = c.spent.at(key);
    EXPECT_EQ(kept.dump(), (c.refilled ? kept_values : c.spent).dump());
    if (!c.refilled) continue;
    // Written again as a fresh copy would be, it reads as one.
    Json fresh = form_record;
    for (Json* r : {&spent, &fresh}) {
      (*r)["changes"]["cultivation"] = 4;
      (*r)["tags"].push_back("魁首");
      (*r)["result_text"] = "然后";
    }
    EXPECT_EQ(spent, fresh);
    EXPECT_EQ(json::get_int(json::object_ref(spent, "changes"), "lifespan", 99), 99);
  }
}

TEST(Json, ObjectsAgreeWithAPlainListOfMembersThroughEveryChange) {
  std::vector<std::pair<std::string, int>> model;
  Json obj = Json::object();
  auto check = [&](const std::string& step) {
    SCOPED_TRACE(step);
    ASSERT_EQ(obj.size(), model.size());
    std::size_t i = 0;
    for (auto it = obj.begin(); it != obj.end(); ++it, ++i) {
      EXPECT_EQ(it.key(), model[i].first);
      EXPECT_EQ(it.value(), model[i].second);
    }
    for (const auto& [key, value] : model) {
      const Json* found = json::find(obj, key);
      ASSERT_NE(found, nullptr) << key;
      EXPECT_EQ(*found, value) << key;
      EXPECT_EQ(obj.count(key), 1u) << key;
    }
    for (const char* absent : {"", "k", "k100", "key_that_is_longer_than_sixteen"})
      EXPECT_EQ(json::find(obj, absent), nullptr) << absent;
    // A long key's twin that differs only between its first and last words.
    for (const auto& [key, value] : model) {
      if (key.size() <= 16) continue;
      std::string twin = key;
      twin[key.size() / 2] = '#';
      EXPECT_EQ(json::find(obj, twin), nullptr) << twin;
    }
  };
  auto set = [&](const std::string& key, int value) {
    obj[key] = value;
    auto it = std::find_if(model.begin(), model.end(), [&](const auto& m) { return m.first == key; });
    if (it == model.end()) model.emplace_back(key, value);
    else it->second = value;
  };
  auto erase = [&](const std::string& key) {
    obj.erase(key);
    std::erase_if(model, [&](const auto& m) { return m.first == key; });
  };
  // Keys of every length class: short, a word, two words, longer.
  auto key = [](int i) { return std::string(static_cast<std::size_t>(1 + i % 23), static_cast<char>('a' + i % 26)) + std::to_string(i); };
  for (int i = 0; i < 40; ++i) {
    set(key(i), i);
    if (i % 7 == 0) check("grown to " + std::to_string(i + 1));
  }
  set(key(5), 500);  // an existing key keeps its place
  check("rewritten");
  for (int i = 0; i < 40; i += 3) erase(key(i));
  check("thinned");
  obj.erase(obj.begin(), std::next(obj.begin(), 3));
  model.erase(model.begin(), model.begin() + 3);
  check("front range removed");
  while (model.size() > 3) erase(model[model.size() / 2].first);
  check("below the index");
  obj.get_ref<Json::object_t&>().reserve(64);  // room made ahead, index built only on the way
  check("room made");
  for (int i = 40; i < 60; ++i) set(key(i), i);
  check("grown again");
  const Json copy = obj;
  Json moved = std::move(obj);
  obj = copy;
  check("copied back");
  EXPECT_EQ(moved, copy);
  set(key(41), -1);
  EXPECT_NE(obj, copy) << "a changed value tells the copies apart";

  // Repeated keys: the last value wins, at the place of the first.
  std::string text = "{";
  for (int i = 0; i < 30; ++i) text += "\"" + key(i % 12) + "\":" + std::to_string(i) + (i < 29 ? "," : "}");
  const JsonRead parsed = parse_json_text(text);
  ASSERT_TRUE(parsed.ok());
  ASSERT_EQ(parsed.value.size(), 12u);
  std::size_t i = 0;
  for (auto it = parsed.value.begin(); it != parsed.value.end(); ++it, ++i) {
    EXPECT_EQ(it.key(), key(static_cast<int>(i)));
    EXPECT_EQ(it.value(), static_cast<int>(i + (i < 6 ? 24 : 12)));
  }
}

// The last members removed without a rebuild of the index, then more added:
// every step agrees with a record that is rebuilt whole.
TEST(Json, TailRemovedMembersAgreeWithARebuiltRecord) {
  struct Case {
    const char* name;
    int appended;     // members added
    int removed;      // then removed from the end
    bool as_range;    // in one range, or one by one
    int again;        // then appended once more
  };
  const Case cases[] = {
      {"small, never indexed", 6, 2, false, 3},
      {"index grown on the last append", 14, 0, false, 0},
      {"index kept to its floor", 20, 6, false, 4},
      {"below the index after removal", 16, 5, true, 2},
      {"wide, removed one by one", 300, 250, false, 40},
      {"wide, removed as a range", 300, 120, true, 90},
  };
  // Keys of every length class, many sharing their first and last words.
  auto key = [](int i) {
    return std::string(static_cast<std::size_t>(1 + i % 19), static_cast<char>('a' + i % 7)) + std::to_string(i) + "z";
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Json appended = Json::object();
    Json checked = Json::object();
    Json::object_t& members = appended.get_ref<Json::object_t&>();
    auto agree = [&](const std::string& step, int first_absent) {
      SCOPED_TRACE(step);
      ASSERT_EQ(appended, checked) << "same members in the same order";
      for (const auto& [k, v] : checked.get_ref<const Json::object_t&>()) {
        const Json* found = json::find(appended, k);
        ASSERT_NE(found, nullptr) << k;
        EXPECT_EQ(*found, v) << k;
      }
      for (int i = first_absent; i < first_absent + 40; ++i) EXPECT_EQ(json::find(appended, key(i)), nullptr) << key(i);
    };
    int next = 0;
    for (; next < c.appended; ++next) {
      members.emplace(key(next), Json(next));
      checked[key(next)] = next;
    }
    agree("appended", next);
    if (c.removed > 0) {
      Json::object_t& model = checked.get_ref<Json::object_t&>();
      if (c.as_range) {
        members.erase(std::prev(members.cend(), c.removed), members.cend());
      } else {
        for (int i = 0; i < c.removed; ++i) members.erase(std::prev(members.end()));
      }
      // The model loses them from the front of its tail in one rebuilt erase.
      for (int i = c.removed; i > 0; --i) model.erase(key(c.appended - i));
      agree("removed from the end", c.appended - c.removed);
    }
    for (int i = 0; i < c.again; ++i, ++next) {
      members.emplace(key(next), Json(-next));
      checked[key(next)] = -next;
    }
    agree("appended again", next);
    // A member found by key is rewritten in place, and one in the middle removed.
    if (!checked.empty()) {
      const std::string middle = std::next(checked.begin(), static_cast<std::ptrdiff_t>(checked.size() / 2)).key();
      appended[middle] = "rewritten";
      checked[middle] = "rewritten";
      agree("rewritten", next);
      appended.erase(middle);
      checked.erase(middle);
      agree("middle removed", next);
      EXPECT_EQ(json::find(appended, middle), nullptr);
    }
  }
}

TEST(Json, OrderedObjectsKeepInsertionOrder) {
  Json o = Json::object();
  o["z"] = 1;
  o["a"] = 2;
  EXPECT_EQ(o.dump(), R"({"z":1,"a":2})");
}

TEST(Json, CopiesOfEveryKindAreEqualAndIndependent) {
  const std::vector<Json> kinds = {Json(), Json(true), Json(-3), Json(7u), Json(2.5), Json("text"),
                                   Json::array({1, "a", Json::object({{"k", 1}})}),
                                   Json::object({{"a", 1}, {"b", Json::array({2})}}),
                                   Json::binary({1, 2, 3}, 9)};
  for (const Json& original : kinds) {
    Json copy = original;
    EXPECT_EQ(copy, original) << original.dump();
    EXPECT_EQ(copy.type(), original.type());
    const Json before = original;
    copy = Json("changed");
    EXPECT_EQ(original, before) << "a copy shares nothing with its original";
  }
}

TEST(Json, LiteralKeysFindWhatTheirTextFinds) {
  // A literal key is hashed where it is written; it must find what the same
  // text finds, in walked and in indexed objects, long keys included.
  for (const int members : {3, 30}) {
    Json o = Json::object();
    for (int i = 0; i < members; ++i) o["k" + std::to_string(i)] = i;
    o["a_key_longer_than_sixteen_bytes"] = Json::array({1});
    o["flag"] = true;
    o["text"] = "t";
    o["obj"] = Json::object({{"x", 1}});
    o["half"] = 2.5;
    EXPECT_EQ(json::get_int(o, "k2"), json::get_int(o, std::string("k2"))) << members;
    EXPECT_EQ(json::get_int(o, "k2"), 2) << members;
    EXPECT_EQ(json::find(o, "a_key_longer_than_sixteen_bytes"), json::find(o, std::string("a_key_longer_than_sixteen_bytes")));
    EXPECT_EQ(json::non_empty_array(o, "a_key_longer_than_sixteen_bytes"), json::find(o, std::string("a_key_longer_than_sixteen_bytes")));
    EXPECT_EQ(&json::array_ref(o, "a_key_longer_than_sixteen_bytes"), json::find(o, std::string("a_key_longer_than_sixteen_bytes")));
    EXPECT_EQ(&json::object_ref(o, "obj"), json::find(o, std::string("obj")));
    EXPECT_TRUE(json::get_bool(o, "flag"));
    EXPECT_TRUE(json::has(o, "text"));
    EXPECT_EQ(json::get_text(o, "text"), "t");
    EXPECT_EQ(json::get_string(o, "text"), "t");
    EXPECT_EQ(json::get_int_rounded(o, "half"), 3);
    EXPECT_DOUBLE_EQ(json::get_real(o, "half"), 2.5);
    EXPECT_EQ(json::find(o, "k"), nullptr);  // a prefix of a key is not the key
    EXPECT_EQ(json::get_int(o, "a_key_longer_than_sixteen_bytez", -1), -1);
    // A buffer is read up to its text, not to the end of its array.
    char buffer[16] = "k1";
    EXPECT_EQ(json::get_int(o, buffer, -1), 1) << members;
  }
}

TEST(Json, LiteralReadersAgreeWithTextReadersOnEveryKind) {
  // The literal forms read the common kinds inline and the rest out of line.
  const Json kinds[] = {Json(), Json(true), Json(-3), Json(7u), Json(-2.5), Json(2.5), Json(""), Json("t"),
                        Json::array(), Json::array({1}), Json::object(), Json::object({{"a", 1}})};
  for (const Json& value : kinds) {
    const Json o = Json::object({{"v", value}});
    const std::string_view key = "v";
    EXPECT_EQ(json::get_int(o, "v", 9), json::get_int(o, key, 9)) << value.dump();
    EXPECT_EQ(json::get_int_rounded(o, "v", 9), json::get_int_rounded(o, key, 9)) << value.dump();
    EXPECT_DOUBLE_EQ(json::get_real(o, "v", 9.5), json::get_real(o, key, 9.5)) << value.dump();
    EXPECT_EQ(json::get_bool(o, "v", true), json::get_bool(o, key, true)) << value.dump();
    EXPECT_EQ(json::get_bool(o, "v", false), json::get_bool(o, key, false)) << value.dump();
    EXPECT_EQ(json::get_string(o, "v", "d"), json::get_string(o, key, "d")) << value.dump();
    EXPECT_EQ(json::get_text(o, "v", "d"), json::get_text(o, key, "d")) << value.dump();
    EXPECT_EQ(&json::array_ref(o, "v"), &json::array_ref(o, key)) << value.dump();
    EXPECT_EQ(&json::object_ref(o, "v"), &json::object_ref(o, key)) << value.dump();
    EXPECT_EQ(json::non_empty_array(o, "v"), json::non_empty_array(o, key)) << value.dump();
  }
}

TEST(Json, LiteralKeysReadAndWriteLikeTextKeys) {
  Json o;  // null becomes an object on the first write
  o["b"] = 1;
  o["a"] = 2;
  o["b"] = 3;  // a present key keeps its place
  Json& added = o["c"];
  EXPECT_TRUE(added.is_null());
  EXPECT_EQ(o.dump(), R"({"b":3,"a":2,"c":null})");
  EXPECT_FALSE(o.emplace("a", 9).second);  // a literal key already there keeps its value
  EXPECT_TRUE(o.emplace("ab", 4).second);  // a longer key is another key
  EXPECT_EQ(o.dump(), R"({"b":3,"a":2,"c":null,"ab":4})");
  o.erase("ab");
  const Json& read = o;
  EXPECT_EQ(read["a"], 2);
  Json list = Json::array();
  const auto message = [&](auto&& use) {
    try {
      use();
    } catch (const nlohmann::detail::type_error& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  const std::string by_text = message([&] { list[std::string("a")]; });
  EXPECT_NE(by_text, "no error");
  EXPECT_EQ(message([&] { list["a"]; }), by_text);
  EXPECT_EQ(message([&] { static_cast<const Json&>(list)["a"]; }), by_text);
}

TEST(Json, TypedReferencesReadInPlaceAndRefuseOtherKinds) {
  Json values[] = {Json::object({{"a", 1}}), Json::array({1}), Json("t"), Json(true), Json(-3), Json(7u), Json(2.5)};
  const auto refused = [](auto&& read) {
    try {
      read();
    } catch (const nlohmann::detail::type_error& e) {
      return e.id == 303 && std::string(e.what()).find("incompatible ReferenceType for get_ref, actual type is ") !=
                                std::string::npos;
    }
    return false;
  };
  for (Json& v : values) {
    const Json& c = v;
    const bool is[] = {v.is_object(), v.is_array(), v.is_string(), v.is_boolean(),
                       v.is_number_integer() /* an unsigned too */, v.is_number_unsigned(), v.is_number_float()};
    // Each kind: its own reference is the stored value (writable, const, and through a const value); others throw.
    const auto check = [&](std::size_t kind, auto* stored, auto&& mine, auto&& const_mine, auto&& of_const) {
      if (is[kind]) {
        EXPECT_EQ(&mine(), stored) << v.dump();
        EXPECT_EQ(&const_mine(), stored) << v.dump();
        EXPECT_EQ(&of_const(), stored) << v.dump();
      } else {
        EXPECT_TRUE(refused(mine)) << kind << " " << v.dump();
        EXPECT_TRUE(refused(const_mine)) << kind << " " << v.dump();
        EXPECT_TRUE(refused(of_const)) << kind << " " << v.dump();
      }
    };
#define XIANLU_CHECK_REF(KIND, T)                                                                        \
  check(KIND, v.get_ptr<T*>(), [&]() -> T& { return v.get_ref<T&>(); },                                  \
        [&]() -> const T& { return v.get_ref<const T&>(); }, [&]() -> const T& { return c.get_ref<const T&>(); })
    XIANLU_CHECK_REF(0, Json::object_t);
    XIANLU_CHECK_REF(1, Json::array_t);
    XIANLU_CHECK_REF(2, Json::string_t);
    XIANLU_CHECK_REF(3, Json::boolean_t);
    XIANLU_CHECK_REF(4, Json::number_integer_t);
    XIANLU_CHECK_REF(5, Json::number_unsigned_t);
    XIANLU_CHECK_REF(6, Json::number_float_t);
#undef XIANLU_CHECK_REF
  }
}

// Nodes are kept per thread: a value may still be built on one thread and
// freed on another, and a thread keeps no more than its bound.
TEST(Json, NodesOutliveTheThreadsThatMadeOrFreedThem) {
  using json_detail::node_cache;
  using json_detail::NodeCache;
  const auto record = [](int i) {
    return Json{{"name", "a text long enough to live on the heap " + std::to_string(i)},
                {"list", Json::array({i, "x", Json::object()})}};
  };
  std::vector<Json> made(64);
  std::thread maker([&] {
    for (int i = 0; i < 64; ++i) made[static_cast<std::size_t>(i)] = record(i);
  });
  maker.join();  // its kept nodes went back to the heap as it ended
  std::vector<Json> copies(made);
  std::thread freer([&] { made.clear(); });
  freer.join();
  for (int i = 0; i < 64; ++i) EXPECT_EQ(copies[static_cast<std::size_t>(i)], record(i));

  std::vector<Json> many(NodeCache::KEEP + 16, Json("a text long enough to live on the heap"));
  many.clear();
  for (std::size_t cls = 0; cls < NodeCache::CLASSES; ++cls) EXPECT_LE(node_cache.count[cls], NodeCache::KEEP);
  EXPECT_EQ(node_cache.count[json_detail::node_class(sizeof(std::string))], NodeCache::KEEP);
}

TEST(Text, CodePointOperations) {
  EXPECT_EQ(text::length("仙路abc"), 5u);
  EXPECT_EQ(text::substr("筑基金丹元婴", 2, 2), "金丹");
  EXPECT_EQ(text::substr("筑基", 5), "");
  EXPECT_EQ(text::trim("\u3000 救人一命 \n"), "救人一命");
  EXPECT_EQ(text::trim(""), "");
  // Texts with nothing to cut, and a space at only one end, of either kind.
  for (const auto& [in, out] : std::vector<std::pair<std::string, std::string>>{
           {"救人一命", "救人一命"}, {"a b", "a b"}, {"x", "x"}, {"a\u3000", "a"}, {"\u00A0a", "a"},
           {"救 ", "救"}, {"\t救", "救"}, {"\u3000", ""}, {" qi_id\n", "qi_id"}, {"", ""},
           // Every ASCII space at an end is cut; control bytes and DEL that are no space stay.
           {" ", ""}, {"\va\f", "a"}, {"\ra\x7f", "a\x7f"}, {"\x01" "a", "\x01" "a"}, {"a\x1f", "a\x1f"},
           {"\x1f\x01", "\x1f\x01"}, {"!~", "!~"}}) {
    EXPECT_EQ(text::trim(in), out) << in;
    std::string buffer;
    EXPECT_EQ(text::trim_into(in, buffer), out) << in;
  }
  // An ASCII text with nothing to cut is handed back itself, not copied.
  const std::string id = "qi_first_breath";
  std::string unused;
  EXPECT_EQ(text::trim_into(id, unused).data(), id.data());
  EXPECT_TRUE(text::is_ascii("abc 12"));
  EXPECT_FALSE(text::is_ascii("a剑"));
  EXPECT_FALSE(text::is_ascii("abcdefghij剑"));  // past a whole word of ASCII
  EXPECT_EQ(text::chars("剑a").size(), 2u);
  EXPECT_EQ(text::split("a|b||c", "|"), (std::vector<std::string>{"a", "b", "", "c"}));
  EXPECT_EQ(text::replace_all("{name}与{name}", "{name}", "李"), "李与李");
  EXPECT_EQ(text::length("\xff\xfe"), 2u);  // broken bytes count, never crash
}

TEST(Text, WellFormedUtf8FollowsTheByteRanges) {
  const std::pair<std::string, bool> cases[] = {
      {"", true}, {"plain ascii text", true}, {"仙路", true}, {"\xC2\x80", true}, {"\xDF\xBF", true},
      {"\xE0\xA0\x80", true}, {"\xED\x9F\xBF", true}, {"\xEF\xBF\xBF", true}, {"\xF0\x90\x80\x80", true},
      {"\xF4\x8F\xBF\xBF", true},
      {"\x80", false},                  // a stray continuation byte
      {"\xC0\xAF", false},             // overlong pair
      {"\xC1\xBF", false},             // overlong pair
      {"\xE0\x9F\xBF", false},        // overlong triple
      {"\xED\xA0\x80", false},        // a surrogate
      {"\xF0\x8F\xBF\xBF", false},   // overlong quadruple
      {"\xF4\x90\x80\x80", false},   // past U+10FFFF
      {"\xF5\x80\x80\x80", false},   // no such lead
      {"\xFF", false},
      {"abcdefg\xE4\xBB", false},      // cut short at the end, after a whole word of ASCII
      {"\xE4\xBBx", false},            // a missing continuation byte
      // Runs of three-byte characters, whole, broken and cut, and met by a lead with narrower ranges.
      {"仙路漫漫其修远兮吾将上下而求索", true}, {"\xEE\x80\x80\xEF\xBF\xBF仙", true},
      {"仙路\xE0\xA0\x80路", true}, {"仙路\xE4\xBB仙", false}, {"仙路\xE4\xBB", false}, {"仙路\xE4", false},
      {"仙\xED\xA0\x80", false}, {"仙\xE0\x9F\xBF", false}, {"仙\xE4\xC0\x80路", false},
  };
  for (const auto& [bytes, valid] : cases) EXPECT_EQ(text::is_valid_utf8(bytes), valid) << testing::PrintToString(bytes);
  // And it agrees with the decoding library on random bytes near the edges.
  const unsigned char pool[] = {'a', ' ', 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2,
                                0xDF, 0xE0, 0xE4, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
  std::uint64_t x = 88172645463325252ull;
  for (int round = 0; round < 20000; ++round) {
    std::string bytes;
    for (int i = 0, len = round % 23; i < len; ++i) {
      x ^= x << 13, x ^= x >> 7, x ^= x << 17;
      bytes += static_cast<char>(pool[x % sizeof(pool)]);
    }
    ASSERT_EQ(text::is_valid_utf8(bytes), utf8::is_valid(bytes.begin(), bytes.end())) << testing::PrintToString(bytes);
  }
  // Longer texts of whole characters, now and then a broken one, across the
  // sixteen-byte steps: runs of Chinese, ASCII between, the narrow leads.
  const char* whole[] = {"仙", "路", "修", "a", "\n", "\xEE\x80\x80", "\xE0\xA0\x80", "\xED\x9F\xBF", "😀", "\xC2\xA9"};
  const char* broken[] = {"\xE4\xBB", "\x80", "\xED\xA0\x80", "\xE0\x9F\xBF", "\xE4\xC0\x80", "\xF4\x90\x80\x80"};
  for (int round = 0; round < 20000; ++round) {
    std::string bytes;
    for (int i = 0, len = round % 41; i < len; ++i) {
      x ^= x << 13, x ^= x >> 7, x ^= x << 17;
      bytes += x % 60 == 0 ? broken[(x >> 8) % std::size(broken)] : whole[(x >> 8) % std::size(whole)];
    }
    ASSERT_EQ(text::is_valid_utf8(bytes), utf8::is_valid(bytes.begin(), bytes.end())) << testing::PrintToString(bytes);
  }
}

TEST(StableHash, FixedVectors) {
  // FNV-1a over code points; these values pin the algorithm.
  std::map<std::string, std::uint32_t> cases = {
      {"", 2166136261u},
      {"a", 3826002220u},
      {"仙路", 1735758625u},
      {"张三|rural|tianlinggen", 596152964u},
      {"Hello, 世界", 3871887461u},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(stable_hash(in), want) << in;
}

TEST(Random, ReferenceEngineAndFixedMapping) {
  // The reference PCG32 demo stream (state 42, sequence 54).
  pcg32 ref(42u, 54u);
  EXPECT_EQ(ref(), 0xa15c02b7u);
  EXPECT_EQ(ref(), 0x7b47f409u);

  Rng a(12345), b(12345);
  std::vector<std::int64_t> da, db;
  for (int i = 0; i < 50; ++i) {
    da.push_back(a.range(1, 6));
    db.push_back(b.range(1, 6));
  }
  EXPECT_EQ(da, db);
  Rng pinned(2026);
  std::vector<std::int64_t> got;
  for (int i = 0; i < 6; ++i) got.push_back(pinned.range(0, 99));
  EXPECT_EQ(got, (std::vector<std::int64_t>{30, 57, 27, 78, 81, 37}));
  Rng r(7);
  double x = r.real();
  EXPECT_GE(x, 0.0);
  EXPECT_LT(x, 1.0);
  EXPECT_EQ(r.range(5, 5), 5);
  EXPECT_EQ(r.below(0), 0u);
}

TEST(Random, WeightedPickFollowsWeights) {
  Rng r(99);
  std::vector<double> w{1, 0, 3, -2};
  std::vector<int> hits(4, 0);
  const int n = 40000;
  for (int i = 0; i < n; ++i) ++hits[r.weighted_index(w)];
  EXPECT_EQ(hits[1], 0);
  EXPECT_EQ(hits[3], 0);
  // chi-squared with one degree of freedom, well under the 0.1% bound of 10.8
  double e0 = n * 0.25, e2 = n * 0.75;
  double chi = std::pow(hits[0] - e0, 2) / e0 + std::pow(hits[2] - e2, 2) / e2;
  EXPECT_LT(chi, 10.8);
  EXPECT_EQ(r.weighted_index({0, 0}), -1);
  EXPECT_EQ(r.weighted_index({}), -1);
}

TEST(Format, TemplatesNeverParseArguments) {
  EXPECT_EQ(tfmt("NumericModel: 缺少 %s，使用内置回退数值", "a.json"),
            "NumericModel: 缺少 a.json，使用内置回退数值");
  EXPECT_EQ(tfmt("%s 得 %d 分", "%n%s", 5), "%n%s 得 5 分");
  EXPECT_EQ(tfmt("%.1f%%", 12.345), "12.3%");
  EXPECT_EQ(tfmt("%s %s", "only one"), "%s %s");  // a bad fit comes back unfilled
}

TEST(Log, CaptureRecordsLines) {
  LogCapture cap;
  logf("ContentLoader: '%s' 类型为空", "names");
  EXPECT_EQ(cap.count("类型为空"), 1);
  {
    LogCapture inner;
    log_line("inner");
    EXPECT_TRUE(inner.contains("inner"));
  }
  EXPECT_FALSE(cap.contains("inner"));
  {
    // A discarding capture silences its lines without keeping them, and the
    // capture around it gets none either.
    LogCapture discard{LogCapture::Discard{}};
    log_line("discarded");
    EXPECT_TRUE(discard.lines().empty());
  }
  EXPECT_FALSE(cap.contains("discarded"));
  log_line("after");
  EXPECT_TRUE(cap.contains("after"));
}

TEST(Signal, ConnectEmitDisconnect) {
  Signal<int> s;
  int sum = 0;
  auto id = s.connect([&](int v) { sum += v; });
  s.connect([&](int v) { sum += 10 * v; });
  s.emit(2);
  EXPECT_EQ(sum, 22);
  s.disconnect(id);
  s.emit(1);
  EXPECT_EQ(sum, 32);
}

TEST(Content, ReadStatusesTellFailuresApart) {
  test::TempDir dir;
  dir.write("assets/ok.json", R"({"a": 1})");
  dir.write("assets/bad.json", "{oops");
  dir.write("assets/empty.json", "  \n");
  std::filesystem::create_directories(dir / "assets/dir.json");
  test::ScopedContentRoot root(dir.path());
  EXPECT_EQ(ContentDir::read_json("assets/ok.json").status, ReadStatus::ok);
  EXPECT_EQ(ContentDir::read_json("assets/missing.json").status, ReadStatus::missing);
  EXPECT_EQ(ContentDir::read_json("assets/bad.json").status, ReadStatus::bad_json);
  EXPECT_EQ(ContentDir::read_json("assets/empty.json").status, ReadStatus::empty);
  EXPECT_EQ(ContentDir::read_json("assets/dir.json").status, ReadStatus::unreadable);
  EXPECT_EQ(ContentDir::read_json("res://assets/ok.json").value["a"], 1);
  EXPECT_TRUE(ContentDir::resolve("../etc/passwd").empty());
  EXPECT_TRUE(ContentDir::resolve("/etc/passwd").empty());
}

TEST(Content, AFileReadAheadReadsAsItWouldHaveOnceThenAnew) {
  test::TempDir dir;
  std::vector<std::string> rels;
  for (int i = 0; i < 12; ++i) {
    rels.push_back("assets/f" + std::to_string(i) + ".json");
    dir.write(rels.back(), R"({"n": )" + std::to_string(i) + R"(, "text": "仙路\n漫漫"})");
  }
  dir.write("assets/bad.json", "{oops");
  rels.push_back("assets/bad.json");
  rels.push_back("assets/missing.json");
  test::ScopedContentRoot root(dir.path());
  read_ahead(rels, 3);
  for (std::size_t i = 0; i < 12; ++i) {
    const JsonRead read = ContentDir::read_json(rels[i]);
    ASSERT_EQ(read.status, ReadStatus::ok) << rels[i];
    EXPECT_EQ(read.value, Json::parse(R"({"n": )" + std::to_string(i) + R"(, "text": "仙路\n漫漫"})")) << rels[i];
  }
  const JsonRead bad = ContentDir::read_json("assets/bad.json");
  EXPECT_EQ(bad.status, ReadStatus::bad_json);
  EXPECT_FALSE(bad.error.empty());
  EXPECT_EQ(ContentDir::read_json("assets/missing.json").status, ReadStatus::missing);
  // Taken once: a later read reads the file as it is now.
  dir.write(rels[0], R"({"n": 100})");
  EXPECT_EQ(ContentDir::read_json(rels[0]).value["n"], 100);
}

TEST(Files, AtomicWriteReplacesWholeFile) {
  test::TempDir dir;
  auto target = dir / "sub/profile.json";
  ASSERT_TRUE(files::write_atomic(target, "first"));
  ASSERT_TRUE(files::write_atomic(target, "second"));
  EXPECT_EQ(read_text_file(target).text, "second");
  EXPECT_FALSE(std::filesystem::exists(dir / "sub/profile.json.tmp"));
  // A target that is a folder cannot be replaced; the failure is reported.
  std::filesystem::create_directories(dir / "blocked");
  std::string err;
  EXPECT_FALSE(files::write_atomic(dir / "blocked", "x", &err));
  EXPECT_FALSE(err.empty());
  EXPECT_TRUE(std::filesystem::is_directory(dir / "blocked"));
}

TEST(Files, OnlyWritesUnderALiveScratchFolderSkipTheFlush) {
  const std::filesystem::path root = "/tmp/xianlu_scratch_case/batch";
  {
    files::ScratchFolder scratch(root / "");
    const std::pair<std::filesystem::path, bool> cases[] = {
        {root, false},
        {root / "profile.json", false},
        {root / "saves/../profile.json", false},
        {"/tmp/xianlu_scratch_case/batch2/profile.json", true},  // a sibling sharing the prefix
        {"/tmp/xianlu_scratch_case/profile.json", true},
        {"/home/player/.local/share/xianlu/profile.json", true},
    };
    for (const auto& [path, flushed] : cases) EXPECT_EQ(files::flushes_to_disk(path), flushed) << path;
  }
  EXPECT_TRUE(files::flushes_to_disk(root / "profile.json"));
}

}  // namespace
}  // namespace xianlu
