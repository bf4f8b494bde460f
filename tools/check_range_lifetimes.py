#!/usr/bin/env python3
"""Finds views into a temporary that outlive it.

`for (const Json& t : json::array_ref(state.get_character_summary(), "tags"))`
keeps only the outer call's result alive: the summary is destroyed before the
first pass, so the loop reads freed nodes. A local reference or view bound
the same way (`std::string_view phase = json::get_text(state.get_x(), "k");`)
dangles from the next statement on. gcc gives no warning for either.

The check reads the tree's own declarations to tell which functions hand back
a value (the temporary) and which hand back a reference or a view (into the
object called, or a free accessor's first argument), then follows each loop's
range and each such local's initialiser. A name declared both ways somewhere
counts as unknown, so it stays quiet rather than guess.

Usage: check_range_lifetimes.py ROOT...            lists them, exit 1 if any
       check_range_lifetimes.py --self-check FILE  lines marked `// dangles`
                                                   must be found, no others
"""
import os
import re
import sys

# Members of the libraries that hand back a reference into the object called.
LIBRARY_VIEW_MEMBERS = {"items", "get_ref", "at", "front", "back"}
# Free functions of the libraries that hand back a reference into an argument.
LIBRARY_VIEW_FUNCTIONS = {"as_const"}
VIEW_TYPES = re.compile(r"\b(std::)?(string_view|u32string_view|span|QStringView|QLatin1StringView)\b")
SCALARS = re.compile(r"^(const\s+)?(void|bool|char|int|unsigned|long|short|float|double|auto|size_t|"
                     r"std::size_t|std::u?int\d+_t|u?int\d+_t|qreal|qint\d+|quint\d+|Q_INVOKABLE)$")
NOT_TYPES = {"return", "else", "case", "delete", "new", "throw", "co_return", "goto", "typedef", "using"}


def strip(src):
    """Blanks comments and the inside of literals, keeping lines."""
    out, i, n = [], 0, len(src)
    while i < n:
        c = src[i]
        if src.startswith("//", i):
            j = src.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif src.startswith("/*", i):
            j = src.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", src[i:j]))
            i = j
        elif src.startswith('R"', i) and (i == 0 or not (src[i - 1].isalnum() or src[i - 1] == "_")):
            m = re.match(r'R"([^(\s]*)\(', src[i:])
            if not m:
                out.append(c)
                i += 1
                continue
            end = src.find(")" + m.group(1) + '"', i)
            j = n if end < 0 else end + len(m.group(1)) + 2
            out.append('""' + re.sub(r"[^\n]", " ", src[i + 2:j]))
            i = j
        elif c in "\"'":
            if c == "'" and i > 0 and src[i - 1].isalnum():  # digit separator
                out.append(c)
                i += 1
                continue
            j = i + 1
            while j < n and src[j] != c and src[j] != "\n":
                j += 2 if src[j] == "\\" else 1
            out.append(c + " " * (j - i - 1) + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def sources(roots):
    for root in roots:
        if os.path.isfile(root):
            yield root
            continue
        for dirpath, dirnames, filenames in os.walk(root):
            dirnames.sort()
            for f in sorted(filenames):
                if f.endswith((".cpp", ".h")):
                    yield os.path.join(dirpath, f)


# The parameter list is matched balanced and each whitespace run one way
# only: property macros end in no `;`, so a lazy list ran from one macro's `(`
# over the whole run of them, costing seconds a header and swallowing the
# member declared after it.
PARAMS = r"(?:[^;{}()]|\((?:[^;{}()]|\([^;{}()]*+\))*+\))*+"
DECL = re.compile(r"(?:^|(?<=[;{}])|(?<=public:)|(?<=private:)|(?<=protected:))\s*+(?:template\s*+<[^;{}]*?>\s*+)?"
                  r"(?:(?:static|inline|virtual|constexpr|friend|explicit|Q_INVOKABLE|\[\[[^\]]*\]\])\s++)*"
                  r"(?P<ret>(?:const\s++)?[A-Za-z_][\w:]*+(?:\s*+<[^;{}()]*?>)?(?:\s*+const\b)?\s*+[&*]*+)\s*+"
                  r"(?<=[\s&*>])(?:[A-Za-z_]\w*::)*(?P<name>[A-Za-z_]\w*+)\s*+\((?P<params>" + PARAMS + r")\)"
                  r"\s*+(?:const\b)?\s*+(?:noexcept\b)?\s*+(?:override\b)?\s*+(?:[;{]|=|->|:)", re.S | re.M)


def classify(ret, params):
    ret = " ".join(ret.split())
    if ret.split(" ")[0] in NOT_TYPES:
        return None
    if ret.endswith("&") or ret.endswith("*") or VIEW_TYPES.search(ret):
        # Into an argument only when one is taken by reference or view.
        return "view" if ("&" in params or VIEW_TYPES.search(params)) else "ref"
    if SCALARS.match(ret):
        return "scalar"
    return "value"


def declarations(paths):
    kinds = {}
    for p in paths:
        text = strip(open(p, encoding="utf-8").read())
        for m in DECL.finditer(text):
            kind = classify(m.group("ret"), m.group("params"))
            if kind:
                kinds.setdefault(m.group("name"), set()).add(kind)
    return {name: k.pop() if len(k) == 1 else "mixed" for name, k in kinds.items()}


TOKEN = re.compile(r"\s*(::|->|\.|\(|\)|\[|\]|\{|\}|<|>|,|\?|:|[A-Za-z_]\w*|\d[\w.']*|\"\s*\"|'\s*'|\S)")


def tokens(expr):
    out, i = [], 0
    while i < len(expr):
        m = TOKEN.match(expr, i)
        if not m or not m.group(1):
            break
        out.append(m.group(1))
        i = m.end()
    return out


class Reader:
    """Walks a range expression; each result is 'temp' (a value the loop
    keeps alive), 'dangling' (a view into a temporary), or None (fine or
    unknown)."""

    CLOSE = {"(": ")", "[": "]", "{": "}"}

    def __init__(self, toks, kinds):
        self.t, self.i, self.kinds = toks, 0, kinds

    def peek(self, k=0):
        return self.t[self.i + k] if self.i + k < len(self.t) else None

    def group(self):
        """Splits a bracketed group at its top-level commas; leaves i after it."""
        close, depth, parts, cur = self.CLOSE[self.t[self.i]], 0, [], []
        self.i += 1
        while self.i < len(self.t):
            tok = self.t[self.i]
            if tok in self.CLOSE:
                depth += 1
            elif tok in (")", "]", "}"):
                if depth == 0:
                    break
                depth -= 1
            if tok == "," and depth == 0:
                parts.append(cur)
                cur = []
            else:
                cur.append(tok)
            self.i += 1
        self.i += 1
        if cur:
            parts.append(cur)
        return parts

    def template_args(self):
        if self.peek() != "<":
            return
        depth, j = 0, self.i
        while j < len(self.t):
            if self.t[j] == "<":
                depth += 1
            elif self.t[j] == ">":
                depth -= 1
                if depth == 0:
                    break
            elif self.t[j] in (";", "{", "}"):
                return
            j += 1
        if j < len(self.t) and j + 1 < len(self.t) and self.t[j + 1] in ("(", "{", "::"):
            self.i = j + 1

    def sub(self, toks):
        return Reader(toks, self.kinds).expr()

    def expr(self):
        # A choice between two ranges dangles when either side does.
        depth, q = 0, None
        for j, tok in enumerate(self.t):
            if tok in self.CLOSE:
                depth += 1
            elif tok in (")", "]", "}"):
                depth -= 1
            elif tok == "?" and depth == 0 and q is None:
                q = j
            elif tok == ":" and depth == 0 and q is not None:
                sides = [self.sub(self.t[q + 1:j]), self.sub(self.t[j + 1:])]
                return "dangling" if "dangling" in sides else None
        return self.chain()

    def call_result(self, name, args, obj):
        kind = self.kinds.get(name)
        if kind is None and obj is None and name in LIBRARY_VIEW_FUNCTIONS:
            kind = "view"
        if kind == "value":
            return "temp"
        if kind == "view" or (kind == "ref" and obj is not None):
            # A free accessor reads into its first argument, the record
            # (`array_ref(record, key)`); a key built in place is not read into.
            held = [self.sub(args[0])] if obj is None and args else [obj]
            return "dangling" if any(h in ("temp", "dangling") for h in held) else None
        if kind is None and obj is None and name[:1].isupper():
            return "temp"  # a class built in place
        if kind is None and obj is not None and name in LIBRARY_VIEW_MEMBERS:
            return "dangling" if obj in ("temp", "dangling") else None
        return None

    def chain(self):
        # What a pointer points to is not the temporary pointer itself.
        if self.peek() in ("*", "&", "!", "-", "+", "~"):
            return None
        tok, state, name = self.peek(), None, None
        if tok is None:
            return None
        if tok == "(":
            parts = self.group()
            state = self.sub(parts[0]) if len(parts) == 1 else None
        elif tok == "{":
            self.group()
            state = "temp"
        elif re.match(r"[A-Za-z_]", tok):
            name = tok
            self.i += 1
            while self.peek() == "::" and self.peek(1) and re.match(r"[A-Za-z_]", self.peek(1)):
                name = self.peek(1)
                self.i += 2
            self.template_args()
            while self.peek() == "::" and self.peek(1) and re.match(r"[A-Za-z_]", self.peek(1)):
                name = self.peek(1)
                self.i += 2
                self.template_args()
        else:
            self.i += 1
        obj = None
        while self.i < len(self.t):
            tok = self.peek()
            if tok in ("(", "{") and name is not None:
                args = self.group()
                state = self.call_result(name, args, obj)
                name, obj = None, None
            elif tok == "[":
                self.group()
                state = "dangling" if state in ("temp", "dangling") else None
                name = None
            elif tok in (".", "->") and self.peek(1) and re.match(r"[A-Za-z_]", self.peek(1)):
                # Through `->` the object is a pointer, not the temporary.
                obj = state if tok == "." else None
                name = self.peek(1)
                self.i += 2
                self.template_args()
                if self.peek() not in ("(", "{"):
                    state, name, obj = (state if tok == "." else None), None, None
            else:
                return None
        return state


def range_loops(text):
    for m in re.finditer(r"\bfor\s*\(", text):
        i, depth, colon = m.end(), 1, -1
        while i < len(text) and depth:
            ch = text[i]
            if ch in "([{":
                depth += 1
            elif ch in ")]}":
                depth -= 1
            elif ch == ";" and depth == 1:
                break
            elif ch == ":" and depth == 1 and colon < 0 and text[i + 1] != ":" and text[i - 1] != ":":
                colon = i
            i += 1
        if depth == 0 and colon >= 0:
            yield text.count("\n", 0, m.start()) + 1, " ".join(text[colon + 1:i - 1].split())


# A local reference or view bound to an expression: the same rule as a loop's range.
BOUND = re.compile(r"(?:[\w:>]\s*&{1,2}|\b(?:std::)?(?:string_view|u32string_view|span\s*<[^;{}()]*?>))"
                   r"\s*[A-Za-z_]\w*\s*=(?!=)")


def bound_views(path, text):
    for m in BOUND.finditer(text):
        i, depth = m.end(), 0
        while i < len(text):
            ch = text[i]
            if ch in "([{":
                depth += 1
            elif ch in ")]}":
                if depth == 0:
                    break
                depth -= 1
            elif ch == ";" and depth == 0:
                break
            i += 1
        if i < len(text) and text[i] == ";":
            yield text.count("\n", 0, m.start()) + 1, " ".join(text[m.end():i].split())


def find(paths, kinds):
    for p in paths:
        text = strip(open(p, encoding="utf-8").read())
        for line, expr in list(range_loops(text)) + list(bound_views(p, text)):
            if Reader(tokens(expr), kinds).expr() == "dangling":
                yield p, line, expr


def main(argv):
    if len(argv) == 3 and argv[1] == "--self-check":
        path = argv[2]
        lines = open(path, encoding="utf-8").read().split("\n")
        want = {n + 1 for n, l in enumerate(lines) if "// dangles" in l}
        got = {line for _, line, _ in find([path], declarations([path]))}
        for n in sorted(want - got):
            print(f"{path}:{n}: not found: {lines[n - 1].strip()}")
        for n in sorted(got - want):
            print(f"{path}:{n}: found but fine: {lines[n - 1].strip()}")
        print(f"{len(want & got)} of {len(want)} found, {len(got - want)} wrongly")
        return 0 if want == got and want else 1
    if len(argv) < 2:
        print(__doc__)
        return 2
    paths = list(sources(argv[1:]))
    found = list(find(paths, declarations(paths)))
    for p, line, expr in found:
        print(f"{p}:{line}: a view into a temporary outlives it: {expr}")
    print(f"{len(paths)} files read, {len(found)} views into a temporary")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
