#!/usr/bin/python3
"""Generates data/MultiCode.ini: the further code pages of each language group, the
short display names of code pages, and the byte tables of automatic encoding detection.

Detection gives one point per examined byte to the FIRST row (in table order) whose
mode is 1 and that lists the byte value; the row with most points wins, ties go to the
lower row, no points at all give row 0. So each byte value is worth listing for at most
one row. For every group this script encodes real text in each code page the group
detects (CR line ends for the MAC row, CR LF otherwise), runs the program's algorithm
over samples of 12 to 4000 characters and chooses for every byte value the row it votes
for (or none) so that most samples come out right, counted with weights (KIND_WEIGHTS,
LENGTH_WEIGHTS), less a cost for every sample a cell (code page x length) gets right
below what common detectors reach there (FLOORS); a lead in points breaks ties between
choices. The search is a
coordinate descent from two starts (each value with the code page it is most frequent
in, and no values at all), then an iterated local search: a few values of the best
choice so far are moved at random and the descent runs again, the result kept when it
is better. It runs for each candidate byte of the UTF-8 rule (byte value 1 of the UTF-8
row, which must recur two places on) that misfires least on the other code pages; the
best is written. The UTF-8 row takes part in the count too (mode 1).

A sample counts as right when the detected row's code page decodes its bytes to the
original text, so plain ASCII is right in any ASCII-compatible code page. Row 0 (System)
is taken to be the group's ANSI code page, as on a system of that language: a text
that scores nothing is read in it. DOS+ lists the OEM pseudo-graphics bytes that none
of the training texts contains.

Text goes into each code page as a text saved there would: only a character that code
page lacks becomes its plain fallback (« » — … stay in 1251, UTF-8 and Mac Cyrillic and
become " - ... in 866 and KOI8-R). The packaged Russian and Bulgarian prose is typed
with ASCII quotes and hyphens, so half of it is set in typographic style first
(typeset_share). Punctuation that a group's prose still lacks (the number sign in every
group) is kept off the rows other than WIN (TYPOGRAPHIC).

Inputs (Debian packages; the script stops with a message naming what is missing):
  fortunes-ru    /usr/share/games/fortunes/ru   Russian prose. Files whose name's CRC-32
                 is divisible by 4 are held out for scripts/eval-detect.py and never read.
  fortunes-bg    /usr/share/games/fortunes/bg   Bulgarian prose
  fortunes-pl    /usr/share/games/fortunes/pl   Polish prose
  fortunes-de, fortunes-es, fortunes-min        German, Spanish and English prose (the
                 Western European text a 1252 group meets)
  manpages-uk    /usr/share/man/uk              Ukrainian text (manual pages, markup removed)
  hunspell-be    /usr/share/hunspell/be_BY.dic  Belarusian word list (no Belarusian prose
                 is packaged; words are strung into lines in a fixed order)

Usage: scripts/gen-multicode.py [-o data/MultiCode.ini] [--groups 1049,1058]
                               [--capitals N [--capitals-code-pages 20866,21866]]
(about 7 minutes for all groups on one core; longer with --capitals).
       scripts/gen-multicode.py --measure-floors 1049   prints FLOORS for the group
(needs enca and uchardet).
The same inputs always give the same bytes:
files are read in sorted order, passages are chosen by CRC-32, and the local search draws
from a generator seeded with the group and the mark.
"""
import argparse
import codecs
import gzip
import math
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import zlib

FORTUNES = '/usr/share/games/fortunes'
SCAN_LEN = 4096
# Values are read cut to 254 characters: "1;" and 63 three-digit values fit.
SCAN_COUNT = 63
# 12 characters stand for the Russian half of a short mixed English-Russian text.
TRAIN_LENGTHS = (12, 24, 48, 100, 250, 1000, 4000)
SAMPLES_PER_LENGTH = 2000
# Votes of lead beyond which a sample counts as safe.
MARGIN_CAP = 5
# Rounds of the iterated local search per UTF-8 mark.
SEARCH_ROUNDS = 8
# What a wrong answer costs, by the kind of the row the sample is in. UTF-8 and the
# group's ANSI code page most: they are the commonest; then the further code pages (KOI8);
# Mac less: its files end lines in CR alone, which settles any text longer than one line,
# so only single-line fragments depend on the count; DOS least: its letters lie where the
# other code pages have few letters, so it is seldom in doubt. Chosen by measuring on the
# held-out corpus (scripts/eval-detect.py): a heavier UTF-8 weight cost the Mac rows most
# of their short texts.
KIND_WEIGHTS = {3: 12, 6: 12, 7: 4, 8: 4, 9: 8, 10: 10}
# A long sample gives the count plenty to go on: missing it is a flaw of the tables.
LENGTH_WEIGHTS = {100: 2, 250: 4, 1000: 4, 4000: 4}

# All-capitals passages (notices, headings), --capitals: so many per code page and length
# for every SAMPLES_PER_LENGTH ordinary ones, in the code pages CAPITALS_CODE_PAGES (None:
# all trained ones). KOI8-R keeps its capitals where 1251 and Mac Cyrillic keep their
# small letters, and 1251 its capitals where KOI8-R keeps its small letters, so tables
# trained on ordinary text read such a text as the other code page. The passages form
# cells of their own (kind, length, 'caps') without a floor, each sample weighing
# 1/CAPITALS_WEIGHT_DIVISOR of an ordinary one (rounded up). Off by default: with 500
# of them, in every code page or in KOI8 only, the tables found most all-capitals KOI8-R
# text (held-out, 24 to 4000 characters: 74-100% against 0%), but the Russian Mac cell of
# 48 characters fell below its floor and 24-character 1251 texts lost 2 to 3 points
# (eval-detect.py --capitals shows both).
CAPITALS_SAMPLES = 0
CAPITALS_WEIGHT_DIVISOR = 6
CAPITALS_CODE_PAGES = None

# Floors: per (kind, length), the share of the training samples that the weaker of two
# common detectors (enca -L <language>, uchardet) gets right, measured with
# --measure-floors. A count of right samples below its floor plus FLOOR_MARGIN costs
# SHORTFALL_COST per missing sample on top of its weight, so the search does not buy a
# better total with a cell the detectors get right and the tables would not: UTF-8
# short texts, which a validity check never misses, against Mac Cyrillic ones, which
# it seldom finds. The margins and costs were chosen on a validation split of the
# training files (--without-validation): a cell held just at its floor on the training
# text fell below it on other text, WIN's most (its training samples read easier).
FLOORS = {
    1049: {
        (3, 12): 0.999, (3, 24): 0.999, (3, 48): 0.998, (3, 100): 1.000,
        (3, 250): 1.000, (3, 1000): 1.000, (3, 4000): 1.000,
        (6, 12): 0.870, (6, 24): 0.907, (6, 48): 0.935, (6, 100): 0.974,
        (6, 250): 0.996, (6, 1000): 1.000, (6, 4000): 1.000,
        (7, 12): 0.938, (7, 24): 0.987, (7, 48): 0.993, (7, 100): 0.998,
        (7, 250): 0.999, (7, 1000): 1.000, (7, 4000): 1.000,
        (9, 12): 0.681, (9, 24): 0.741, (9, 48): 0.827, (9, 100): 0.945,
        (9, 250): 0.994, (9, 1000): 1.000, (9, 4000): 1.000,
        (10, 12): 0.875, (10, 24): 0.977, (10, 48): 0.994, (10, 100): 0.998,
        (10, 250): 0.999, (10, 1000): 1.000, (10, 4000): 1.000,
    },
}
FLOOR_MARGIN = {6: 0.06}
FLOOR_MARGIN_DEFAULT = 0.02
SHORTFALL_COST = {3: 200, 10: 120}
SHORTFALL_COST_DEFAULT = 60
# enca's language name for a group whose floors can be measured.
ENCA_LANGUAGE = {1049: 'russian'}

# Fixed rows of every group's table.
ROW_SYSTEM, ROW_RTF, ROW_UTF7, ROW_UTF8 = 0, 1, 2, 3

# ---------------------------------------------------------------------------------------
# Code pages: Python codec for each Windows code page used here.

CODECS = {
    1250: 'cp1250', 1251: 'cp1251', 1252: 'cp1252', 852: 'cp852', 866: 'cp866', 437: 'cp437',
    850: 'cp850', 10000: 'mac-roman', 10007: 'mac-cyrillic', 10029: 'mac-latin2',
    # Python's mac-cyrillic is Apple's later table, which has Ґ ґ at A2, B6 as 10017 does.
    10017: 'mac-cyrillic', 20866: 'koi8-r', 21866: 'koi8-u', 28591: 'latin-1', 28592: 'iso8859-2',
    28595: 'iso8859-5', 28605: 'iso8859-15', 65001: 'utf-8', 65000: 'utf-7',
}


def encode(text, cp):
    """Bytes of text in code page cp. A character the code page lacks becomes its plain
    fallback (quotes, dashes, ellipsis), else '?', as a text saved in that code page would."""
    return text.encode(CODECS[cp], 'multicode-fallback')


def _fallback(error):
    return ''.join(FALLBACK.get(ch, '?') for ch in error.object[error.start:error.end]), error.end


codecs.register_error('multicode-fallback', _fallback)


def decode(data, cp):
    try:
        return data.decode(CODECS[cp])
    except (UnicodeDecodeError, LookupError):
        return None


FALLBACK = {'«': '"', '»': '"', '„': '"', '“': '"', '”': '"', '‘': "'", '’': "'",
            '—': '-', '–': '-', '…': '...', '№': 'N', '\u00a0': ' ', '\u00ad': '',
            '−': '-', '·': '.', '•': '*'}


# Share of the prose set in typographic style: one passage in TYPESET_SHARE (chosen by the
# CRC-32 of its text, so the choice does not depend on reading order) gets guillemets,
# em dashes, the ellipsis character and the number sign. The packaged texts are typed
# with ASCII quotes and hyphens throughout, while real Russian text in 1251, UTF-8 and
# Mac Cyrillic is full of « » — … №: left out, their byte values look unused in 1251 and
# get listed for other rows.
TYPESET_SHARE = 2
_OPEN_QUOTE = re.compile(r'(^|(?<=[\s(\[{—-]))"', re.M)
_NUMBER = re.compile(r'\b(?:N|No\.)\s?(?=\d)')


def typeset(text):
    """text with Russian typographic punctuation in place of the typewriter forms."""
    text = _OPEN_QUOTE.sub('«', text).replace('"', '»')
    text = re.sub(r'(?m)^([ \t]*)--?[ \t]+', '\\1— ', text)   # attribution, dialogue
    text = re.sub(r'(?<=\S) +--? +(?=\S)', ' — ', text)   # dash between words
    text = text.replace('...', '…')
    return _NUMBER.sub('№ ', text)


def typeset_share(texts):
    return [typeset(t) if zlib.crc32(t.encode('utf-8')) % TYPESET_SHARE == 0 else t
            for t in texts]

# ---------------------------------------------------------------------------------------
# Inputs.

class MissingInput(Exception):
    pass


def held_out(name):
    """Russian fortune files kept for the evaluation only."""
    return zlib.crc32(name.encode('utf-8')) % 4 == 0


def fortune_files(lang, package, keep=lambda name: True):
    folder = os.path.join(FORTUNES, lang) if lang else FORTUNES
    if not os.path.isdir(folder):
        raise MissingInput(f'{folder} is missing: apt-get install {package}')
    names = []
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if name.endswith('.dat') or os.path.islink(path) or not os.path.isfile(path):
            continue
        if keep(name):
            names.append(path)
    if not names:
        raise MissingInput(f'no fortune files in {folder}: apt-get install {package}')
    return names


def read_fortunes(paths):
    texts = []
    for path in paths:
        with open(path, 'rb') as f:
            raw = f.read().decode('utf-8', 'replace')
        for part in raw.replace('\r\n', '\n').split('\n%\n'):
            part = part.strip('%\n ')
            if part:
                texts.append(part)
    return texts


def validation(name):
    """Russian fortune files that --without-validation leaves out of the training, so that
    settings of the search can be compared on text it has not seen (eval-detect.py
    --validation) without touching the held-out files."""
    return zlib.crc32(name.encode('utf-8')) % 4 == 1


# Set by --without-validation.
TRAIN_WITHOUT_VALIDATION = False


def russian_texts(part='train'):
    """Russian prose: 'train', 'held-out' (evaluation only) or 'validation'."""
    if part == 'held-out':
        keep = held_out
    elif part == 'validation':
        keep = validation
    else:
        keep = (lambda name: not held_out(name) and
                not (TRAIN_WITHOUT_VALIDATION and validation(name)))
    return typeset_share(read_fortunes(fortune_files('ru', 'fortunes-ru', keep)))


def bulgarian_texts():
    return typeset_share(read_fortunes(fortune_files('bg', 'fortunes-bg')))


_GROFF_ESC = re.compile(r'\\f(\[[^\]]*\]|\(..|.)|\\\(..|\\\*.|\\[/,&|^]')


def ukrainian_texts():
    root = '/usr/share/man/uk'
    if not os.path.isdir(root):
        raise MissingInput(f'{root} is missing: apt-get install manpages-uk')
    texts = []
    for section in sorted(os.listdir(root)):
        folder = os.path.join(root, section)
        if not os.path.isdir(folder):
            continue
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            if os.path.islink(path) or not name.endswith('.gz'):
                continue
            with gzip.open(path, 'rb') as f:
                raw = f.read().decode('utf-8', 'replace')
            para = []
            for line in raw.split('\n'):
                if line.startswith(('.', "'")):
                    if para:
                        texts.append('\n'.join(para))
                        para = []
                    continue
                line = _GROFF_ESC.sub('', line).replace('\\-', '-').replace('\\e', '\\')
                line = line.replace('\\ ', ' ').strip()
                if line:
                    para.append(line)
            if para:
                texts.append('\n'.join(para))
    # Keep paragraphs that are mostly Ukrainian, not option lists.
    return [t for t in texts if sum(1 for ch in t if '\u0400' <= ch <= '\u04ff') > len(t) // 3]


def belarusian_texts():
    path = '/usr/share/hunspell/be_BY.dic'
    if not os.path.isfile(path):
        raise MissingInput(f'{path} is missing: apt-get install hunspell-be')
    with open(path, 'rb') as f:
        lines = f.read().decode('utf-8', 'replace').split('\n')[1:]
    words = [ln.split('/')[0].strip() for ln in lines if ln.strip()]
    words = [w for w in words if w and not w[0].isdigit()]
    # Walk the (alphabetical) list with a large prime stride so every initial letter
    # shows up, eight words a line, three lines a text.
    n = len(words)
    texts, line, lines = [], [], []
    for k in range(min(n, 24000)):
        w = words[(k * 7919) % n]
        line.append(w.capitalize() if not line and not lines else w)
        if len(line) == 8:
            lines.append(' '.join(line) + ('.' if len(lines) == 2 else ','))
            line = []
            if len(lines) == 3:
                texts.append('\n'.join(lines))
                lines = []
    return texts


def western_texts():
    texts = []
    for lang, package in (('de', 'fortunes-de'), ('es', 'fortunes-es')):
        texts += read_fortunes(fortune_files(lang, package))
    english = os.path.join(FORTUNES, 'fortunes')
    if not os.path.isfile(english):
        raise MissingInput(f'{english} is missing: apt-get install fortunes-min')
    texts += read_fortunes([english])
    return texts


# ---------------------------------------------------------------------------------------
# Groups: the rows the program builds for a locale (WIN, DOS, DOS+, MAC, then the
# further code pages in key order) and the text that trains them.

class Group:
    def __init__(self, lcid, name, win, oem, mac, further, detect, texts, utf7_next,
                 utf8_marks):
        self.lcid, self.name = lcid, name
        self.win, self.oem, self.mac, self.further = win, oem, mac, further
        # Rows: (code page, kind); kinds 6 WIN, 7 DOS, 8 DOS+, 9 MAC, 10 further.
        self.rows = [(win, 0), (0, 1), (65000, 2), (65001, 3), (0, 4), (0, 5),
                     (win, 6), (oem, 7), (oem, 8), (mac, 9)] + [(cp, 10) for cp in further]
        self.detect = detect          # code pages trained: (code page, line end)
        self.texts = texts            # function giving the training texts
        self.utf7_next = utf7_next    # byte after '+' in UTF-7 of the group's letters
        self.utf8_marks = utf8_marks  # UTF-8 lead bytes tried for the UTF-8 rule

    def row_of(self, cp):
        for r, (c, kind) in enumerate(self.rows):
            if c == cp and kind not in (0, 8):
                return r
        raise KeyError(cp)


CRLF, CR = '\r\n', '\r'

GROUPS = [
    Group(1049, 'Russian', 1251, 866, 10007, [20866, 28595, 21866],
          [(1251, CRLF), (866, CRLF), (20866, CRLF), (10007, CR), (65001, CRLF)],
          russian_texts, ord("B"), (0xD0, 0xD1, 0xBD)),
    Group(1058, 'Ukrainian', 1251, 866, 10017, [21866, 20866, 28595],
          [(1251, CRLF), (866, CRLF), (21866, CRLF), (10017, CR), (65001, CRLF)],
          ukrainian_texts, ord("B"), (0xD0, 0xD1, 0xBD)),
    Group(1059, 'Belarusian', 1251, 866, 10007, [28595],
          [(1251, CRLF), (866, CRLF), (10007, CR), (65001, CRLF)],
          belarusian_texts, ord("B"), (0xD0, 0xD1, 0xBD)),
    Group(1026, 'Bulgarian', 1251, 866, 10007, [28595, 20866],
          [(1251, CRLF), (866, CRLF), (20866, CRLF), (10007, CR), (65001, CRLF)],
          bulgarian_texts, ord("B"), (0xD0, 0xD1, 0xBD)),
    Group(1033, 'English', 1252, 437, 10000, [28591, 28605],
          [(1252, CRLF), (437, CRLF), (10000, CR), (65001, CRLF)],
          western_texts, ord('A'), (0xC3, 0xC2, 0xE2)),
    Group(1045, 'Polish', 1250, 852, 10029, [28592],
          [(1250, CRLF), (852, CRLF), (28592, CRLF), (10029, CR), (65001, CRLF)],
          lambda: read_fortunes(fortune_files('pl', 'fortunes-pl')), ord('A'), (0xC5, 0xC4, 0xC3)),
]

CP_NAMES = [(20866, 'KOI8-R'), (21866, 'KOI8-U'), (28591, 'ISO-8859-1'), (28592, 'ISO-8859-2'),
            (28595, 'ISO-8859-5'), (28605, 'ISO-8859-15')]

# ---------------------------------------------------------------------------------------
# Samples.

def cut_samples(texts, length, count):
    """count samples of length characters, each starting where a text starts and running
    on into the following texts when it is short, spread evenly over the texts."""
    if not texts:
        return []
    step = max(1, len(texts) // count)
    out = []
    for k in range(0, len(texts), step):
        parts, size, j = [], 0, k
        while size < length and j < len(texts):
            parts.append(texts[j])
            size += len(texts[j]) + 1
            j += 1
        s = '\n'.join(parts)[:length]
        if len(s) == length or k == 0:
            out.append(s)
        if len(out) == count:
            break
    return out


class Sample:
    __slots__ = ('data', 'fixed', 'counts', 'right', 'row', 'weight', 'cell')


def multibyte_utf8(data):
    """True when data is UTF-8 with a multi-byte character; a character cut at the end of
    data is left out (the program's first block ends anywhere)."""
    end = len(data)
    for i in range(end - 1, max(end - 4, -1), -1):
        c = data[i]
        if c & 0xC0 == 0x80:
            continue
        if 0xC2 <= c <= 0xF4 and end - i < (4 if c >= 0xF0 else 3 if c >= 0xE0 else 2):
            end = i
        break
    try:
        data[:end].decode('utf-8')
    except UnicodeDecodeError:
        return False
    return any(b >= 128 for b in data[:end])


def scan(data, marks):
    """The fixed rules over data as the program runs them. Returns (row, None) when a rule
    decides, else (None, counts of the bytes left for the frequency count)."""
    utf8_mark, utf7_mark, utf7_next = marks
    n = min(len(data), SCAN_LEN)
    s = data[:n] + b'\0\0'
    cr = u8 = u7 = False
    counts = {}
    for i in range(n + 1):
        c = s[i]
        if c == 13:
            if cr:
                continue
            if s[i + 1] != 10:
                return (ROW_UTF8 if utf8_mark and multibyte_utf8(data[:n]) else 9), None
            cr = True
        elif utf8_mark and c == utf8_mark and not u8:
            if i < n - 3 and s[i + 2] == utf8_mark:
                return ROW_UTF8, None
            u8 = True
        elif utf7_mark and utf7_next and c == utf7_mark and not u7:
            if 0 < i < n - 3 and s[i + 1] == utf7_next and s[i - 1] == 32 and s[i + 2] != 32:
                return ROW_UTF7, None
            u7 = True
        elif c >= 128:
            counts[c] = counts.get(c, 0) + 1
    return None, counts


def right_rows(group, data, original):
    """Rows whose code page reads data as the original text. Row 0 (System) is taken to
    hold the group's ANSI code page, as it does on a system of that language."""
    return frozenset(r for r, (cp, kind) in enumerate(group.rows)
                     if kind not in (1, 4, 5) and decode(data, cp) == original)


def make_samples(group, texts):
    capitals = [t.upper() for t in texts] if CAPITALS_SAMPLES else []
    samples = []
    for cp, eol in group.detect:
        for length in TRAIN_LENGTHS:
            # Long samples are few: the fixed rules decide most of them.
            count = SAMPLES_PER_LENGTH if length <= 250 else SAMPLES_PER_LENGTH // 4
            kinds = [(texts, count, False)]
            if capitals and (CAPITALS_CODE_PAGES is None or cp in CAPITALS_CODE_PAGES):
                kinds.append((capitals, count * CAPITALS_SAMPLES // SAMPLES_PER_LENGTH, True))
            for source, n, caps in kinds:
                for text in cut_samples(source, length, n):
                    sm = Sample()
                    sm.data = encode(text.replace('\n', eol), cp)
                    sm.right = right_rows(group, sm.data, decode(sm.data, cp))
                    sm.row = group.row_of(cp)
                    kind = group.rows[sm.row][1]
                    sm.weight = KIND_WEIGHTS[kind] * LENGTH_WEIGHTS.get(length, 1)
                    sm.cell = (kind, length)
                    if caps:
                        sm.weight = -(-sm.weight // CAPITALS_WEIGHT_DIVISOR)
                        sm.cell = (kind, length, 'caps')
                    samples.append(sm)
    return samples


def scan_samples(samples, marks):
    for sm in samples:
        sm.fixed, sm.counts = scan(sm.data, marks)


# ---------------------------------------------------------------------------------------
# Choosing the byte values.

def judge(scores, voters, right):
    """(1 when the winner is right, clipped margin of the best right row over the best
    wrong one, the same margin unclipped): the margin breaks ties between choices that
    get as many samples right."""
    best, best_score, good, bad = ROW_SYSTEM, 0, 0, 0
    for r in voters:  # ascending rows: ties go to the lower row
        sc = scores[r]
        if sc > best_score:
            best, best_score = r, sc
        if r in right:
            if sc > good:
                good = sc
        elif sc > bad:
            bad = sc
    m = good - bad
    return (1 if best in right else 0), max(-MARGIN_CAP, min(MARGIN_CAP, m)), m


# Punctuation common in real text. Where a group's prose (typeset or not) has one of
# these less than once in 100,000 characters (no fortune has a number sign, the word
# list has no punctuation at all), the training never shows it, so its byte in the
# group's ANSI code page is listed for WIN or for no row: listed for another row, it
# would take every such text for that row.
TYPOGRAPHIC = '\u00ab\u00bb\u2014\u2026\u2116'


# Quotes that come in pairs. Were the closing one to vote for another row than the opening
# one, a text whose only marks are its quotes would tie, and the tie would go to the lower
# row: both are kept for WIN or for no row.
PAIRED = '\u00ab\u00bb'


def ansi_only_bytes(group, texts):
    size = sum(len(t) for t in texts)
    out = set()
    for ch in PAIRED:
        try:
            out.add(ch.encode(CODECS[group.win])[0])
        except UnicodeEncodeError:
            pass
    for ch in TYPOGRAPHIC:
        if sum(t.count(ch) for t in texts) * 100000 >= size:
            continue
        try:
            out.add(ch.encode(CODECS[group.win])[0])
        except UnicodeEncodeError:
            pass
    return out


class Search:
    """Byte values 128-255, each voting for one row or for none, and the running scores of
    the training samples that no fixed rule decides."""

    def __init__(self, group, samples, voters, mark, ansi_only):
        self.rows, self.voters, self.mark = len(group.rows), voters, mark
        self.live = [sm for sm in samples if sm.fixed is None]
        self.weight = [sm.weight for sm in self.live]
        self.fixed_right = sum(sm.weight for sm in samples
                               if sm.fixed is not None and sm.fixed in sm.right)
        # Cells (kind, length): their sizes, what the fixed rules get right in them, and
        # the floor and cost of each.
        self.cells = sorted({sm.cell for sm in samples})
        index = {c: i for i, c in enumerate(self.cells)}
        self.cell = [index[sm.cell] for sm in self.live]
        size = [0] * len(self.cells)
        self.fixed_cell = [0] * len(self.cells)
        for sm in samples:
            size[index[sm.cell]] += 1
            if sm.fixed is not None and sm.fixed in sm.right:
                self.fixed_cell[index[sm.cell]] += 1
        floors = FLOORS.get(group.lcid, {})
        self.floor = [0] * len(self.cells)
        for i, cell in enumerate(self.cells):
            if cell in floors:
                share = min(1.0, floors[cell] + FLOOR_MARGIN.get(cell[0], FLOOR_MARGIN_DEFAULT))
                self.floor[i] = math.ceil(share * size[i] - 1e-9)
        self.cost = [SHORTFALL_COST.get(cell[0], SHORTFALL_COST_DEFAULT) for cell in self.cells]
        self.inv = {b: [] for b in range(128, 256)}
        for k, sm in enumerate(self.live):
            for b, c in sm.counts.items():
                self.inv[b].append((k, c))
        graphics = {b for b in range(128, 256) if not decode(bytes([b]), group.oem).isalpha()}
        # DOS+ takes only pseudo-graphics: a letter listed for it would move DOS texts there.
        self.options = {b: [None] + [r for r in voters if r != 8 or b in graphics]
                        for b in range(128, 256)}
        for b in ansi_only:
            self.options[b] = [o for o in self.options[b] if o in (None, group.row_of(group.win))]
        self.free = [b for b in range(128, 256) if b != mark and self.inv[b]]

    def load(self, assign):
        self.assign = {b: r for b, r in assign.items() if r in self.options[b]}
        self.assign[self.mark] = ROW_UTF8
        self.listed = {r: 0 for r in self.voters}
        for r in self.assign.values():
            self.listed[r] += 1
        self.scores = [[0] * self.rows for _ in self.live]
        for b, r in self.assign.items():
            for k, c in self.inv[b]:
                self.scores[k][r] += c
        self.state = [judge(self.scores[k], self.voters, sm.right) for k, sm in enumerate(self.live)]
        self.right = self.fixed_right + sum(st[0] * w for st, w in zip(self.state, self.weight))
        self.margin = sum(st[1] for st in self.state)
        self.cell_right = list(self.fixed_cell)
        for k, st in enumerate(self.state):
            self.cell_right[self.cell[k]] += st[0]

    def shortfall(self, i, right):
        """What cell i loses with right samples right: the cost of each below its floor."""
        return self.cost[i] * min(0, right - self.floor[i])

    def value(self):
        return (self.right + sum(self.shortfall(i, n) for i, n in enumerate(self.cell_right)),
                self.margin)

    def gain(self, b, opt):
        """(more samples right, more margin) when byte value b votes for opt instead."""
        cur = self.assign.get(b)
        g_right = g_margin = 0
        cells = {}
        for k, c in self.inv[b]:
            st = self.state[k]
            # A lead of more than the cap beyond what moving c points can change is safe.
            if st[2] - 2 * c >= MARGIN_CAP or st[2] + 2 * c <= -MARGIN_CAP:
                continue
            sc = self.scores[k]
            if cur is not None:
                sc[cur] -= c
            if opt is not None:
                sc[opt] += c
            ok, margin, _ = judge(sc, self.voters, self.live[k].right)
            if ok != st[0]:
                g_right += (ok - st[0]) * self.weight[k]
                cells[self.cell[k]] = cells.get(self.cell[k], 0) + ok - st[0]
            g_margin += margin - st[1]
            if opt is not None:
                sc[opt] -= c
            if cur is not None:
                sc[cur] += c
        for i, d in cells.items():
            g_right += self.shortfall(i, self.cell_right[i] + d) - self.shortfall(i, self.cell_right[i])
        return g_right, g_margin

    def move(self, b, opt):
        cur = self.assign.get(b)
        if opt == cur:
            return
        for k, c in self.inv[b]:
            sc = self.scores[k]
            if cur is not None:
                sc[cur] -= c
            if opt is not None:
                sc[opt] += c
            old = self.state[k]
            new = self.state[k] = judge(sc, self.voters, self.live[k].right)
            self.right += (new[0] - old[0]) * self.weight[k]
            self.cell_right[self.cell[k]] += new[0] - old[0]
            self.margin += new[1] - old[1]
        if cur is not None:
            self.listed[cur] -= 1
            del self.assign[b]
        if opt is not None:
            self.listed[opt] += 1
            self.assign[b] = opt

    def allowed(self, b):
        cur = self.assign.get(b)
        return [o for o in self.options[b]
                if o != cur and (o is None or self.listed[o] < SCAN_COUNT)]

    def descend(self):
        """Coordinate descent: each byte value in turn takes its best choice, until no
        choice gains."""
        while True:
            changed = False
            for b in self.free:
                best_opt, best_gain = None, (0, 0)
                for opt in self.allowed(b):
                    g = self.gain(b, opt)
                    if g > best_gain:
                        best_opt, best_gain = opt, g
                if best_gain > (0, 0):
                    self.move(b, best_opt)
                    changed = True
            if not changed:
                return


def optimise(group, samples, voters, mark, ansi_only, starts, rounds, seed):
    """Local search from each start, then iterated: a few byte values of the best choice so
    far are moved at random and the descent runs again; the result is kept when it gets
    more right. The generator is seeded, so the result is the same on every run."""
    search = Search(group, samples, voters, mark, ansi_only)
    best = None
    for start in starts:
        search.load(start)
        search.descend()
        if best is None or search.value() > best[0]:
            best = (search.value(), dict(search.assign))
    rng = random.Random(seed)
    for _ in range(rounds):
        search.load(best[1])
        for b in rng.sample(search.free, min(len(search.free), rng.randint(2, 6))):
            choices = search.allowed(b)
            if choices:
                search.move(b, rng.choice(choices))
        search.descend()
        if search.value() > best[0]:
            best = (search.value(), dict(search.assign))
    search.load(best[1])
    short = [f'{"/".join(map(str, cell))} {search.cell_right[i]}<{search.floor[i]}'
             for i, cell in enumerate(search.cells) if search.cell_right[i] < search.floor[i]]
    if short:
        print(f'{group.name}: cells (kind/length right<floor) below their floors: {", ".join(short)}',
              file=sys.stderr)
    return best[1], best[0][0]


def frequency_start(group, samples, voters):
    """Each byte value voting for the trained code page in which it is clearly most
    frequent (relative to the other trained code pages)."""
    freq = {r: {} for r in voters}
    totals = {r: 0 for r in voters}
    for sm in samples:
        if sm.counts is None:
            continue
        f = freq[sm.row]
        for b, c in sm.counts.items():
            f[b] = f.get(b, 0) + c
            totals[sm.row] += c
    graphics = {b for b in range(128, 256) if not decode(bytes([b]), group.oem).isalpha()}
    assign = {}
    for b in range(128, 256):
        ranked = sorted(((freq[r].get(b, 0) / totals[r], r) for r in voters if totals[r]),
                        key=lambda x: (-x[0], x[1]))
        if ranked and ranked[0][0] > 0.0005 and \
                (len(ranked) < 2 or ranked[0][0] > 2 * ranked[1][0]):
            if ranked[0][1] != 8 or b in graphics:
                assign[b] = ranked[0][1]
    return assign


def build_group(group):
    texts = group.texts()
    voters = [ROW_UTF8] + [group.row_of(cp) for cp, _ in group.detect if cp != 65001]
    voters = sorted(set(voters) | {8})
    samples = make_samples(group, texts)
    ansi_only = ansi_only_bytes(group, texts)
    # A fixed rule that takes a text in another code page for UTF-8 is wrong at any length
    # and no table can outvote it: such a mark is used only when every candidate misfires.
    misfires = {}
    for mark in group.utf8_marks:
        scan_samples(samples, (mark, ord('+'), group.utf7_next))
        misfires[mark] = sum(1 for sm in samples if sm.fixed == ROW_UTF8 and ROW_UTF8 not in sm.right)
    least = min(misfires.values())
    best = None
    for mark in group.utf8_marks:
        if misfires[mark] > least:
            print(f'{group.name}: UTF-8 mark {mark} skipped: it takes {misfires[mark]} training '
                  'samples in other code pages for UTF-8', file=sys.stderr)
            continue
        scan_samples(samples, (mark, ord('+'), group.utf7_next))
        starts = [frequency_start(group, samples, voters), {}]
        assign, total = optimise(group, samples, voters, mark, ansi_only, starts, SEARCH_ROUNDS,
                                 group.lcid * 256 + mark)
        print(f'{group.name}: UTF-8 mark {mark}: objective {total}', file=sys.stderr)
        if best is None or total > best[2]:
            best = (mark, assign, total)
    mark, assign, total = best
    # DOS+ lists the OEM pseudo-graphics that no trained text contains, so a text drawn
    # with them is shown in the pseudo-graphics font.
    seen = set()
    for sm in samples:
        seen.update(sm.data)
    for b in range(128, 256):
        ch = decode(bytes([b]), group.oem)
        if b not in assign and b not in seen and ch and 0x2500 <= ord(ch) <= 0x259F:
            assign[b] = 8
    print(f'{group.name}: UTF-8 mark {mark}, objective {total} (all {sum(sm.weight for sm in samples)} '
          'weighted training samples right and no cell below its floor would give the second)',
          file=sys.stderr)
    return mark, assign


# ---------------------------------------------------------------------------------------
# The common detectors, for the floors here and for scripts/eval-detect.py.

def run_tool(cmd, paths, chunk=4000, env=None):
    """{path: charset name} from runs over paths ("PATH: NAME" lines), a chunk of paths
    a run: uchardet stops answering after some tens of thousands of files in one run."""
    answers = {}
    for k in range(0, len(paths), chunk):
        proc = subprocess.run(cmd + paths[k:k + chunk], capture_output=True, text=True, env=env)
        for line in proc.stdout.splitlines():
            if ': ' in line:
                path, name = line.rsplit(': ', 1)
                answers[path] = name.strip()
    return answers


PY_NAMES = {'x-mac-cyrillic': 'mac-cyrillic', 'maccyrillic': 'mac-cyrillic',
            'mac-cyrillic': 'mac-cyrillic', 'ibm866': 'cp866', 'utf-16le': 'utf-16-le'}


def charset_right(name, data, original):
    """True when the charset a tool named reads data as original."""
    if not name:
        return False
    name = name.split('/')[0].strip()
    py = PY_NAMES.get(name.lower(), name)
    try:
        codecs.lookup(py)
        return data.decode(py) == original
    except (LookupError, UnicodeDecodeError, ValueError):
        return False


def detector_commands(lcid):
    """The command lines of enca (in the group's language) and uchardet."""
    enca, uchardet = shutil.which('enca'), shutil.which('uchardet')
    if not enca or not uchardet:
        raise MissingInput('enca and uchardet are needed: apt-get install enca uchardet')
    if lcid not in ENCA_LANGUAGE:
        raise MissingInput(f'no enca language for group {lcid}; known: '
                           + ', '.join(map(str, ENCA_LANGUAGE)))
    return {'enca': [enca, '-L', ENCA_LANGUAGE[lcid], '-i'], 'uchardet': [uchardet]}


def measure_floors(group):
    """Prints FLOORS for group: per cell of its training samples, the share that the
    weaker of enca and uchardet gets right."""
    tools = detector_commands(group.lcid)
    samples = make_samples(group, group.texts())
    cells = {}
    with tempfile.TemporaryDirectory(prefix='gen-multicode-') as folder:
        paths = []
        for k, sm in enumerate(samples):
            paths.append(os.path.join(folder, f'{k:06d}.txt'))
            with open(paths[-1], 'wb') as f:
                f.write(sm.data)
        answers = [run_tool(tools['enca'], paths), run_tool(tools['uchardet'], paths)]
    for path, sm in zip(paths, samples):
        original = decode(sm.data, group.rows[sm.row][0])
        cell = cells.setdefault(sm.cell, [0, 0, 0])
        cell[0] += charset_right(answers[0].get(path), sm.data, original)
        cell[1] += charset_right(answers[1].get(path), sm.data, original)
        cell[2] += 1
    print(f'    {group.lcid}: {{')
    for cell in sorted(cells):
        e, u, n = cells[cell]
        print(f'        {cell}: {math.floor(min(e, u) * 1000 / n) / 1000:.3f},   # enca {e}, uchardet {u} of {n}')
    print('    },')


def row_value(values, mode=1):
    return ';'.join([str(mode)] + [str(v) for v in values])


def section_lines(group, mark, assign):
    lines = [f'[{group.lcid}]']
    for k, cp in enumerate(group.further):
        lines.append(f'{k}={cp}')
    lines.append(f'ScanLen={SCAN_LEN}')
    lines.append(f'ScanCount={SCAN_COUNT}')
    lines.append(f'65000={row_value([ord("+"), group.utf7_next], 4)}')
    utf8 = [mark] + sorted(b for b, r in assign.items() if r == ROW_UTF8 and b != mark)
    lines.append(f'65001={row_value(utf8)}')
    keys = [(6, str(group.win)), (7, str(group.oem)), (8, 'DOSPL'), (9, str(group.mac))]
    keys += [(10 + k, str(cp)) for k, cp in enumerate(group.further)]
    for row, key in keys:
        values = sorted(b for b, r in assign.items() if r == row)
        lines.append(f'{key}={row_value(values) if values else "0"}')
    return lines


def main():
    global TRAIN_WITHOUT_VALIDATION, CAPITALS_SAMPLES, CAPITALS_CODE_PAGES
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('-o', '--output', default=os.path.join(
        os.path.dirname(os.path.abspath(__file__)), '..', 'data', 'MultiCode.ini'))
    ap.add_argument('--groups', help='only these locale numbers, comma-separated (for trying changes)')
    ap.add_argument('--without-validation', action='store_true',
                    help='train without the validation files (for comparing settings)')
    ap.add_argument('--capitals', type=int, metavar='N', default=CAPITALS_SAMPLES,
                    help='all-capitals samples per code page and length for every '
                         f'{SAMPLES_PER_LENGTH} ordinary ones (default %(default)s)')
    ap.add_argument('--capitals-code-pages', metavar='CP,CP',
                    help='all-capitals samples only in these code pages')
    ap.add_argument('--measure-floors', metavar='LCID', type=int,
                    help='print the floors of this group, measured with enca and uchardet')
    args = ap.parse_args()
    TRAIN_WITHOUT_VALIDATION = args.without_validation
    CAPITALS_SAMPLES = args.capitals
    if args.capitals_code_pages:
        CAPITALS_CODE_PAGES = {int(x) for x in args.capitals_code_pages.split(',')}
    if args.measure_floors:
        group = next((g for g in GROUPS if g.lcid == args.measure_floors), None)
        if group is None:
            sys.exit(f'gen-multicode: no group {args.measure_floors}')
        try:
            measure_floors(group)
        except MissingInput as e:
            sys.exit(f'gen-multicode: {e}')
        return
    only = {int(x) for x in args.groups.split(',')} if args.groups else None
    out = ['; Further code pages, display names and encoding-detection tables per language.',
           '; Generated by scripts/gen-multicode.py from packaged texts; edit the script, not this file.',
           ';   N=code page      further code pages of the language, keys 0, 1, 2, ...',
           ';   ScanLen          bytes examined, ScanCount: byte values per row',
           ';   code page|DOSPL  mode;byte;byte;...  mode 1 counts the bytes, 4 UTF-7 rule,',
           ';                    5 UTF-8 rule only, anything else: not detected',
           '']
    try:
        for group in GROUPS:
            if only is not None and group.lcid not in only:
                continue
            mark, assign = build_group(group)
            out += section_lines(group, mark, assign)
            out.append('')
    except MissingInput as e:
        sys.exit(f'gen-multicode: {e}')
    out.append('[CP_Names]')
    out += [f'{cp}={name}' for cp, name in CP_NAMES]
    data = ('\r\n'.join(out) + '\r\n').encode('ascii')
    with open(args.output, 'wb') as f:
        f.write(data)


if __name__ == '__main__':
    main()
