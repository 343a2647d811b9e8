#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Finds wording that two of the program's long texts share.

    python3 tools/shared_runs.py [--min N] [--lines]

Reads the 36 long texts from the headers that hold them (the personality
and money-fortune results, the star-sign forecasts and the animal pages'
career and love texts) and lists every run of N or more characters (5
unless told) that two different texts have in common. Runs are counted
inside a clause: punctuation, spaces and line breaks end a run. A run made
up wholly of the fixed wording every text of its kind must carry (the
headings, 運勢, 今年, 流年, 沒有桃花星, years, months, the openings the
result texts must begin with) is not listed.

With --lines it also shows how each animal page's career and love text
falls into lines of 17 characters, the width its label shows at a
12-pixel pitch, and says whether the text fits in the label's 10 lines.

Exits with status 1 when a shared run is found or a text does not fit.
"""
import re
import sys
from itertools import combinations
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent

# Which constant of which header is shown by which form.
SOURCES = [
    ('src/questionnaire/resulttexts.h', {
        **{f'kText{n}': f'Form{n}' for n in range(57, 65)},
        **{f'kText{n}': f'Form{n}' for n in range(37, 41)},
    }),
    ('src/starsigns/forecasts.h', {
        'kSagittarius': 'form100', 'kTaurus': 'form101', 'kGemini': 'form102', 'kCancer': 'form103',
        'kLeo': 'form104', 'kVirgo': 'form105', 'kLibra': 'form106', 'kScorpio': 'form107',
        'kAries': 'form108', 'kCapricorn': 'form109', 'kAquarius': 'form110', 'kPisces': 'form111',
    }),
    ('src/zodiac/texts.h', {
        'kRatText': 'form77', 'kOxText': 'form78', 'kTigerText': 'form79', 'kRabbitText': 'form80',
        'kDragonText': 'form81', 'kSnakeText': 'form82', 'kHorseText': 'form83', 'kGoatText': 'form84',
        'kMonkeyText': 'form85', 'kRoosterText': 'form86', 'kDogText': 'form87', 'kPigText': 'form88',
    }),
]

# Wording that every text of a kind carries by rule. A shared run built
# only of these pieces (they may overlap) is no near-copy.
FIXED = [
    '事業運勢', '感情運勢', '運勢', '今年', '流年', '沒有桃花星', '財運',
    # The openings the result texts begin with.
    '你是一個讀書專家', '你是一本正經的人', '你有非常浪漫溫柔的一面', '你喜歡娛樂別人',
    '活潑、開心、不怕生的你', '你的個性溫柔敦厚', '好奇心和探究心旺盛的你', '你是一個積極的、行動派',
    '下半年財運轉佳', '雖然今年財運不錯', '財運平平', '上半年財運佳',
]
FIXED_PATTERNS = [re.compile(r'\d{4}年'), re.compile(r'\d+ ?月')]

LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')
ESCAPES = {'r': '\r', 'n': '\n', '"': '"', '\\': '\\'}


def unescape(literal):
    return re.sub(r'\\(.)', lambda m: ESCAPES[m.group(1)], literal)


def read_texts():
    """The texts as {form: caption}, in the order of SOURCES."""
    texts = {}
    for header, names in SOURCES:
        source = (ROOT / header).read_text(encoding='utf-8')
        # Drop line comments outside literals (none of the texts holds "//").
        source = '\n'.join(re.sub(r'\s//.*$', '', line) for line in source.splitlines())
        for match in re.finditer(r'inline constexpr std::string_view (\w+) =(.*?);', source, re.S):
            name, body = match.groups()
            if name in names:
                texts[names[name]] = ''.join(unescape(s) for s in LITERAL.findall(body))
        missing = set(names.values()) - set(texts)
        if missing:
            raise SystemExit(f'{header}: no text found for {", ".join(sorted(missing))}')
    return texts


def is_word(c):
    return '\u4e00' <= c <= '\u9fff' or c.isdigit()


def clauses(text):
    """The runs of ideographs and digits, each with its place in the text."""
    return [(m.start(), m.group()) for m in re.finditer(r'[\u4e00-\u9fff0-9]+', text)]


def fixed_cover(text):
    """For each character of a text, whether a fixed piece covers it there."""
    covered = [False] * len(text)
    spans = []
    for piece in FIXED:
        start = text.find(piece)
        while start >= 0:
            spans.append((start, start + len(piece)))
            start = text.find(piece, start + 1)
    for pattern in FIXED_PATTERNS:
        spans.extend(m.span() for m in pattern.finditer(text))
    for start, end in spans:
        for i in range(start, end):
            covered[i] = True
    return covered


def fixed_in(text, covered, run):
    """True when some occurrence of the run in the text is made up wholly of
    fixed pieces of that text."""
    start = text.find(run)
    while start >= 0:
        if all(covered[start:start + len(run)]):
            return True
        start = text.find(run, start + 1)
    return False


def common_runs(a, b, least):
    """The maximal runs of at least `least` characters that clauses a and b share."""
    found = set()
    previous = [0] * (len(b) + 1)
    for i in range(1, len(a) + 1):
        current = [0] * (len(b) + 1)
        for j in range(1, len(b) + 1):
            if a[i - 1] == b[j - 1]:
                current[j] = previous[j - 1] + 1
        previous_row, previous = previous, current
        # A run ends at (i, j) when the next characters differ.
        for j in range(1, len(b) + 1):
            n = current[j]
            if n >= least and (i == len(a) or j == len(b) or a[i] != b[j]):
                found.add(a[i - n:i])
        del previous_row
    return found


def shared_runs(texts, least):
    grams = {}
    for form, text in texts.items():
        for _, clause in clauses(text):
            for i in range(len(clause) - least + 1):
                grams.setdefault(clause[i:i + least], set()).add(form)
    candidates = set()
    for forms in grams.values():
        if len(forms) > 1:
            candidates.update(combinations(sorted(forms, key=list(texts).index), 2))
    covers = {form: fixed_cover(text) for form, text in texts.items()}
    result = []
    for first, second in sorted(candidates, key=lambda p: (list(texts).index(p[0]), list(texts).index(p[1]))):
        runs = set()
        for _, a in clauses(texts[first]):
            for _, b in clauses(texts[second]):
                runs |= common_runs(a, b, least)
        # Keep only runs that are not part of a longer shared run.
        runs = {r for r in runs if not any(r != o and r in o for o in runs)}
        for run in sorted(runs):
            # Fixed wording in both texts: "今年沒有桃花星" against
            # "流年沒有桃花星" is the formula twice, not a copy.
            if not (fixed_in(texts[first], covers[first], run) and fixed_in(texts[second], covers[second], run)):
                result.append((first, second, run))
    return result


# The animal pages' label: 17 characters a line, 10 lines.
COLUMNS = 17
ROWS = 10
# Signs a line may not begin with, and signs it may not end with.
NO_START = set('，。；：:）、！？')
NO_END = set('（')


def wrap(line):
    """Greedy wrapping at COLUMNS full-width cells, keeping closing signs off a
    line's start and opening ones off its end. ASCII spaces are half a cell;
    a run of spaces at a line's end hangs past the edge and is dropped."""
    out = []
    rest = line
    while rest:
        width = 0.0
        cut = 0
        while cut < len(rest):
            w = 0.5 if rest[cut] == ' ' else 1.0
            if rest[cut] != ' ' and width + w > COLUMNS:
                break
            width += w
            cut += 1
        if cut == len(rest):
            out.append(rest)
            break
        # Spaces at the break hang; the next line starts after them.
        head, tail = rest[:cut], rest[cut:]
        while tail and tail[0] in NO_START or head and head[-1] in NO_END:
            tail = head[-1] + tail
            head = head[:-1]
        out.append(head.rstrip(' '))
        rest = tail.lstrip(' ')
    return out or ['']


def layout(text):
    lines = []
    for line in text.split('\r\n'):
        lines.extend(wrap(line))
    # Trailing line breaks add empty lines that show nothing.
    while lines and lines[-1] == '':
        lines.pop()
    return lines


def main(arguments):
    least = 5
    if '--min' in arguments:
        least = int(arguments[arguments.index('--min') + 1])
    texts = read_texts()
    runs = shared_runs(texts, least)
    for first, second, run in runs:
        print(f'{first:8} {second:8} {run}')
    print(f'{len(runs)} shared runs of {least} or more characters '
          f'({len({r for _, _, r in runs})} distinct) among {len(texts)} texts')
    failed = bool(runs)
    if '--lines' in arguments:
        for form in (f'form{n}' for n in range(77, 89)):
            lines = layout(texts[form])
            fits = len(lines) <= ROWS
            failed |= not fits
            print(f'\n{form}: {len(lines)} lines{"" if fits else ", does not fit"}')
            for line in lines:
                print('  |' + line)
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
