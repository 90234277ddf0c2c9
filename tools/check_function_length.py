#!/usr/bin/env python3
"""Reports each function or lambda of the program's own code that is longer than 60 lines,
counted from the line of its opening brace to the line of its closing one.

Usage: check_function_length.py [ROOT]   (prints each one as file:line; exit status 1 when there
is one)

The scan reads C++ as clang-format lays out this project: it skips comments, string and character
literals and preprocessor lines, matches brackets, and takes a brace for a function body when a
parameter list (or a lambda's capture) comes before it, past any qualifiers, trailing return type
or constructor initializers.
"""
import os
import re
import sys

LIMIT = 60
# Folders that are not the program's: its tests, benchmarks and developer tools.
NOT_PRODUCTION = {"tests", "bench", "tools"}
SOURCE_SUFFIXES = (".h", ".cpp")

# Words between a parameter list and the body of a function or lambda.
QUALIFIERS = {"const", "noexcept", "override", "final", "mutable", "constexpr", "volatile", "&",
              "&&"}
# Words whose parenthesis before a brace is not a parameter list.
CONTROL = {"if", "for", "while", "switch", "catch", "sizeof", "alignof", "return", "requires",
           "constexpr"}
# Tokens that may stand in a trailing return type, read backwards from the brace.
TYPE_TOKENS = {"::", "<", ">", ",", "*", "&", "&&"}
# Words whose parenthesis belongs to the declaration and not to its parameter list.
SPECIFIERS_WITH_ARGUMENT = {"noexcept", "decltype", "alignas"}

TOKEN = re.compile(r"""
    (?P<newline>\n)
  | (?P<space>[ \t\r\f\v]+|\\\n)
  | (?P<line_comment>//[^\n]*)
  | (?P<block_comment>/\*.*?\*/)
  | (?P<raw_string>(?:u8|[uUL])?R"(?P<delimiter>[^()\\ ]{0,16})\(.*?\)(?P=delimiter)")
  | (?P<string>(?:u8|[uUL])?"(?:\\.|[^"\\\n])*")
  | (?P<character>(?:u8|[uUL])?'(?:\\.|[^'\\\n])+')
  | (?P<number>\.?[0-9](?:[0-9a-zA-Z_.]|'[0-9a-zA-Z]|[eEpP][+-])*)
  | (?P<word>[A-Za-z_][A-Za-z_0-9]*)
  | (?P<punctuation>::|->|&&|.)
""", re.VERBOSE | re.DOTALL)


class Token:
    def __init__(self, text, line):
        self.text = text
        self.line = line


def tokens(source):
    """The tokens of a C++ source that matter to its structure, each with its line number."""
    found = []
    line = 1
    at_line_start = True
    in_directive = False
    for match in TOKEN.finditer(source):
        kind = match.lastgroup if match.lastgroup != "delimiter" else "raw_string"
        text = match.group()
        if kind == "newline":
            line += 1
            at_line_start = True
            in_directive = False
            continue
        if kind not in ("space", "line_comment", "block_comment"):
            if at_line_start and text == "#":
                in_directive = True
            at_line_start = False
            if not in_directive:
                if kind in ("raw_string", "string", "character"):
                    text = '""'
                found.append(Token(text, line))
        line += match.group().count("\n")
    return found


def matching(toks):
    """For each bracket's index, the index of the bracket that closes or opens it."""
    pairs = {}
    stack = []
    closers = {")": "(", "]": "[", "}": "{"}
    for index, token in enumerate(toks):
        if token.text in "([{" and len(token.text) == 1:
            stack.append(index)
        elif token.text in closers and len(token.text) == 1:
            # Unbalanced code (a macro, a broken file) ends the matching at this bracket.
            while stack and toks[stack[-1]].text != closers[token.text]:
                stack.pop()
            if stack:
                opener = stack.pop()
                pairs[opener] = index
                pairs[index] = opener
    return pairs


def _is_word(text):
    return bool(re.match(r"[A-Za-z_]", text))


def _follows_operator(toks, opener):
    """Whether the parenthesis at `opener` follows an operator's name, as in "operator==("."""
    return any(toks[i].text == "operator" for i in range(max(0, opener - 3), opener))


def _initializes_member(toks, name):
    """Whether the name at `name` begins an item of a constructor's initializer list."""
    while name > 0 and (_is_word(toks[name - 1].text) or toks[name - 1].text == "::"):
        name -= 1
    if name < 2:
        return False
    # A colon after a label such as "public:" begins no initializer list.
    after_parameters = toks[name - 2].text == ")" or toks[name - 2].text in QUALIFIERS
    return toks[name - 1].text == "," or toks[name - 1].text == ":" and after_parameters


def _skip_initializers(toks, pairs, index):
    """Reads a constructor's initializer list backwards from the token before its body: the index
    of the parameter list's closing parenthesis, or None when the tokens are no such list."""
    while index >= 0 and toks[index].text in (")", "}") and index in pairs:
        before = pairs[index] - 1
        if before < 0 or not (_is_word(toks[before].text) or toks[before].text == ">"):
            return None
        while before >= 0 and (_is_word(toks[before].text) or toks[before].text in TYPE_TOKENS
                               - {","}):
            before -= 1
        if before < 0:
            return None
        if toks[before].text == ",":
            index = before - 1
            continue
        if toks[before].text != ":":
            return None
        index = before - 1
        while index >= 0 and toks[index].text in QUALIFIERS:
            index -= 1
        return index if index >= 0 and toks[index].text == ")" else None
    return None


def head_of_body(toks, pairs, brace):
    """The index of the token that names the function whose body opens at `brace` (the lambda's
    opening square bracket for a lambda), or None when the brace opens no function."""
    index = brace - 1
    while index >= 0:
        text = toks[index].text
        if text in QUALIFIERS or text == "->" or (text in TYPE_TOKENS and text != ","):
            index -= 1
        elif _is_word(text):
            # A trailing return type's words, or a constructor's brace-initialized member.
            if text in CONTROL or text in ("else", "do", "try", "namespace"):
                return None
            index -= 1
        elif text == ")" and index in pairs:
            opener = pairs[index]
            before = toks[opener - 1].text if opener > 0 else ""
            if before in SPECIFIERS_WITH_ARGUMENT:
                index = opener - 2
                continue
            if before in CONTROL:
                return None
            if before == "]" and opener - 1 in pairs:
                return pairs[opener - 1]
            if _is_word(before) and _initializes_member(toks, opener - 1):
                index = _skip_initializers(toks, pairs, index)
                if index is None:
                    return None
                continue
            if _is_word(before) or before == ">" or _follows_operator(toks, opener):
                return opener - 1
            return None
        elif text == "]" and index in pairs:
            opener = pairs[index]
            before = toks[opener - 1].text if opener > 0 else ""
            # A capture follows an operator or an opening bracket; a subscript follows a value.
            if _is_word(before) and before != "return" or before in (")", "]"):
                return None
            return opener
        elif text == "}" and index in pairs:
            closing = _skip_initializers(toks, pairs, index)
            if closing is None:
                return None
            index = closing
        else:
            return None
    return None


def long_functions(source, limit=LIMIT):
    """(line of the function's name, its length in lines) of each function or lambda in a C++
    source whose body spans more than `limit` lines."""
    toks = tokens(source)
    pairs = matching(toks)
    found = []
    for index, token in enumerate(toks):
        if token.text != "{" or index not in pairs:
            continue
        length = toks[pairs[index]].line - token.line + 1
        if length <= limit:
            continue
        head = head_of_body(toks, pairs, index)
        if head is not None:
            found.append((toks[head].line, length))
    return found


def production_files(root):
    for entry in sorted(os.listdir(root)):
        if entry in NOT_PRODUCTION or entry.startswith((".", "build")):
            continue
        top = os.path.join(root, entry)
        if not os.path.isdir(top):
            continue
        for directory, folders, names in os.walk(top):
            folders[:] = sorted(f for f in folders if not f.startswith("."))
            for name in sorted(names):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(directory, name), root).replace(os.sep, "/")


def faults(root, limit=LIMIT):
    found = []
    for path in production_files(root):
        with open(os.path.join(root, path), encoding="utf-8") as source:
            text = source.read()
        for line, length in long_functions(text, limit):
            found.append(f"{path}:{line}: function of {length} lines (at most {limit})")
    return found


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    found = faults(os.path.abspath(root))
    for fault in found:
        print(fault)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
