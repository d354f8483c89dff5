#!/usr/bin/env python3
"""Moves input data files along X and compares the results of each input
with those of its moved twins: the same model wherever its X = 0 lies must
give the same cap settlement, the same cap rotations and the same pile-head
forces.

    bench/moved_twins.py [--orven build/orven] [--shift 0.5 --shift 4 ...]
                         [--tolerances CAP PILE] [--write DIR] [--tol 1e-6]
                         INPUT...

A twin adds the shift (by default +0.5, +4 and -2) to every X item of the
input: the pile heads (VERT, CorX), the layer tops and bottoms, the X of
the concentrated loads, and the depths of the printed p-y curves, of the
user p-y curves, of the reduction factors along depth and of the soil
movements. The distributed-load depths (section 5) are distances below
each pile's head and stay as they are. With --write the twins are written
to DIR and not run.

Each input and twin runs in a fresh process of the runner; the compact
results file (*.res) is read solution by solution. Per twin the script
prints the largest difference of the cap settlement, of the cap rotations
(planar: one) and of the pile-head forces and moments, each relative to the
largest magnitude of its kind in that solution of the input (head forces to
the largest head force, head moments to the largest head moment). The
cap's lateral displacements at the origin are not compared: a moved model
has its cap elsewhere, and the displacement at the origin includes the
cap's rotation times that lever.

A run that converges to a tolerance may differ by that tolerance;
--tolerances sets the cap and pile tolerances of every load case and
combination (record b), in the input and its twins alike, so that what
remains is the model's own. An input is also marked where the engine ties
a result to the origin (an embedded cap; a spatial run whose factors along
Y and Z are combined by the cap's movement at the origin, section 1 item 8
above 0 other than 3; a flexible cap; docs/input.md, "Where to put the
origin"): its twins may differ (not where the factors of section 6 act, equal
along Y and Z: they combine to the same whatever the movement).
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

SEPARATOR = re.compile(r"[ \t]*,[ \t]*|[ \t]+")


class Lines:
    """The lines of an input, read record by record as the engine reads them."""

    def __init__(self, text):
        self.lines = text.split("\n")
        self.at = 0
        self.edits = {}  # (line, start, end) -> new text

    def whole(self):
        """A record read whole: a title, a section header, a name."""
        self.at += 1

    def record(self, n):
        """A free-format record of n items: a list of (value text, place),
        place (line, start, end) or None for a null or repeated item."""
        items = []
        while len(items) < n:
            if self.at >= len(self.lines):
                raise ValueError("the input ends inside a record")
            line = self.lines[self.at].rstrip("\r")
            pos = 0
            ended = False
            last_comma = not items  # a comma first in a record stands after a null item
            while pos < len(line) and len(items) < n:
                m = SEPARATOR.match(line, pos)
                if m and m.end() > pos:
                    sep = m.group(0)
                    if "," in sep:
                        if last_comma:
                            items.append(("", None))  # a null item
                        last_comma = True
                    pos = m.end()
                    continue
                if line[pos] == "/":
                    ended = True
                    break
                if line[pos] in "'\"":
                    q = line[pos]
                    end = line.index(q, pos + 1) + 1
                    items.append((line[pos:end], None))
                    pos = end
                    last_comma = False
                    continue
                end = pos
                while end < len(line) and line[end] not in " \t,/":
                    end += 1
                word = line[pos:end]
                if "*" in word:
                    count, value = word.split("*", 1)
                    items.extend([(value, None)] * int(count))
                else:
                    items.append((word, (self.at, pos, end)))
                pos = end
                last_comma = False
            self.at += 1
            if ended:
                break
        while len(items) < n:
            items.append(("", None))
        return items[:n]

    def ints(self, n):
        return [int(v) if v else 0 for v, _ in self.record(n)]

    def set(self, item, value, what):
        _, place = item
        if place is None:
            raise ValueError("%s is not written as a number of its own" % what)
        self.edits[place] = value

    def shift(self, item, by, what):
        value, place = item
        if place is None:
            raise ValueError("%s is not written as a number of its own" % what)
        self.edits[place] = repr(float(value.replace("d", "e").replace("D", "e")) + by)

    def text(self):
        out = list(self.lines)
        for (line, start, end), new in sorted(self.edits.items(), reverse=True):
            out[line] = out[line][:start] + new + out[line][end:]
        return "\n".join(out)


def moved(text, by, tolerances=None):
    """The input moved by `by` along X (and with the given cap and pile
    tolerances), and the notes on what the engine ties to the origin."""
    r = Lines(text)

    def solution_head():
        """Records a and b and the name of a load case or a combination."""
        r.record(7)
        b = r.record(4)
        if tolerances:
            r.set(b[0], tolerances[0], "the cap tolerance")
            r.set(b[1], tolerances[1], "the pile tolerance")
        r.whole()

    notes = []
    r.whole()
    r.whole()
    # 1. Control items.
    r.whole()
    item = r.ints(16)
    units, analysis, cap_option, cap_model = item[0], item[1], item[2], item[3]
    if item[7] == 3:
        r.record(2)
    planar = analysis == 2
    # 2. Cap.
    r.whole()
    r.record(3)
    if cap_option >= 2:
        r.record(6)
    if cap_model >= 1:
        r.record(6)
    def solutions_count():
        """The header and first record of section 3 or 4 (and the envelopes'
        column switches): the number of cases or combinations."""
        r.whole()
        count, env = r.ints(5)[:2]
        if env > 0:
            r.record(25)
        return count

    # 3. Load cases.
    for _ in range(max(solutions_count(), 0)):
        solution_head()
        r.record(7)
        r.record(8)
        r.record(1)
        r.record(25)
        for _ in range(max(r.ints(1)[0], 0)):
            load = r.record(9)
            r.shift(load[6], by, "the X of a concentrated load")
        for _ in range(max(r.ints(1)[0], 0)):
            r.record(9)
        for _ in range(max(r.ints(1)[0], 0)):
            r.record(1)
    # 4. Combinations.
    for _ in range(max(solutions_count(), 0)):
        solution_head()
        r.record(3)
        r.record(7)
        r.record(1)
        r.record(25)
        for _ in range(max(r.ints(1)[0], 0)):
            r.record(2)
    # 5. Distributed-load sets.
    r.whole()
    for _ in range(max(r.ints(1)[0], 0)):
        for _ in range(max(r.ints(1)[0], 0)):
            r.record(2)
    # 6. Pile groups: the head's X.
    r.whole()
    for _ in range(max(r.ints(1)[0], 0)):
        if planar:
            r.record(6)
            r.record(5)
            r.shift(r.record(4)[0], by, "VERT")
        else:
            r.record(8)
            r.record(7)
            r.shift(r.record(6)[0], by, "CorX")
    # 7. Pile properties.
    r.whole()
    for _ in range(max(r.ints(1)[0], 0)):
        nsect = r.ints(2)[1]
        r.record(3)
        for _ in range(max(nsect, 0)):
            r.record(6)
    # 8. Cross sections.
    r.whole()
    for _ in range(max(r.ints(1)[0], 0)):
        r.record(3)
        r.record(1)
        r.record(8)
        taper = r.record(10)[9][0]
        if taper and int(taper) >= 1:
            r.record(8)
            r.record(10)
    # 9. Soil layers: top and bottom.
    r.whole()
    for _ in range(max(r.ints(1)[0], 0)):
        r.record(2)
        top, bottom = r.record(2)
        r.shift(top, by, "a layer's top")
        r.shift(bottom, by, "a layer's bottom")
        rows, values = r.ints(2)
        for _ in range(max(rows, 0)):
            if values > 0:
                r.record(values)
            else:
                r.whole()
    # 10. Printed p-y curves.
    if item[10] == 1:
        r.whole()
        for _ in range(max(r.ints(1)[0], 0)):
            r.shift(r.record(2)[1], by, "the depth of a printed curve")
            n = r.ints(1)[0]
            if n > 0:
                r.record(n)
    # 11. User p-y curves.
    if item[4] == 1:
        r.whole()
        for _ in range(max(r.ints(1)[0], 0)):
            for _ in range(max(r.ints(2)[1], 0)):
                r.shift(r.record(1)[0], by, "the depth of a user p-y curve")
                for _ in range(max(r.ints(1)[0], 0)):
                    r.record(2)
    # 12, 13. User load-settlement and torque-rotation curves.
    for switch in (item[5], item[6]):
        if switch == 1:
            r.whole()
            for _ in range(max(r.ints(1)[0], 0)):
                for _ in range(max(r.ints(2)[1], 0)):
                    r.record(2)
    # 14. Moment-curvature sets.
    if item[8] == 1:
        r.whole()
        for _ in range(max(r.ints(1)[0], 0)):
            for _ in range(max(r.ints(2)[1], 0)):
                r.record(1)
                for _ in range(max(r.ints(2)[1], 0)):
                    r.record(2)
    # 15. Reduction factors along depth.
    if item[12] == 1:
        r.whole()
        for _ in range(max(r.ints(1)[0], 0)):
            for _ in range(max(r.ints(2)[1], 0)):
                r.shift(r.record(3)[0], by, "the depth of a reduction factor")
    # 16. Soil movements: the depth of each point.
    if item[13] == 1:
        r.whole()
        for _ in range(max(r.ints(1)[0], 0)):
            r.shift(r.record(3)[0], by, "the depth of a soil movement")
    tied = []
    if cap_option > 0:
        tied.append("embedded cap")
    if not planar and item[7] > 0 and item[7] != 3:
        tied.append("spacing factors combined by the cap's movement")
    if not planar and cap_model >= 1:
        tied.append("flexible cap")
    if tied:
        notes.append("tied to the origin: " + ", ".join(tied))
    return r.text(), notes, planar


def compact(folder):
    """Per solution: (name, displacement at the origin, pile-top global lines)."""
    res = [f for f in os.listdir(folder) if f.endswith(".res")]
    if not res:
        return []
    lines = open(os.path.join(folder, res[0]), encoding="latin-1").read().split("\n")
    out = []
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.startswith(("LOAD CASE :", "LOAD COMB. :")):
            out.append([line.strip(), None, []])
        elif out and line == "* DISPLACEMENT OF PILE CAP AT ORIGIN *":
            out[-1][1] = [float(v) for v in lines[i + 1].split()]
        elif out and line.startswith("* PILE GROUP *"):
            out[-1][2].append([float(v) for v in lines[i + 2].split()])
        i += 1
    return out


def run(orven, text, folder, name):
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, name + ".dat")
    with open(path, "w", encoding="latin-1") as f:
        f.write(text)
    done = subprocess.run([orven, "run", path, "--out", os.path.join(folder, name)],
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return done.returncode, compact(os.path.join(folder, name))


def largest_difference(a, b, picks):
    scale = max([abs(a[k]) for k in picks] + [0.0])
    if scale == 0.0:
        return 0.0
    return max(abs(a[k] - b[k]) for k in picks) / scale


def compare(base, twin, planar):
    """The largest relative differences: settlement, rotations, head forces
    (forces relative to the largest head force of the solution, moments to
    the largest head moment)."""
    rotations = [2] if planar else [3, 4, 5]
    kinds = [[3, 4], [5]] if planar else [[6, 7, 8], [9, 10, 11]]
    worst = [0.0, 0.0, 0.0]
    if len(base) != len(twin):
        return None
    for (n1, d1, p1), (n2, d2, p2) in zip(base, twin):
        if n1 != n2 or (d1 is None) != (d2 is None) or len(p1) != len(p2):
            return None
        if d1 is not None:
            worst[0] = max(worst[0], largest_difference(d1, d2, [0]))
            # Rotations of rounding size (a cap that does not turn) are not
            # compared.
            if max(abs(d1[k]) for k in rotations) > 1.0e-12:
                worst[1] = max(worst[1], largest_difference(d1, d2, rotations))
        scales = [max([abs(p[k]) for p in p1 for k in kind] + [0.0]) for kind in kinds]
        for kind, scale in zip(kinds, scales):
            # Moments that are rounding noise beside the forces (a free or
            # pinned head) are not compared.
            if scale < 1.0e-8 * max(scales):
                continue
            for a, b in zip(p1, p2):
                for k in kind:
                    if scale > 0.0:
                        worst[2] = max(worst[2], abs(a[k] - b[k]) / scale)
    return worst


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--orven", default=os.path.join(ROOT, "build", "orven"))
    ap.add_argument("--shift", type=float, action="append")
    ap.add_argument("--tolerances", nargs=2, metavar=("CAP", "PILE"),
                    help="the cap and pile tolerances of every case and combination")
    ap.add_argument("--write", help="write the twins to this folder instead of running them")
    ap.add_argument("--tol", type=float, default=1.0e-6,
                    help="largest relative difference reported as the same")
    ap.add_argument("inputs", nargs="+")
    args = ap.parse_args()
    shifts = args.shift or [0.5, 4.0, -2.0]
    failed = False
    work = tempfile.mkdtemp(prefix="moved-twins-")
    try:
        for path in args.inputs:
            text = open(path, encoding="latin-1").read()
            base = os.path.splitext(os.path.basename(path))[0]
            if args.write:
                os.makedirs(args.write, exist_ok=True)
                for by in shifts:
                    twin = moved(text, by, args.tolerances)[0]
                    out = os.path.join(args.write, "%s_x%+g.dat" % (base, by))
                    with open(out, "w", encoding="latin-1") as f:
                        f.write(twin)
                continue
            if args.tolerances:
                text = moved(text, 0.0, args.tolerances)[0]
            rc0, res0 = run(args.orven, text, work, base)
            for by in shifts:
                twin, notes, planar = moved(text, by, args.tolerances)
                rc, res = run(args.orven, twin, work, "%s_x%+g" % (base, by))
                worst = compare(res0, res, planar) if rc == rc0 else None
                note = (" (" + "; ".join(notes) + ")") if notes else ""
                if rc == rc0 and not res0 and not res:
                    note += " (no solutions: status %d)" % rc0
                if worst is None:
                    print("DIFFERS  %-40s %+6g: status %d/%d or solutions differ%s"
                          % (base, by, rc0, rc, note))
                    failed = True
                    continue
                same = max(worst) <= args.tol
                failed = failed or not same
                print("%s %-40s %+6g: settlement %.2e  rotations %.2e  head forces %.2e%s"
                      % ("same    " if same else "DIFFERS ", base, by, worst[0], worst[1],
                         worst[2], note))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
