#!/usr/bin/env python3
"""Writes substitutes.csv of this folder from stated-pairs.txt and the other folders.

Run from anywhere: python3 data/families/cross-reference/make_pairs.py
Re-run it after the other folders change (a pair they add is then left out here).

1. stated-pairs.txt: pairs a named book states, one "a|b|category|source" a line.
2. Two-step identities: A = C and B = C (category 0, heaters and pins agree) give A = B.
3. Carried-over pairs: a graded pair X / Y also holds for every name that is the same
   tube as X or Y (one step on each side), with the book's grade, raised to 3 where the
   two have no heater voltage in common.
Soviet and Chinese types (their own folder) and JAN- aliases take no part in 2 and 3,
nor do the category-0 pairs listed in NOT_SAME_GROUPS and NOT_SAME_NAMES.
"""
import collections
import csv
import glob
import io
import itertools
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.dirname(os.path.dirname(HERE))
OWN = os.path.basename(HERE)
OUT = os.path.join(HERE, 'substitutes.csv')

# Category-0 pairs of other folders that are replacements, not the same tube, so no
# identity is derived through them: the 5U4GB and 5AS4A are rated 275 mA (capacitor
# input) against the 225 mA of the 5U4G (RCA Receiving Tube Manual), and the 5U4GA lies
# between. The KT63 is an M-O Valve kinkless tetrode that replaces the 6F6 pentode.
NOT_SAME_GROUPS = [{'5U4G', '5931', 'U52', 'VT-244'}, {'5U4GB', '5AS4A', '5U4WGB'}, {'5U4GA'}]
NOT_SAME_NAMES = {'KT63'}


def not_same(a, b):
    if a in NOT_SAME_NAMES or b in NOT_SAME_NAMES:
        return True
    ga = [i for i, g in enumerate(NOT_SAME_GROUPS) if a in g]
    gb = [i for i, g in enumerate(NOT_SAME_GROUPS) if b in g]
    return bool(ga and gb and ga != gb)


def rows(path):
    if not os.path.exists(path):
        return []
    with open(path, newline='') as f:
        lines = [l for l in f if not l.startswith('#') and l.strip()]
    table = list(csv.reader(lines))
    return [dict(zip(table[0], r)) for r in table[1:]]


class Db:
    def __init__(self, with_own_pairs):
        self.tubes, self.aliases, self.basings = {}, {}, {}
        self.heaters = collections.defaultdict(list)
        self.pairs, self.soviet = {}, set()
        for folder in sorted(glob.glob(os.path.join(DATA, 'families', '*'))):
            fam = os.path.basename(folder)
            for r in rows(folder + '/tubes.csv'):
                self.tubes[r['designator']] = (r['basing'], fam)
                if fam == 'soviet' or re.search(r'USSR|Soviet|Chinese', r['source']):
                    self.soviet.add(r['designator'])
            for r in rows(folder + '/aliases.csv'):
                self.aliases[r['designator']] = (r['same_as'], fam, r['source'])
                if fam == 'soviet':
                    self.soviet.add(r['designator'])
            for r in rows(folder + '/basings.csv'):
                self.basings[r['name']] = r
            for r in rows(folder + '/ratings.csv'):
                self.heaters[r['designator']].append((r['Vh'], r['Ih']))
            if fam == OWN and not with_own_pairs:
                continue
            for r in rows(folder + '/substitutes.csv'):
                self.pairs[frozenset((r['a'], r['b']))] = (int(r['category']), r['source'])
        for a, (tube, fam, src) in self.aliases.items():
            self.pairs.setdefault(frozenset((a, tube)), (0, 'alias'))

    def canon(self, d):
        return self.aliases[d][0] if d in self.aliases else d

    def exists(self, d):
        return d in self.tubes or d in self.aliases

    def excluded(self, d):
        return d in self.soviet or self.canon(d) in self.soviet or d.startswith('JAN-')

    def pins(self, d):
        basing = self.tubes[self.canon(d)][0]
        if not basing:
            return None
        r = self.basings[basing]
        return (r['base'],) + tuple(r[k].lower() for k in ['TC1', 'TC2'] + [str(i) for i in range(1, 13)])

    def heat(self, d):
        out = []
        for v, i in self.heaters.get(self.canon(d), []):
            try:
                v = float(v)
            except ValueError:
                continue
            try:
                i = float(i)
            except ValueError:
                i = None
            out.append((v, i))
        return out

    def least_category(self, a, b):
        """The lowest grade lint lets the pair have: 3 without a common heater voltage,
        1 when the currents differ, 2 when the pins differ, else 0."""
        close = lambda x, y: abs(x - y) <= 0.05 * max(x, y)
        ha, hb = self.heat(a), self.heat(b)
        if ha and hb and not any(close(x[0], y[0]) for x in ha for y in hb):
            return 3
        if ha and hb and not any(close(x[0], y[0]) and (x[1] is None or y[1] is None or close(x[1], y[1]))
                                 for x in ha for y in hb):
            return 1
        pa, pb = self.pins(a), self.pins(b)
        return 2 if pa and pb and pa != pb else 0

    def statement(self, a, b):
        """Who states a = b: the alias line's source, or the pair's."""
        for x, y in ((a, b), (b, a)):
            if x in self.aliases and self.aliases[x][0] == y:
                return self.aliases[x][2]
        return self.pairs[frozenset((a, b))][1]

    def identities(self):
        """Category-0 neighbours whose heaters and pins agree."""
        eq = collections.defaultdict(dict)
        for p, (c, _) in self.pairs.items():
            a, b = tuple(p)
            if (c == 0 and not self.excluded(a) and not self.excluded(b) and not not_same(a, b)
                    and self.least_category(a, b) == 0):
                eq[a][b] = eq[b][a] = self.statement(a, b)
        return eq


def stated(db):
    out = []
    with open(os.path.join(HERE, 'stated-pairs.txt')) as f:
        for line in f:
            if line.strip() and not line.startswith('#'):
                a, b, c, s = line.rstrip('\n').split('|')
                out.append((a, b, int(c), s))
    return out


def two_step(db):
    eq = db.identities()
    out = []
    for a, b in itertools.combinations(sorted(eq), 2):
        if frozenset((a, b)) in db.pairs:
            continue
        # Prefer a tube over an alias as the hub, then the hub with the plainest statements
        # (a direct one rather than one derived through a third name).
        hubs = sorted(set(eq[a]) & set(eq[b]),
                      key=lambda h: (h in db.aliases, eq[a][h].count(';') + eq[b][h].count(';'), h))
        if not hubs:
            continue
        h = hubs[0]
        sa, sb = eq[a][h], eq[b][h]
        src = f"{sa} ({a} and {b} both = {h})" if sa == sb else f"{sa} ({a} = {h}); {sb} ({b} = {h})"
        out.append((a, b, db.least_category(a, b), src))
    return out


def carried_over(db):
    eq = db.identities()
    out, seen = [], set()
    for p, (k, src) in sorted(db.pairs.items(), key=lambda kv: sorted(kv[0])):
        x, y = sorted(p)
        if k == 0 or db.excluded(x) or db.excluded(y):
            continue
        for x2 in [x] + sorted(eq[x]):
            for y2 in [y] + sorted(eq[y]):
                key = frozenset((x2, y2))
                if (x2, y2) == (x, y) or x2 == y2 or key in db.pairs or key in seen or x2 in eq.get(y2, {}):
                    continue
                parts = [f"{n} = {o} ({eq[o][n]})" for n, o in ((x2, x), (y2, y)) if n != o]
                s = f"{src} ({x} / {y}, category {k}); " + "; ".join(parts)
                if len(s) > 255:
                    continue
                seen.add(key)
                out.append((x2, y2, 3 if db.least_category(x2, y2) == 3 else k, s))
    return out


def write(db, pairs):
    """Checks every pair against the database and writes the file; returns the count."""
    seen, kept = set(), []
    for a, b, c, s in pairs:
        key = frozenset((a, b))
        if key in seen or key in db.pairs:
            continue
        assert db.exists(a) and db.exists(b), (a, b)
        assert not (db.canon(a) in db.soviet or db.canon(b) in db.soviet), (a, b)
        least = db.least_category(a, b)
        assert c != 0 or least == 0, (a, b, c)
        assert c != 1 or least != 3, (a, b, c)
        assert len(s) <= 255 and all(32 <= ord(ch) < 127 for ch in s), s
        seen.add(key)
        kept.append((a, b, c, s))
    text = io.StringIO()
    w = csv.writer(text, lineterminator='\n')
    w.writerow(['a', 'b', 'category', 'source'])
    for r in sorted(kept, key=lambda r: (r[0].upper(), r[0], r[1])):
        w.writerow(r)
    with open(OUT, 'w') as f:
        f.write(text.getvalue())
    return len(kept)


def main():
    db = Db(with_own_pairs=False)
    first = stated(db) + two_step(db)
    n = write(db, first)
    # Carry over from the stated and two-step pairs as well, but only once.
    more = carried_over(Db(with_own_pairs=True))
    n = write(Db(with_own_pairs=False), first + more)
    print(f"{OUT}: {n} pairs", file=sys.stderr)


if __name__ == '__main__':
    main()
