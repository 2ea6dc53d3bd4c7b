#!/usr/bin/python3
"""Measures `tavrinox-cli detect` against enca and uchardet on held-out Russian text.

The corpus comes from the fortunes-ru files that scripts/gen-multicode.py never reads
(held_out() there), cut to 24, 48, 100, 250, 1000 and 4000 characters, each sample
starting where a fortune starts and holding at least one Cyrillic letter. Half the
fortunes are set with « » — … as typeset Russian text has them (typeset_share() there,
the same passages whichever script reads them). Each sample is written in windows-1251,
IBM866, KOI8-R and UTF-8 with CR LF line ends and in x-mac-cyrillic with CR line ends;
only a character the target code page lacks becomes its plain fallback (« » — … are
kept in 1251, UTF-8 and Mac Cyrillic, become " - ... in 866 and KOI8-R), as a text saved
there would have it. Also: pure ASCII English text (fortunes-min) and mixed texts (an
English part, then a Russian one) in the same five encodings. With --capitals, also the
Russian samples in capitals throughout (categories caps-...), reported apart from the
overall figures and the bar.

Scoring, the same for all three tools: an answer is right when decoding the file's
bytes with the named charset gives exactly the text that was written. So for pure
ASCII any ASCII-compatible charset is right, and for Russian text only a charset that
reads every character the same (KOI8-U for a KOI8-R text without box drawing is right).
"Unknown", a charset that fails to decode, or no answer is wrong.

All tools run once over all files, in the same run. Needs: enca, uchardet (apt-get
install enca uchardet; for this evaluation only) and the inputs of gen-multicode.py.

Usage: scripts/eval-detect.py [--cli build/tavrinox-cli] [--per-cell 200] [--keep DIR]
                              [--ini FILE] [--validation] [--capitals]
       scripts/eval-detect.py --speed [--files 10000]   time ours against uchardet
"""
import argparse
import importlib.util
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location('genmc', os.path.join(HERE, 'gen-multicode.py'))
genmc = importlib.util.module_from_spec(spec)
spec.loader.exec_module(genmc)

LENGTHS = (24, 48, 100, 250, 1000, 4000)
ENCODINGS = [('cp1251', 1251, '\r\n'), ('ibm866', 866, '\r\n'), ('koi8-r', 20866, '\r\n'),
             ('utf-8', 65001, '\r\n'), ('mac-cyrillic', 10007, '\r')]
TOOLS = ('ours', 'enca', 'uchardet')
# Category prefix of the all-capitals samples (--capitals). They are reported apart and
# left out of the overall figures and the bar, which stay comparable with runs without.
CAPS = 'caps-'


def has_cyrillic(s):
    return any('\u0400' <= ch <= '\u04ff' for ch in s)


def pick(texts, length, count, accept):
    """count samples of length characters starting at fortune starts spread over texts."""
    out = []
    step = max(1, len(texts) // (count * 2))
    for start in list(range(0, len(texts), step)) + list(range(1, len(texts), step)):
        parts, size, j = [], 0, start
        while size < length and j < len(texts):
            parts.append(texts[j])
            size += len(texts[j]) + 1
            j += 1
        s = '\n'.join(parts)[:length]
        if len(s) == length and accept(s):
            out.append(s)
            if len(out) == count:
                break
    return out


def build_corpus(folder, per_cell, part='held-out', capitals=False):
    """Writes the files; returns [(path, category, length, original text)]."""
    russian = genmc.russian_texts(part)
    english_path = os.path.join(genmc.FORTUNES, 'fortunes')
    english = genmc.read_fortunes([english_path])
    english = [t for t in english if all(ord(ch) < 128 for ch in t)]
    files = []

    def write(category, length, k, text, cp, eol):
        text = text.replace('\n', eol)
        data = genmc.encode(text, cp)
        path = os.path.join(folder, f'{category}-{length}-{k:04d}.txt')
        with open(path, 'wb') as f:
            f.write(data)
        files.append((path, category, length, data, genmc.decode(data, cp)))

    for length in LENGTHS:
        for k, text in enumerate(pick(russian, length, per_cell, has_cyrillic)):
            for name, cp, eol in ENCODINGS:
                write(name, length, k, text, cp, eol)
        for k, text in enumerate(pick(english, length, per_cell, lambda s: True)):
            write('ascii', length, k, text, 1251, '\r\n')
        # Mixed: an English part, then a Russian one, about half and half.
        ru = pick(russian, length, per_cell, has_cyrillic)
        en = pick(english, length, per_cell, lambda s: True)
        for k, (e, r) in enumerate(zip(en, ru)):
            text = (e[:length // 2].rstrip() + '\n' + r)[:length]
            for name, cp, eol in ENCODINGS:
                write('mixed-' + name, length, k, text, cp, eol)
        if capitals:
            # The same passages in capitals throughout, as notices and headings are.
            for k, text in enumerate(pick(russian, length, per_cell, has_cyrillic)):
                for name, cp, eol in ENCODINGS:
                    write(CAPS + name, length, k, text.upper(), cp, eol)
    return files


def evaluate(args):
    try:
        tools = genmc.detector_commands(1049)
    except genmc.MissingInput as e:
        sys.exit(f'eval-detect: {e}')
    folder = args.keep or tempfile.mkdtemp(prefix='eval-detect-')
    os.makedirs(folder, exist_ok=True)
    try:
        files = build_corpus(folder, args.per_cell, 'validation' if args.validation else 'held-out',
                             args.capitals)
    except genmc.MissingInput as e:
        sys.exit(f'eval-detect: {e}')
    paths = [f[0] for f in files]
    env = None
    if args.ini:
        # The program reads MultiCode.ini from its settings folder first.
        home = os.path.join(folder, 'home')
        os.makedirs(home, exist_ok=True)
        shutil.copyfile(args.ini, os.path.join(home, 'MultiCode.ini'))
        env = dict(os.environ, TAVRINOX_HOME=home)
    answers = {
        'ours': genmc.run_tool([args.cli, 'detect'], paths, env=env),
        'enca': genmc.run_tool(tools['enca'], paths),
        'uchardet': genmc.run_tool(tools['uchardet'], paths),
    }
    cells = {}  # (category, length) -> {tool: [right, total]}
    for path, category, length, data, original in files:
        cell = cells.setdefault((category, length), {t: [0, 0] for t in TOOLS})
        for t in TOOLS:
            cell[t][0] += genmc.charset_right(answers[t].get(path), data, original)
            cell[t][1] += 1

    categories = []
    for c, _ in cells:
        if c not in categories:
            categories.append(c)
    print(f'{len(files)} files, {"validation" if args.validation else "held-out"} text; cells: ours / enca / uchardet accuracy in %')
    print(f'{"":20}' + ''.join(f'{L:>18}' for L in LENGTHS))
    failures = []
    totals = {t: [0, 0] for t in TOOLS}
    caps_totals = {t: [0, 0] for t in TOOLS}
    for c in categories:
        row = f'{c:20}'
        for L in LENGTHS:
            cell = cells.get((c, L))
            if not cell:
                row += f'{"-":>18}'
                continue
            pct = {t: 100.0 * cell[t][0] / cell[t][1] for t in TOOLS}
            caps = c.startswith(CAPS)
            for t in TOOLS:
                (caps_totals if caps else totals)[t][0] += cell[t][0]
                (caps_totals if caps else totals)[t][1] += cell[t][1]
            mark = ''
            if pct['ours'] < min(pct['enca'], pct['uchardet']):
                mark = '!'
                if not caps:
                    failures.append((c, L))
            row += f'{pct["ours"]:6.1f}/{pct["enca"]:5.1f}/{pct["uchardet"]:5.1f}{mark}'
        print(row)
    overall = {t: 100.0 * totals[t][0] / totals[t][1] for t in TOOLS}
    print('overall: ' + ', '.join(f'{t} {overall[t]:.2f}%' for t in TOOLS))
    if caps_totals['ours'][1]:
        print('capitals (not in the overall): ' + ', '.join(
            f'{t} {100.0 * caps_totals[t][0] / caps_totals[t][1]:.2f}%' for t in TOOLS))
    ok = overall['ours'] > max(overall['enca'], overall['uchardet']) and not failures
    if failures:
        print('cells below the weaker tool: ' + ', '.join(f'{c}/{L}' for c, L in failures))
    print('bar met' if ok else 'bar NOT met')
    if not args.keep:
        shutil.rmtree(folder)
    return 0 if ok else 1


def speed(args):
    uchardet = shutil.which('uchardet')
    if not uchardet:
        sys.exit('eval-detect: uchardet is needed: apt-get install uchardet')
    folder = tempfile.mkdtemp(prefix='eval-speed-')
    try:
        russian = genmc.russian_texts('held-out')
        paths = []
        for k in range(args.files):
            text = russian[k % len(russian)][:200].replace('\n', '\r\n')
            name, cp, eol = ENCODINGS[k % len(ENCODINGS)]
            path = os.path.join(folder, f'f{k:05d}.txt')
            with open(path, 'wb') as f:
                f.write(genmc.encode(text.replace('\r\n', eol), cp))
            paths.append(path)
        for label, cmd in (('tavrinox-cli detect', [args.cli, 'detect']),
                           ('uchardet', [uchardet])):
            best = None
            for _ in range(3):
                t0 = time.perf_counter()
                subprocess.run(cmd + paths, stdout=subprocess.DEVNULL, check=False)
                dt = time.perf_counter() - t0
                best = dt if best is None else min(best, dt)
            print(f'{label:20} {len(paths)} files: best of 3 {best:.3f} s')
    finally:
        shutil.rmtree(folder)
    return 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--cli', default=os.path.join(HERE, '..', 'build', 'tavrinox-cli'))
    ap.add_argument('--per-cell', type=int, default=200)
    ap.add_argument('--keep', help='write the corpus here and keep it')
    ap.add_argument('--ini', help='detect with these tables instead of the shipped ones')
    ap.add_argument('--validation', action='store_true',
                    help='text of the validation files instead of the held-out ones (for tables '
                         'made with gen-multicode.py --without-validation)')
    ap.add_argument('--capitals', action='store_true',
                    help='also the same passages in capitals throughout, reported apart')
    ap.add_argument('--speed', action='store_true')
    ap.add_argument('--files', type=int, default=10000)
    args = ap.parse_args()
    if not os.access(args.cli, os.X_OK):
        sys.exit(f'eval-detect: {args.cli} is not an executable; build tavrinox-cli or give --cli')
    return speed(args) if args.speed else evaluate(args)


if __name__ == '__main__':
    sys.exit(main())
