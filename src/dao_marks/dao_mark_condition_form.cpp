// The compiler of the condition notation: the named lists a line may read,
// the tokens and the parser into the compiled form the evaluator walks.

#include "dao_marks/dao_mark_condition_form.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "core/lookup.h"
#include "core/text.h"
#include "data/rarity_table.h"
#include "data/skill_names.h"
#include "data/tag_table.h"
#include "data/talisman_definitions.h"
#include "dao_marks/dao_mark_condition_readers.h"
#include "dao_marks/dao_mark_definitions.h"
#include "numeric/numeric_model_magnitude.h"
#include "numeric/numeric_model_origin.h"
#include "numeric/numeric_model_realms.h"

namespace xianlu::DaoMarkEvaluator {

namespace DMD = DaoMarkDefinitions;

namespace condition_form {
namespace {


// Ties the name a line writes between backquotes to its texts. `list` is only a view, so the
// arrays behind it must outlive the table.
struct NamedConditionList {
  std::string_view name;
  TagListView list;
};

// Every list a condition line may name.
const std::array<NamedConditionList, 29>& named_condition_lists() {
  // Static because find_named_list hands out addresses inside it. The array size must match the
  // rows: with fewer rows, the spare entries would have an empty name, which an empty pair of
  // backquotes would then match.
  static const std::array<NamedConditionList, 29> lists = {{
      {"ASCENSION_SUCCESS_ENDINGS", ASCENSION_SUCCESS_ENDINGS},
      {"STALLED_ENDINGS", STALLED_ENDINGS},
      {"LEGACY_ENDINGS", LEGACY_ENDINGS},
      {"KARMA_ECHO_SETTLED_TAGS", KARMA_ECHO_SETTLED_TAGS},
      {"HEART_DEMON_FACED_TAGS", HEART_DEMON_FACED_TAGS},
      {"OBSESSION_RELEASE_TAGS", OBSESSION_RELEASE_TAGS},
      {"RURAL_NATURE_TAGS", DMD::RURAL_NATURE_TAGS},
      {"RURAL_DEEP_NATURE_TAGS", DMD::RURAL_DEEP_NATURE_TAGS},
      {"HANMEN_LAMP_PATH_TAGS", DMD::HANMEN_LAMP_PATH_TAGS},
      {"HANMEN_MORTAL_FLAME_ENDINGS", DMD::HANMEN_MORTAL_FLAME_ENDINGS},
      {"EXILE_SALT_DEBT_REPAID_TAGS", DMD::EXILE_SALT_DEBT_REPAID_TAGS},
      {"EXILE_RUST_TOKEN_PATH_TAGS", DMD::EXILE_RUST_TOKEN_PATH_TAGS},
      {"CLAN_BRANCH_ANCESTRAL_PATH_TAGS", DMD::CLAN_BRANCH_ANCESTRAL_PATH_TAGS},
      {"MEDICINE_CHILD_CLEAN_POISON_TAGS", DMD::MEDICINE_CHILD_CLEAN_POISON_TAGS},
      {"DAOIST_SCRIPTURE_PATH_TAGS", DMD::DAOIST_SCRIPTURE_PATH_TAGS},
      {"DAOIST_TEMPLE_TAGS", DMD::DAOIST_TEMPLE_TAGS},
      {"DAOIST_INCENSE_KARMA_TAGS", DMD::DAOIST_INCENSE_KARMA_TAGS},
      {"DAOIST_INCENSE_FULFILLED_TAGS", DMD::DAOIST_INCENSE_FULFILLED_TAGS},
      {"DAOIST_GHOST_DEBT_TAGS", DMD::DAOIST_GHOST_DEBT_TAGS},
      {"SECT_HEAVEN_CHOSEN_PATH_LIVE_TAGS", DMD::SECT_HEAVEN_CHOSEN_PATH_LIVE_TAGS},
      {"SECT_HEAVEN_CHOSEN_CLEAR_NAME_TAGS", DMD::SECT_HEAVEN_CHOSEN_CLEAR_NAME_TAGS},
      {"SECT_HEAVEN_CHOSEN_PEER_RIVAL_TAGS", DMD::SECT_HEAVEN_CHOSEN_PEER_RIVAL_TAGS},
      {"SECT_HEAVEN_CHOSEN_RESPONSIBILITY_TAGS", DMD::SECT_HEAVEN_CHOSEN_RESPONSIBILITY_TAGS},
      {"SECT_HEAVEN_CHOSEN_MASTER_DEBT_TAGS", DMD::SECT_HEAVEN_CHOSEN_MASTER_DEBT_TAGS},
      {"SECT_HEAVEN_CHOSEN_MASTER_RETURN_TAGS", DMD::SECT_HEAVEN_CHOSEN_MASTER_RETURN_TAGS},
      {"LIFESPAN_NATURAL_ENDINGS", DMD::LIFESPAN_NATURAL_ENDINGS},
      {"RURAL_ORIGIN_TAGS", DMD::RURAL_ORIGIN_TAGS},
      {"EXILE_ORIGIN_TAGS", DMD::EXILE_ORIGIN_TAGS},
      {"DAOIST_ORIGIN_TAGS", DMD::DAOIST_ORIGIN_TAGS},
  }};
  return lists;
}


// Word is bare letters, digits and underscores, Text stands in double quotes, Code in backquotes.
// The quotes decide the reading: "x" alone asks for a held tag, while `x` names a list, ending,
// counter or number.
enum class CondTokKind : std::uint8_t { Word, Text, Code, Number, Sym, End };

struct CondToken {
  CondTokKind kind = CondTokKind::End;
  std::string value;
};

// Splits the line into `out`, and on failure stops at the first bad character with `fault` set.
// Words are not checked against the grammar here; that is left to the parser.
bool tokenize_condition(std::string_view line, std::vector<CondToken>& out, std::string& fault) {
  std::size_t i = 0;
  auto starts = [&](std::string_view s) { return line.substr(i, s.size()) == s; };
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t') {
      ++i;
    } else if (c == '"' || c == '`') {
      // The same quote character must close, so one kind may stand inside the other. There is no
      // escape, and the token's value leaves the quotes out.
      const std::size_t close = line.find(c, i + 1);
      if (close == std::string_view::npos) {
        fault = "unclosed quote";
        return false;
      }
      out.push_back({c == '"' ? CondTokKind::Text : CondTokKind::Code, std::string(line.substr(i + 1, close - i - 1))});
      i = close + 1;
    } else if (c >= '0' && c <= '9') {
      // Digits only: a minus sign or a decimal point ends in the fault below, and 12a gives the
      // number 12 followed by the word a.
      std::size_t j = i;
      while (j < line.size() && line[j] >= '0' && line[j] <= '9') ++j;
      out.push_back({CondTokKind::Number, std::string(line.substr(i, j - i))});
      i = j;
    } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_') {
      std::size_t j = i;
      while (j < line.size() && ((line[j] >= 'a' && line[j] <= 'z') || (line[j] >= 'A' && line[j] <= 'Z') ||
                                 (line[j] >= '0' && line[j] <= '9') || line[j] == '_'))
        ++j;
      out.push_back({CondTokKind::Word, std::string(line.substr(i, j - i))});
      i = j;
    } else if (c == '(' || c == ')' || c == '{' || c == '}' || c == ',' || c == '+') {
      out.push_back({CondTokKind::Sym, std::string(1, c)});
      ++i;
    } else if (starts("≥") || starts("≤") || starts("≠")) {
      // Each of these three signs takes three bytes in UTF-8, hence the fixed length here and the
      // step below.
      out.push_back({CondTokKind::Sym, std::string(line.substr(i, 3))});
      i += 3;
    } else {
      // The position counts bytes from 0, so after a sign such as ≥ it runs ahead of the
      // characters seen on screen.
      fault = "unexpected character at " + std::to_string(i);
      return false;
    }
  }
  // The parser relies on this closing token: peek stops at it and take does not move past it, so
  // reading beyond the line is harmless.
  out.push_back({CondTokKind::End, ""});
  return true;
}

using PredicateFn = bool (*)(const DaoMarkContext&);

// Null tells the parser that the name is no predicate, and it then tries to read it as a number.
PredicateFn predicate_named(std::string_view name) {
  if (name == "_has_sword_orange_blade") return &_has_sword_orange_blade;
  if (name == "_has_element_purple_skill") return &_has_element_purple_skill;
  if (name == "_is_terminal_evidence") return &_is_terminal_evidence;
  if (name == "_is_demonic_path") return &_is_demonic_path;
  return nullptr;
}

// The names parse_term accepts as numbers. Only the name goes into the compiled node, so one added
// here also needs a reading where the form is evaluated.
constexpr std::array<std::string_view, 6> NAMED_NUMBERS = {
    "hard_limit_bonus", "_count_registered_tags", "max_possession_rank", "max_skill_rank",
    "get_origin_resolve_unspent_ending_threshold", "fortune"};

// A recursive descent parser with one method per level, loosest first: or, and, not, then a single
// test or a comparison of sums. Faults are not thrown: the first is kept in _fault, the loops stop
// on it, and the half-built nodes are still returned up to parse.
class ConditionParser {
 public:
  explicit ConditionParser(std::vector<CondToken> tokens) : _t(std::move(tokens)) {}

  // Serves one parse per object, as the cursor is not rewound. `out` is written even on failure
  // and then holds a partial tree. The End check catches leftovers: "a" "b" reads the first tag,
  // then faults at b.
  bool parse(CondExpr& out, std::string& fault) {
    out = parse_or();
    if (_fault.empty() && peek().kind != CondTokKind::End) fail("unexpected '" + peek().value + "'");
    fault = _fault;
    return _fault.empty();
  }

 private:
  std::vector<CondToken> _t;
  std::size_t _p = 0;
  std::string _fault;

  // Looking too far ahead yields the last token, End. The token list must not be empty, or the
  // subtraction would wrap.
  const CondToken& peek(std::size_t ahead = 0) const { return _t[std::min(_p + ahead, _t.size() - 1)]; }
  bool is_word(std::string_view w, std::size_t ahead = 0) const {
    return peek(ahead).kind == CondTokKind::Word && peek(ahead).value == w;
  }
  bool is_sym(std::string_view s, std::size_t ahead = 0) const {
    return peek(ahead).kind == CondTokKind::Sym && peek(ahead).value == s;
  }
  // Returns a copy and stays on End once there, so repeated calls at the end of a line keep giving
  // End.
  CondToken take() {
    CondToken t = peek();
    if (_p < _t.size() - 1) ++_p;
    return t;
  }
  // Later faults mostly follow from the first, so only that one is reported.
  void fail(const std::string& why) {
    if (_fault.empty()) _fault = why;
  }
  // On a mismatch the token is left in place and parsing goes on; the recorded fault is what makes
  // the result fail.
  void expect_word(std::string_view w) {
    if (!is_word(w)) fail("expected '" + std::string(w) + "'");
    else take();
  }
  void expect_sym(std::string_view s) {
    if (!is_sym(s)) fail("expected '" + std::string(s) + "'");
    else take();
  }
  std::string take_code() {
    if (peek().kind != CondTokKind::Code) {
      fail("expected a `name`");
      return {};
    }
    return take().value;
  }
  // The view is copied out of the table, while the texts it shows stay where they are defined.
  TagListView take_list() {
    const std::string name = take_code();
    const TagListView* list = find_named_list(name);
    if (!list) {
      fail("unknown list " + name);
      return {};
    }
    return *list;
  }
  // {"a", "b"} or {`a`, `b`}
  std::vector<std::string> take_braced() {
    std::vector<std::string> out;
    expect_sym("{");
    // At least one member is needed: both {} and a comma before the closing brace fault, because
    // the brace is then taken where a member should be.
    while (_fault.empty()) {
      const CondToken t = take();
      if (t.kind != CondTokKind::Text && t.kind != CondTokKind::Code) {
        fail("expected a member");
        break;
      }
      out.push_back(t.value);
      if (is_sym(",")) {
        take();
        continue;
      }
      expect_sym("}");
      break;
    }
    return out;
  }

  // A lone operand is returned as it is, without an Or node around it. Longer chains stay flat:
  // "a" or "b" or "c" gives one node with three kids in written order.
  CondExpr parse_or() {
    CondExpr first = parse_and();
    if (!is_word("or")) return first;
    CondExpr node;
    node.op = CondOp::Or;
    node.kids.push_back(std::move(first));
    while (_fault.empty() && is_word("or")) {
      take();
      node.kids.push_back(parse_and());
    }
    return node;
  }

  // Built like parse_or but one level below it, so it binds tighter: "a" or "b" and "c" becomes
  // Or(a, And(b, c)).
  CondExpr parse_and() {
    CondExpr first = parse_unary();
    if (!is_word("and")) return first;
    CondExpr node;
    node.op = CondOp::And;
    node.kids.push_back(std::move(first));
    while (_fault.empty() && is_word("and")) {
      take();
      node.kids.push_back(parse_unary());
    }
    return node;
  }

  // Takes just the next test, so not "a" and "b" means And(Not(a), b). A comparison is read whole
  // below this level, so not realm ≥ 3 negates the comparison and not the realm.
  CondExpr parse_unary() {
    if (is_word("not")) {
      take();
      CondExpr node;
      node.op = CondOp::Not;
      node.kids.push_back(parse_unary());
      return node;
    }
    return parse_primary();
  }

  // The first token mostly settles the form, with a look further ahead where two forms begin
  // alike. What matches none of the tests falls through to a comparison, so a new form must be
  // placed before that.
  CondExpr parse_primary() {
    CondExpr node;
    // The reference stays good across take(), since the token list is not changed while parsing,
    // but it goes on naming the token the test began with.
    const CondToken& t = peek();
    // Brackets hold a whole condition, not part of a sum: (realm + 1) ≥ 3 faults at the closing
    // bracket, where a comparison is expected.
    if (is_sym("(")) {
      take();
      node = parse_or();
      expect_sym(")");
      return node;
    }
    if (t.kind == CondTokKind::Text) {
      node.op = CondOp::HasTag;
      node.text = take().value;
      return node;
    }
    // A count is turned into an ordinary comparison: ≥ 2 of `DAOIST_TEMPLE_TAGS` becomes Compare
    // with direction 1, a Sum of one CountList on the left and a Sum of the number 2 on the right.
    if (is_sym("≥") && peek(1).kind == CondTokKind::Number) {
      // ≥ k of `LIST`
      take();
      const std::int64_t k = std::stoll(take().value);
      expect_word("of");
      CondExpr count;
      count.op = CondOp::CountList;
      count.list = take_list();
      return compare_of(single_sum(std::move(count)), 1, single_sum(number_cond_term(k)));
    }
    if (is_word("any")) {
      take();
      expect_word("of");
      // Braces carry their members in the node, while a bare name refers to a shared list; the two
      // get different ops.
      if (is_sym("{")) {
        node.op = CondOp::AnyWords;
        node.words = take_braced();
      } else {
        node.op = CondOp::AnyList;
        node.list = take_list();
      }
      return node;
    }
    if (is_word("ending")) {
      take();
      if (is_sym("≠")) {
        take();
        node.op = CondOp::EndingNot;
        node.text = take_code();
      } else if (is_word("in")) {
        take();
        if (is_sym("{")) {
          node.op = CondOp::EndingIn;
          node.words = take_braced();
        } else {
          node.op = CondOp::EndingInList;
          node.list = take_list();
        }
      } else if (is_word("flag")) {
        take();
        node.op = CondOp::EndingFlag;
        node.text = take_code();
      } else {
        // A single ending is stored as a list of one, so it shares its op with the braced form.
        node.op = CondOp::EndingIn;
        node.words.push_back(take_code());
      }
      return node;
    }
    if (is_word("base")) {
      take();
      expect_word("ending");
      expect_word("in");
      node.op = CondOp::BaseEndingInList;
      node.list = take_list();
      return node;
    }
    if (is_word("origin")) {
      take();
      node.op = CondOp::Origin;
      // When no word follows, the token is left alone and an empty name goes to the recogniser; a
      // null answer is the fault.
      node.text = peek().kind == CondTokKind::Word ? take().value : std::string();
      node.origin = origin_recogniser(node.text);
      if (!node.origin) fail("unknown origin " + node.text);
      return node;
    }
    if (is_word("root")) {
      take();
      node.op = CondOp::Root;
      node.text = take_code();
      return node;
    }
    if (is_word("terminal")) {
      take();
      expect_word("evidence");
      node.op = CondOp::TerminalEvidence;
      return node;
    }
    if (is_word("signal")) {
      take();
      // The line names the signal first and the axis second, but the axis goes into `text` and the
      // signal into `text2`.
      node.text2 = take_code();
      expect_word("on");
      expect_word("axis");
      node.text = take_code();
      node.op = CondOp::Signal;
      return node;
    }
    if (is_word("chain")) {
      take();
      expect_word("flag");
      node.text = take_code();
      expect_word("set");
      node.op = CondOp::ChainFlag;
      return node;
    }
    // All three words are checked before any is taken, because inner demon also begins a number:
    // inner demon ≥ 5 must reach parse_sum untouched.
    if (is_word("inner") && is_word("demon", 1) && is_word("sources", 2)) {
      take();
      take();
      take();
      expect_word("not");
      expect_word("empty");
      node.op = CondOp::SourcesNotEmpty;
      return node;
    }
    if (t.kind == CondTokKind::Code) {
      if (is_word("not", 1) && is_word("empty", 2)) {
        node.op = CondOp::ListNotEmpty;
        node.text = take().value;
        take();
        take();
        // Only these three keys can be asked for emptiness; other names fault here rather than
        // when a life is judged.
        if (node.text != "shentong_tags" && node.text != "chain_flags" && node.text != "tags")
          fail("unknown list key " + node.text);
        return node;
      }
      if (is_word("equals", 1)) {
        // The name on the left is kept as written and not checked here, unlike the list keys
        // above.
        node.op = CondOp::TextEquals;
        node.text = take().value;
        take();
        if (peek().kind != CondTokKind::Text) fail("expected a text after equals");
        else node.text2 = take().value;
        return node;
      }
      // A name followed by ≥, ≤ or + is left to parse_sum. As no predicate is also in
      // NAMED_NUMBERS, a predicate used that way faults as an unknown number.
      if (PredicateFn fn = predicate_named(t.value); fn && !is_sym("≥", 1) && !is_sym("≤", 1) && !is_sym("+", 1)) {
        take();
        node.op = CondOp::Predicate;
        node.predicate = fn;
        return node;
      }
    }
    // A comparison of two sums.
    CondExpr lhs = parse_sum();
    // 1 asks for left at least right, -1 for left at most right, and 0 means no sign was found. A
    // sum by itself is therefore no condition, and ≠ works only after ending.
    int direction = 0;
    if (is_sym("≥")) direction = 1;
    else if (is_sym("≤")) direction = -1;
    if (direction == 0) {
      fail("expected a comparison near '" + peek().value + "'");
      return node;
    }
    take();
    CondExpr rhs = parse_sum();
    return compare_of(std::move(lhs), direction, std::move(rhs));
  }

  static CondExpr number_cond_term(std::int64_t k) {
    CondExpr n;
    n.op = CondOp::Number;
    n.number = k;
    return n;
  }
  // Wraps a term so that both sides of a Compare are Sum nodes, the same shape parse_sum gives.
  static CondExpr single_sum(CondExpr term) {
    CondExpr s;
    s.op = CondOp::Sum;
    s.kids.push_back(std::move(term));
    return s;
  }
  // The direction travels in `number`, and the kids must stay in this order, left then right,
  // since the direction is read from the left side.
  static CondExpr compare_of(CondExpr lhs, int direction, CondExpr rhs) {
    CondExpr c;
    c.op = CondOp::Compare;
    c.number = direction;
    c.kids.push_back(std::move(lhs));
    c.kids.push_back(std::move(rhs));
    return c;
  }

  // Keeps the Sum node even around one term, unlike parse_or and parse_and: realm gives
  // Sum(Realm), and realm + 2 gives Sum(Realm, 2).
  CondExpr parse_sum() {
    CondExpr sum;
    sum.op = CondOp::Sum;
    sum.kids.push_back(parse_term());
    while (_fault.empty() && is_sym("+")) {
      take();
      sum.kids.push_back(parse_term());
    }
    return sum;
  }

  // Reads one number of a sum. Literals and ranks become fixed numbers now; the others only record
  // which value to look up when the condition is judged.
  CondExpr parse_term() {
    CondExpr term;
    const CondToken& t = peek();
    if (t.kind == CondTokKind::Number) {
      return number_cond_term(std::stoll(take().value));
    }
    if (t.kind == CondTokKind::Code) {
      term.text = take().value;
      term.op = CondOp::Named;
      if (std::find(NAMED_NUMBERS.begin(), NAMED_NUMBERS.end(), term.text) == NAMED_NUMBERS.end())
        fail("unknown number " + term.text);
      return term;
    }
    if (is_word("realm")) {
      take();
      term.op = CondOp::Realm;
    } else if (is_word("inner")) {
      take();
      expect_word("demon");
      term.op = CondOp::InnerDemon;
    } else if (is_word("run") || is_word("profile")) {
      // This take() both consumes the keyword and picks the op, so it has to come before take_code
      // reads the counter's name.
      term.op = take().value == "run" ? CondOp::RunCounter : CondOp::ProfileCounter;
      term.text = take_code();
    } else if (is_word("age")) {
      take();
      term.op = CondOp::Age;
    } else if (is_word("martial")) {
      take();
      expect_word("strength");
      term.op = CondOp::MartialStrength;
    } else if (is_word("incense") || is_word("resolve")) {
      term.op = take().value == "incense" ? CondOp::IncenseLedger : CondOp::ResolveLedger;
      expect_word("ledger");
      term.text = take_code();
    } else if (is_word("hard")) {
      take();
      expect_word("age");
      expect_word("limit");
      term.op = CondOp::HardAgeLimit;
    } else if (is_word("rank")) {
      take();
      expect_word("of");
      const std::string rarity = take_code();
      if (std::find(RarityTable::RARITIES.begin(), RarityTable::RARITIES.end(), rarity) ==
          RarityTable::RARITIES.end())
        fail("unknown rarity " + rarity);
      // The rank is worked out while compiling, so the evaluator sees a plain Number. For an
      // unknown rarity the fault above already fails the line, whatever number comes back.
      return number_cond_term(RarityTable::rarity_rank(rarity));
    } else {
      fail("unexpected '" + t.value + "'");
    }
    return term;
  }
};

}  // namespace

// Returns true with `fault` empty, or false with the first fault. `out` is untouched when
// splitting into tokens fails but may be half built when parsing does, so use it only on true. For
// example, "a" and realm ≥ 3 compiles to And(HasTag a, Compare(Sum(Realm), Sum(3))) with direction
// 1.
bool compile_condition(std::string_view line, CondExpr& out, std::string& fault) {
  std::vector<CondToken> tokens;
  if (!tokenize_condition(line, tokens, fault)) return false;
  ConditionParser parser(std::move(tokens));
  return parser.parse(out, fault);
}

}  // namespace condition_form

using namespace condition_form;

// Compares exact names, case included, and gives null for an unknown one. The pointer stays good
// for the process, as it points into the static table.
const std::span<const std::string_view>* find_named_list(std::string_view name) {
  for (const NamedConditionList& named : named_condition_lists())
    if (named.name == name) return &named.list;
  return nullptr;
}

}  // namespace xianlu::DaoMarkEvaluator
