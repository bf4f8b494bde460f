// The mark conditions: a small compiler for the notation of the condition
// table and the evidence of a lit mark. The predicates its terms stand for
// are in dao_mark_predicates.cpp.

#include "meta/dao_mark_conditions.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "core/lookup.h"
#include "core/text.h"
#include "data/rarity_table.h"
#include "data/skill_names.h"
#include "data/tag_table.h"
#include "data/talisman_definitions.h"
#include "meta/dao_mark_condition_readers.h"
#include "meta/dao_mark_definitions.h"
#include "systems/numeric_model_magnitude.h"
#include "systems/numeric_model_origin.h"
#include "systems/numeric_model_realms.h"

namespace xianlu::DaoMarkEvaluator {

namespace DMD = DaoMarkDefinitions;

namespace {


// Ties the name a condition line writes in backquotes to the tags or ending types it stands for.
// The list is a view that owns nothing, so the array behind it must live as long as this table is
// used.
struct NamedConditionList {
  std::string_view name;
  TagListView list;
};

// Every list a condition line may name.
const std::array<NamedConditionList, 29>& named_condition_lists() {
  // Built on the first call and kept, so the pointers find_named_list hands out stay valid. The
  // parser and the terminal evidence rows both look names up here. The array size must follow the
  // rows: too large a number would leave blank entries at the end.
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


// --- the compiled form of a condition line ---

enum class CondOp : std::uint8_t {
  // The kinds from And to Compare answer yes or no and are judged by eval_condition; the numeric
  // ones are worked out by eval_term. Compare is the bridge, a yes-or-no term whose two kids are
  // sums. A new kind needs a case in the matching function, since the defaults there are false and
  // 0, and one in can_come_out if the oracle can rule it out.
  And, Or, Not, HasTag, AnyWords, AnyList, EndingIn, EndingInList, EndingNot, BaseEndingInList,
  EndingFlag, Origin, Root, TerminalEvidence, Signal, ChainFlag, SourcesNotEmpty, ListNotEmpty,
  TextEquals, Predicate, Compare,
  // numeric terms of a sum
  Number, CountList, Realm, InnerDemon, RunCounter, ProfileCounter, Age, MartialStrength,
  IncenseLedger, ResolveLedger, HardAgeLimit, Named, Sum,
};

// One node of a compiled line. op decides which fields carry meaning: kids hold operands, words a
// braced set, list a named list, and the fields a kind does not use stay at their defaults.
struct CondExpr {
  CondOp op = CondOp::Number;
  std::vector<CondExpr> kids;
  // The main name of the term, such as a tag, a record key, a root, a chain flag or an axis.
  std::string text;
  // The second name where a term has two: the signal of Signal, the compared text of TextEquals.
  std::string text2;
  std::vector<std::string> words;
  TagListView list{};
  // The value of a Number, or the direction of a Compare: 1 for ≥ and -1 for ≤.
  std::int64_t number = 0;
  // Looked up while parsing. An origin without one is a fault of the line, so eval_condition may
  // call it without a test.
  OriginRecogniser origin = nullptr;
  bool (*predicate)(const DaoMarkContext&) = nullptr;
};

// Text stood in double quotes and Code in backquotes; both are kept without the quotes. Outside
// braces the parser takes Text as a tag or a compared text and Code as a name.
enum class CondTokKind : std::uint8_t { Word, Text, Code, Number, Sym, End };

struct CondToken {
  CondTokKind kind = CondTokKind::End;
  std::string value;
};

// Splits a line from left to right and closes it with an End token: realm ≥ 4 becomes Word realm,
// Sym ≥, Number 4, End. At the first character it cannot place it returns false with the reason in
// fault; out then holds the tokens read so far without End and must not go to the parser.
bool tokenize_condition(std::string_view line, std::vector<CondToken>& out, std::string& fault) {
  std::size_t i = 0;
  auto starts = [&](std::string_view s) { return line.substr(i, s.size()) == s; };
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t') {
      ++i;
    } else if (c == '"' || c == '`') {
      // The closing mark is the next one of the same kind. There is no escape, so a quoted text
      // cannot hold its own quote mark but can hold the other one.
      const std::size_t close = line.find(c, i + 1);
      if (close == std::string_view::npos) {
        fault = "unclosed quote";
        return false;
      }
      out.push_back({c == '"' ? CondTokKind::Text : CondTokKind::Code, std::string(line.substr(i + 1, close - i - 1))});
      i = close + 1;
    } else if (c >= '0' && c <= '9') {
      // Digits alone: a sign or a decimal point is refused as an unexpected character.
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
      // These signs are three bytes long in UTF-8, so both the copy and the step take 3.
      out.push_back({CondTokKind::Sym, std::string(line.substr(i, 3))});
      i += 3;
    } else {
      fault = "unexpected character at " + std::to_string(i);
      return false;
    }
  }
  // peek and take stop at this token instead of running past the end. Even an empty line yields
  // it, and then fails in the parser.
  out.push_back({CondTokKind::End, ""});
  return true;
}

using PredicateFn = bool (*)(const DaoMarkContext&);

// The names a line can use as a bare yes-or-no predicate. For another name null sends the parser
// on to read it as a number.
PredicateFn predicate_named(std::string_view name) {
  if (name == "_has_sword_orange_blade") return &_has_sword_orange_blade;
  if (name == "_has_element_purple_skill") return &_has_element_purple_skill;
  if (name == "_is_terminal_evidence") return &_is_terminal_evidence;
  if (name == "_is_demonic_path") return &_is_demonic_path;
  return nullptr;
}

// Names parse_term accepts as numbers. Each needs its branch in named_number too; one added here
// alone would compile and then count as 0.
constexpr std::array<std::string_view, 6> NAMED_NUMBERS = {
    "hard_limit_bonus", "_count_registered_tags", "max_possession_rank", "max_skill_rank",
    "get_origin_resolve_unspent_ending_threshold", "fortune"};

// Recursive descent: parse_or calls parse_and, that calls parse_unary, and that parse_primary, so
// or binds loosest and not tightest. A syntax fault is noted in _fault rather than thrown; the
// loops stop on it and compiled_conditions drops the half-built tree.
class ConditionParser {
 public:
  // The tokens must end with End, as tokenize_condition leaves them on success; peek and take
  // subtract 1 from the size and so need at least one token.
  explicit ConditionParser(std::vector<CondToken> tokens) : _t(std::move(tokens)) {}

  bool parse(CondExpr& out, std::string& fault) {
    out = parse_or();
    // A line must be used up to its End. Without this check a stray tail, such as a second tag
    // with no "and" before it, would be dropped in silence.
    if (_fault.empty() && peek().kind != CondTokKind::End) fail("unexpected '" + peek().value + "'");
    fault = _fault;
    return _fault.empty();
  }

 private:
  std::vector<CondToken> _t;
  std::size_t _p = 0;
  std::string _fault;

  // Clamped to the last token, so looking two ahead near the end of a line sees End.
  const CondToken& peek(std::size_t ahead = 0) const { return _t[std::min(_p + ahead, _t.size() - 1)]; }
  bool is_word(std::string_view w, std::size_t ahead = 0) const {
    return peek(ahead).kind == CondTokKind::Word && peek(ahead).value == w;
  }
  bool is_sym(std::string_view s, std::size_t ahead = 0) const {
    return peek(ahead).kind == CondTokKind::Sym && peek(ahead).value == s;
  }
  // Returns a copy and moves on, except at End, where it stays and gives End again.
  CondToken take() {
    CondToken t = peek();
    if (_p < _t.size() - 1) ++_p;
    return t;
  }
  // Keeps the first reason. Parsing runs on a little after a fault, and later complaints may be
  // mere consequences of it.
  void fail(const std::string& why) {
    if (_fault.empty()) _fault = why;
  }
  void expect_word(std::string_view w) {
    if (!is_word(w)) fail("expected '" + std::string(w) + "'");
    else take();
  }
  void expect_sym(std::string_view s) {
    if (!is_sym(s)) fail("expected '" + std::string(s) + "'");
    else take();
  }
  // Gives an empty name after a fault. Callers go on with it, since a line with a fault is
  // discarded anyway.
  std::string take_code() {
    if (peek().kind != CondTokKind::Code) {
      fail("expected a `name`");
      return {};
    }
    return take().value;
  }
  // Resolves the name while compiling, so a misspelt list shows up as a fault of the line instead
  // of a mark that cannot light.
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
    // Needs at least one member and takes no trailing comma: after { or a comma the next token
    // must be Text or Code. The loop ends with } or at the first fault.
    std::vector<std::string> out;
    expect_sym("{");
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

  // The line a or b and c comes out as Or{a, And{b, c}}. A lone operand is returned without an Or
  // around it.
  CondExpr parse_or() {
    CondExpr first = parse_and();
    if (!is_word("or")) return first;
    CondExpr node;
    node.op = CondOp::Or;
    node.kids.push_back(std::move(first));
    // Further operands join the same node, so a or b or c is one Or with three kids, judged from
    // left to right.
    while (_fault.empty() && is_word("or")) {
      take();
      node.kids.push_back(parse_and());
    }
    return node;
  }

  // The same shape one level tighter. Its operands are unary terms, so an "or" inside an "and"
  // needs brackets.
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

  // Takes just the term after it: not a and b is And{Not{a}, b}.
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

  // Chooses the kind of term from the first token and, where that is not enough, from the one or
  // two after it. What no branch claims is read as a comparison of sums, so a new keyword form has
  // to be tested before that tail.
  CondExpr parse_primary() {
    CondExpr node;
    // Stays valid through the take() calls, which move the index and leave the token vector
    // untouched.
    const CondToken& t = peek();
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
    // A leading ≥ is the counting form. With 2 as its number it becomes a Compare of direction 1,
    // Sum{CountList} on the left and Sum{Number 2} on the right, the very shape can_come_out looks
    // for.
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
      // Braces give words written out in the line and copied into the node; a name gives a view of
      // a shared list.
      if (is_sym("{")) {
        node.op = CondOp::AnyWords;
        node.words = take_braced();
      } else {
        node.op = CondOp::AnyList;
        node.list = take_list();
      }
      return node;
    }
    // Four forms follow: ≠ with a name, "in" with braces or a list, "flag" with a key of the
    // ending record, or a bare name. The last is kept as EndingIn with a single word, so it needs
    // no kind of its own.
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
      // The line gives the signal first and the axis second, while _has_signal takes the axis
      // first; hence text2 is filled before text.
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
    // All three words are checked before one is taken, because inner demon followed by a
    // comparison is a number and must reach parse_sum whole.
    if (is_word("inner") && is_word("demon", 1) && is_word("sources", 2)) {
      take();
      take();
      take();
      expect_word("not");
      expect_word("empty");
      node.op = CondOp::SourcesNotEmpty;
      return node;
    }
    // A backquoted name can open an emptiness test, an equality, a predicate or a sum; the tokens
    // after it decide.
    if (t.kind == CondTokKind::Code) {
      if (is_word("not", 1) && is_word("empty", 2)) {
        node.op = CondOp::ListNotEmpty;
        node.text = take().value;
        take();
        take();
        // eval_condition reads whatever is not shentong_tags or chain_flags as the tag list, so
        // other keys have to be stopped here.
        if (node.text != "shentong_tags" && node.text != "chain_flags" && node.text != "tags")
          fail("unknown list key " + node.text);
        return node;
      }
      // Any key is accepted: those eval_condition does not know by name are read as text from the
      // character record.
      if (is_word("equals", 1)) {
        node.op = CondOp::TextEquals;
        node.text = take().value;
        take();
        if (peek().kind != CondTokKind::Text) fail("expected a text after equals");
        else node.text2 = take().value;
        return node;
      }
      // A predicate's name before ≥, ≤ or + is left to the sum below, where it fails as an unknown
      // number.
      if (PredicateFn fn = predicate_named(t.value); fn && !is_sym("≥", 1) && !is_sym("≤", 1) && !is_sym("+", 1)) {
        take();
        node.op = CondOp::Predicate;
        node.predicate = fn;
        return node;
      }
    }
    // A comparison of two sums.
    CondExpr lhs = parse_sum();
    // Sums compare with ≥ and ≤ alone. As they are whole numbers, a strict bound is written with
    // the neighbouring value, for instance realm ≥ 4 for above 3.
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
  // Wraps one term, because eval_condition runs eval_sum on both sides of a Compare and looks into
  // the kids of the left one.
  static CondExpr single_sum(CondExpr term) {
    CondExpr s;
    s.op = CondOp::Sum;
    s.kids.push_back(std::move(term));
    return s;
  }
  static CondExpr compare_of(CondExpr lhs, int direction, CondExpr rhs) {
    CondExpr c;
    c.op = CondOp::Compare;
    c.number = direction;
    c.kids.push_back(std::move(lhs));
    c.kids.push_back(std::move(rhs));
    return c;
  }

  // Gives a Sum even for one term: realm + 2 is Sum{Realm, Number 2} and realm alone is
  // Sum{Realm}. The notation has no minus.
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

  // Reads one source of a number. The keys of counters and ledgers are kept as text and not
  // checked, so a misspelt one still compiles.
  CondExpr parse_term() {
    CondExpr term;
    const CondToken& t = peek();
    if (t.kind == CondTokKind::Number) {
      return number_cond_term(std::stoll(take().value));
    }
    if (t.kind == CondTokKind::Code) {
      term.text = take().value;
      term.op = CondOp::Named;
      // Checked now because named_number answers 0 for a name it does not know, which would hide a
      // typing error.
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
      // The rank is turned into its number while compiling, so eval_term needs no rarity lookup.
      return number_cond_term(RarityTable::rarity_rank(rarity));
    } else {
      fail("unexpected '" + t.value + "'");
    }
    return term;
  }
};

// --- evaluation ---

bool words_hold_tag(const DaoMarkContext& context, const std::vector<std::string>& words) {
  for (const std::string& w : words)
    if (context.has_tag(w)) return true;
  return false;
}

// Declared ahead because eval_sum and eval_term call each other.
std::int64_t eval_term(const CondExpr& term, const DaoMarkContext& context);

// Starts from 0 and adds through saturating_add instead of +, whose signed overflow would be
// undefined behaviour.
std::int64_t eval_sum(const CondExpr& sum, const DaoMarkContext& context) {
  std::int64_t total = 0;
  for (const CondExpr& term : sum.kids) total = saturating_add(total, eval_term(term, context));
  return total;
}

// Counterpart of NAMED_NUMBERS, read anew at each evaluation. The final 0 is not reached while the
// two agree.
std::int64_t named_number(const std::string& name, const DaoMarkContext& context) {
  if (name == "hard_limit_bonus") return whole_under_key(*context.character, "hard_limit_bonus");
  if (name == "_count_registered_tags") return _count_registered_tags(context);
  if (name == "max_possession_rank") return context.max_possession_rank;
  if (name == "max_skill_rank") return context.max_skill_rank;
  if (name == "get_origin_resolve_unspent_ending_threshold")
    return NumericModel::get_origin_resolve_unspent_ending_threshold();
  if (name == "fortune") return context.fortune;
  return 0;
}

// Reads the value of one term. The character, counter and ledger pointers are followed without a
// null test, so whoever builds the context must set them.
std::int64_t eval_term(const CondExpr& term, const DaoMarkContext& context) {
  switch (term.op) {
    case CondOp::Number: return term.number;
    case CondOp::CountList: return _count_tags(context, term.list);
    case CondOp::Realm: return context.realm;
    case CondOp::InnerDemon: return context.inner_demon;
    case CondOp::RunCounter: return whole_under_key(*context.dao_counters, term.text);
    case CondOp::ProfileCounter: return whole_under_key(*context.profile_counters, term.text);
    case CondOp::Age: return whole_under_key(*context.character, "age");
    case CondOp::MartialStrength: return martial_strength(context);
    case CondOp::IncenseLedger: return whole_under_key(*context.incense_ledger, term.text);
    case CondOp::ResolveLedger: return whole_under_key(*context.resolve_ledger, term.text);
    // Asked for the context's own realm, so a line that compares age with the limit need not name
    // a realm.
    case CondOp::HardAgeLimit: return NumericModel::get_hard_age_limit(context.realm);
    case CondOp::Named: return named_number(term.text, context);
    case CondOp::Sum: return eval_sum(term, context);
    // For the yes-or-no kinds, which the parser does not place inside a sum.
    default: return 0;
  }
}

// Walks the tree and stops early: And at the first kid that fails, Or at the first that holds. The
// order in a line therefore affects the work done, not the answer.
bool eval_condition(const CondExpr& e, const DaoMarkContext& context) {
  switch (e.op) {
    case CondOp::And:
      for (const CondExpr& k : e.kids)
        if (!eval_condition(k, context)) return false;
      return true;
    case CondOp::Or:
      for (const CondExpr& k : e.kids)
        if (eval_condition(k, context)) return true;
      return false;
    case CondOp::Not: return !eval_condition(e.kids[0], context);
    case CondOp::HasTag: return context.has_tag(e.text);
    case CondOp::AnyWords: return words_hold_tag(context, e.words);
    case CondOp::AnyList: return _has_any_tag(context, e.list);
    case CondOp::EndingIn:
      // Without an ending type the term fails, whatever the words hold.
      return !context.ending_type.empty() &&
             std::find(e.words.begin(), e.words.end(), context.ending_type) != e.words.end();
    case CondOp::EndingInList: return !context.ending_type.empty() && in_condition_list(e.list, context.ending_type);
    // An empty type is not set apart here: while a life has no ending, ending ≠ x holds, and a
    // line meant for finished lives must say so with another term.
    case CondOp::EndingNot: return context.ending_type != e.text;
    case CondOp::BaseEndingInList:
      return !context.base_ending_type.empty() && in_condition_list(e.list, context.base_ending_type);
    case CondOp::EndingFlag: return json::get_bool(context.ending, e.text, false);
    case CondOp::Origin: return e.origin(context);
    case CondOp::Root: return context.talent_id == e.text;
    case CondOp::TerminalEvidence: return _is_terminal_evidence(context);
    case CondOp::Signal: return _has_signal(context, e.text, e.text2);
    case CondOp::ChainFlag:
      return std::find(context.chain_flags.begin(), context.chain_flags.end(), e.text) != context.chain_flags.end();
    case CondOp::SourcesNotEmpty: return !context.inner_demon_sources.empty();
    case CondOp::ListNotEmpty:
      if (e.text == "shentong_tags") return !context.shentong_tags.empty();
      if (e.text == "chain_flags") return !context.chain_flags.empty();
      return !context.tags.empty();
    case CondOp::TextEquals:
      // These three are fields of the context; other keys go to the character record.
      if (e.text == "past_lives_star_faction") return context.past_lives_star_faction == e.text2;
      if (e.text == "origin_id") return context.origin_id == e.text2;
      if (e.text == "talent_id") return context.talent_id == e.text2;
      return json::get_string(*context.character, e.text) == e.text2;
    case CondOp::Predicate: return e.predicate(context);
    case CondOp::Compare: {
      // Just the form run x ≥ sum takes the next path. With ≤, or with another term added on the
      // left, the counter is read as a number through eval_sum.
      const CondExpr& lhs = e.kids[0];
      // A lone run counter reads through _counter_at_least: no counter record, no mark.
      if (e.number > 0 && lhs.kids.size() == 1 && lhs.kids[0].op == CondOp::RunCounter)
        return _counter_at_least(context, lhs.kids[0].text, eval_sum(e.kids[1], context));
      const std::int64_t a = eval_sum(lhs, context);
      const std::int64_t b = eval_sum(e.kids[1], context);
      return e.number > 0 ? a >= b : a <= b;
    }
    default: return false;
  }
}

// by_id is keyed by views of the row ids, so the text behind them must outlive the map. fault
// keeps the first trouble found, while lines that compiled stay usable.
struct CompiledConditions {
  std::unordered_map<std::string_view, CondExpr> by_id;
  std::string fault;
};

const CompiledConditions& compiled_conditions() {
  // Compiled once, for whichever function asks first; C++ makes other threads wait until it is
  // done.
  static const CompiledConditions compiled = [] {
    CompiledConditions out;
    for (const ConditionRow& row : condition_rows()) {
      std::vector<CondToken> tokens;
      std::string fault;
      CondExpr expr;
      // The parser gets complete token lists alone; after a failed split, fault is already set.
      if (tokenize_condition(row.condition, tokens, fault)) {
        ConditionParser parser(std::move(tokens));
        parser.parse(expr, fault);
      }
      if (!fault.empty()) {
        if (out.fault.empty()) out.fault = std::string(row.id) + ": " + fault;
        continue;  // a faulty line lights nothing
      }
      // emplace keeps the first condition of an id and drops a later one, which is reported if no
      // fault came before it.
      if (!out.by_id.emplace(row.id, std::move(expr)).second && out.fault.empty())
        out.fault = std::string(row.id) + ": condition given twice";
    }
    return out;
  }();
  return compiled;
}

// Marks that _node_met refuses to a demonic path whatever their condition says. The match is by
// id, so a mark renamed elsewhere must be renamed here too, or its exclusion quietly stops.
bool demon_excluded_milestone(std::string_view node_id) {
  static constexpr std::array<std::string_view, 18> milestones = {
      "hanmen_cold_lamp_jindan", "hanmen_nascent_soul", "hanmen_capstone_heart", "rural_golden_core",
      "rural_deep_mountain", "rural_capstone_wildpath", "clan_branch_golden_core",
      "clan_branch_capstone_sky", "exile_rust_bone_yuanying", "exile_capstone_beyond",
      "medicine_furnace_core", "medicine_nascent_soul", "medicine_capstone_herb",
      "daoist_golden_core", "daoist_old_scripture", "daoist_capstone_starriver",
      "royal_blood_unlost", "royal_capstone_uncrowned"};
  return std::find(milestones.begin(), milestones.end(), node_id) != milestones.end();
}

// The ending types that make the title the evidence of a mark; `whole`
// lists name an evaluator or catalogue list. fate_full_lifespan is apart.
struct TerminalEvidenceRow {
  std::string_view node_id;
  // A slot not needed holds the empty string, which terminal_row_takes passes over.
  std::array<std::string_view, 2> types;
  // Resolved through find_named_list at each use. A name unknown there matches nothing and raises
  // no fault.
  std::string_view list_name;
  std::string_view extra_type;
};

// types and list_name add up: kingdom_restoration_unfulfilled takes karma_tribulation_failed and
// whatever STALLED_ENDINGS holds. The rows play no part in _node_met.
constexpr std::array<TerminalEvidenceRow, 25> TERMINAL_EVIDENCE_ROWS = {{
    {"karma_tribulation_mark", {"karma_tribulation_failed", ""}, "", ""},
    {"hanmen_mortal_flame_legacy", {"", ""}, "HANMEN_MORTAL_FLAME_ENDINGS", ""},
    {"fame_legacy_chosen", {"legacy_chosen", "legacy_seated"}, "", ""},
    {"rural_return_legacy", {"rural_mountain_hermit", ""}, "", ""},
    {"clan_branch_family_law_restored", {"clan_branch_restorer", ""}, "", ""},
    {"exile_new_whip_mirror", {"exile_people_blood_debt", ""}, "", ""},
    {"exile_border_lamp_settlement", {"exile_people_free_settlement", ""}, "", ""},
    {"seal_returned_to_dust", {"royal_orphan_released", ""}, "", ""},
    {"kingdom_restoration_unfulfilled", {"karma_tribulation_failed", ""}, "STALLED_ENDINGS", ""},
    {"dragon_vein_name", {"", ""}, "LEGACY_ENDINGS", ""},
    {"medicine_healer_legacy", {"medicine_child_healer_legacy", "medicine_child_life_for_all"}, "", ""},
    {"daoist_wandering_talisman_legacy", {"daoist_wandering_talisman", ""}, "", ""},
    {"hanmen_wuxia_hero_legacy", {"hanmen_jianghu_hero", ""}, "", ""},
    {"clan_branch_genealogy_fame_mark", {"clan_branch_genealogy_fame", ""}, "", ""},
    {"daoist_incense_lamp_passed", {"daoist_incense_legacy", ""}, "", ""},
    {"sect_heaven_chosen_name_backlash", {"sect_heaven_name_backlash", ""}, "", ""},
    {"sect_heaven_chosen_rival_lifelong", {"sect_heaven_peer_legend", ""}, "", ""},
    {"sect_heaven_chosen_lineage_legacy", {"sect_heaven_lineage", ""}, "", ""},
    {"sect_heaven_chosen_peer_legend", {"sect_heaven_peer_legend", ""}, "", ""},
    {"fate_half_ascended", {"half_ascended", ""}, "", ""},
    {"fate_gate_rejected", {"tribulation_failed", ""}, "", ""},
    {"fate_gate_opened", {"", ""}, "ASCENSION_SUCCESS_ENDINGS", ""},
    {"karma_spouse_ascended", {"spouse_ascended", ""}, "", ""},
    {"void_no_thunder", {"xu_departure", ""}, "", ""},
    {"void_spirit_tourist", {"xu_ascending", ""}, "", ""},
}};

// Tests the single types first, then the list. An empty ending type is refused up front, so a life
// without an ending matches no row.
bool terminal_row_takes(const TerminalEvidenceRow& row, std::string_view ending_type) {
  if (ending_type.empty()) return false;
  for (std::string_view t : row.types)
    if (!t.empty() && t == ending_type) return true;
  if (!row.list_name.empty())
    if (const TagListView* list = find_named_list(row.list_name); list && in_condition_list(*list, ending_type)) return true;
  return false;
}

// null for a mark without a row, which both callers answer with false.
const TerminalEvidenceRow* terminal_row_of(std::string_view node_id) {
  for (const TerminalEvidenceRow& row : TERMINAL_EVIDENCE_ROWS)
    if (row.node_id == node_id) return &row;
  return nullptr;
}

}  // namespace

// Exact, case-sensitive match, null for an unknown name. The pointer leads into the static table,
// so callers may keep it.
const std::span<const std::string_view>* find_named_list(std::string_view name) {
  for (const NamedConditionList& named : named_condition_lists())
    if (named.name == name) return &named.list;
  return nullptr;
}

namespace {

// Walks the whole tree, parts under "not" included, since a tag can turn those too. It gathers
// tags written in a line or held by its lists; what predicates, origin recognisers and signals
// look at is not in the tree and does not appear.
void collect_condition_tags(const CondExpr& e, std::vector<std::string>& out) {
  auto add = [&](std::string_view tag) {
    // Keeps the order of first appearance and drops repeats.
    if (std::find(out.begin(), out.end(), tag) == out.end()) out.emplace_back(tag);
  };
  switch (e.op) {
    case CondOp::HasTag: add(e.text); break;
    case CondOp::AnyWords:
      for (const std::string& w : e.words) add(w);
      break;
    case CondOp::AnyList:
    case CondOp::CountList:
      for (std::string_view t : e.list) add(t);
      break;
    default: break;
  }
  // Compare and Sum hold no tags themselves, but a CountList below them does, hence the descent
  // for every kind.
  for (const CondExpr& k : e.kids) collect_condition_tags(k, out);
}

}  // namespace

// Follows the row order and not that of the unordered map, so the order of the answer rests on the
// table alone. Faulty rows are not in the map and add nothing.
std::vector<std::string> tags_read_by_conditions() {
  std::vector<std::string> out;
  const CompiledConditions& compiled = compiled_conditions();
  for (const ConditionRow& row : condition_rows())
    if (const auto it = compiled.by_id.find(row.id); it != compiled.by_id.end())
      collect_condition_tags(it->second, out);
  return out;
}

// Reports the first fault of the whole table; on success *fault becomes empty. Pass null when the
// yes or no is enough.
bool conditions_compile(std::string* fault) {
  const CompiledConditions& compiled = compiled_conditions();
  if (fault) *fault = compiled.fault;
  return compiled.fault.empty();
}

// The demon exclusion comes before the condition and overrides it. The id is tested first, so
// _is_demonic_path is called here for those milestones alone. An unknown id, or one whose line did
// not compile, answers false.
bool _node_met(std::string_view node_id, const DaoMarkContext& context) {
  if (demon_excluded_milestone(node_id) && _is_demonic_path(context)) return false;
  const CompiledConditions& compiled = compiled_conditions();
  const auto it = compiled.by_id.find(node_id);
  if (it == compiled.by_id.end()) return false;
  return eval_condition(it->second, context);
}

namespace {

// Whether the term can come out as `want` for some life the oracle allows.
bool can_come_out(const CondExpr& e, bool want, const ReachOracle& oracle) {
  // Generic because a node's words are strings while a named list holds string views.
  const auto any_tag = [&](auto const& tags) {
    return std::any_of(tags.begin(), tags.end(), [&](const auto& t) { return oracle.tag_granted(t); });
  };
  const auto any_ending = [&](auto const& types) {
    return std::any_of(types.begin(), types.end(), [&](const auto& t) { return oracle.ending_reached(t); });
  };
  // Parts are judged apart from each other, so a line asking for a tag and its absence still
  // passes. true therefore means not ruled out.
  switch (e.op) {
    case CondOp::And:
    case CondOp::Or: {
      // An and holds only if every part can hold; an or fails only if every part can fail.
      const bool every = (e.op == CondOp::And) == want;
      const auto part = [&](const CondExpr& k) { return can_come_out(k, want, oracle); };
      return every ? std::all_of(e.kids.begin(), e.kids.end(), part) : std::any_of(e.kids.begin(), e.kids.end(), part);
    }
    // Whether not x can hold is whether x can fail, so want flips on the way down.
    case CondOp::Not: return can_come_out(e.kids[0], !want, oracle);
    // Failing is taken as possible at any time, as some life may go without the tag. AnyWords,
    // AnyList and the "in" forms of endings do the same.
    case CondOp::HasTag: return !want || oracle.tag_granted(e.text);
    case CondOp::AnyWords: return !want || any_tag(e.words);
    case CondOp::AnyList: return !want || any_tag(e.list);
    case CondOp::EndingIn: return !want || any_ending(e.words);
    case CondOp::EndingInList:
    case CondOp::BaseEndingInList: return !want || any_ending(e.list);
    // The mirror case: it can hold freely, but can fail only if the named ending is reachable.
    case CondOp::EndingNot: return want || oracle.ending_reached(e.text);
    case CondOp::Compare: {
      // "≥ k of LIST": k of its tags must be grantable.
      const CondExpr& lhs = e.kids[0];
      const CondExpr& rhs = e.kids[1];
      // Another shape of comparison is let through as possible. For ≥ 3 of a list with 2 grantable
      // tags, the count below gives 2 >= 3 and so false.
      if (!want || e.number <= 0 || lhs.kids.size() != 1 || lhs.kids[0].op != CondOp::CountList ||
          rhs.kids.size() != 1 || rhs.kids[0].op != CondOp::Number)
        return true;
      const auto& list = lhs.kids[0].list;
      const auto granted = std::count_if(list.begin(), list.end(), [&](std::string_view t) { return oracle.tag_granted(t); });
      return granted >= rhs.kids[0].number;
    }
    // Origins, roots, signals, flags and predicates are not put to the oracle and count as
    // possible either way.
    default: return true;
  }
}

}  // namespace

// Weighs the condition alone, not the demon exclusion of _node_met. An id without a compiled line
// cannot hold.
bool condition_can_hold(std::string_view node_id, const ReachOracle& oracle) {
  const CompiledConditions& compiled = compiled_conditions();
  const auto it = compiled.by_id.find(node_id);
  return it != compiled.by_id.end() && can_come_out(it->second, true, oracle);
}

// fate_full_lifespan has no row in the table: the title serves as its evidence when its whole
// condition holds. For other ids the ending type decides.
bool _uses_terminal_evidence(std::string_view node_id, const DaoMarkContext& context) {
  if (node_id == "fate_full_lifespan") return _node_met(node_id, context);
  const TerminalEvidenceRow* row = terminal_row_of(node_id);
  return row && terminal_row_takes(*row, context.ending_type);
}

bool keeps_terminal_evidence(std::string_view node_id, std::string_view ending_type) {
  // A stored mark no longer has its life: a natural death is what its own
  // condition needed, so that ending keeps the title.
  if (node_id == "fate_full_lifespan") return !ending_type.empty() && in_condition_list(DMD::LIFESPAN_NATURAL_ENDINGS, ending_type);
  // The same rows as in _uses_terminal_evidence, so for marks in the table both functions agree on
  // an ending type.
  const TerminalEvidenceRow* row = terminal_row_of(node_id);
  return row && terminal_row_takes(*row, ending_type);
}

// Tries three sources in turn: the title of the ending, the summary of the catalogue row, then
// FALLBACK_EVIDENCE.
std::string _evidence_for(std::string_view node_id, const DaoMarkContext& context) {
  if (_uses_terminal_evidence(node_id, context)) {
    // Trimmed first, so a title of nothing but spaces falls through to the summary.
    const std::string title = text::trim(context.ending_title);
    if (!title.empty()) return "终局：" + title;
  }
  // The catalogue never changes, so its rows are found through one index.
  static const std::unordered_map<std::string, const Json*> rows_by_id = [] {
    // Holds pointers into NODES(), so those rows must stay in place for the rest of the process.
    // If an id occurs twice, the first row is kept.
    std::unordered_map<std::string, const Json*> out;
    for (const Json& r : DMD::NODES()) out.emplace(json::get_string(r, "id"), &r);
    return out;
  }();
  const auto found = rows_by_id.find(std::string(node_id));
  const Json* row = found == rows_by_id.end() ? nullptr : found->second;
  if (row) {
    const std::string summary = text::trim(json::get_string(*row, "summary"));
    if (!summary.empty()) return summary;
  }
  return FALLBACK_EVIDENCE;
}

}  // namespace xianlu::DaoMarkEvaluator
