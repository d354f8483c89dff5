#!/usr/bin/env python3
"""Writes the benchmark's family of spatial rigid-cap runs to bench/inputs/.

Each input: G vertical steel pipe piles (600 x 20 mm, 20 m, driven, fixed
heads) on a square grid at 1.8 m (three diameters) under a rigid cap that
is not embedded, in soft clay over sand over stiff clay, all on generated
p-y, load-settlement and torque-rotation curves, group reduction factors
estimated from the load; C load cases (static and cyclic by turns) whose
horizontal load turns round the compass, with a case envelope; each pile of
N = 30, 60 or 100 increments (31, 61 or 101 nodes).

The family: the middle case g16-c8-n61, and each of its three sizes varied
alone (groups 4 and 64, cases 2 and 32, nodes 31 and 101). Run again after
a change here; the files are committed so that the outputs keep guarding.

    python3 bench/make_family.py
"""
import math
import os

SPACING = 1.8
LENGTH = 20.0
FAMILY = [(16, 8, 60), (4, 8, 60), (64, 8, 60), (16, 2, 60), (16, 32, 60),
          (16, 8, 30), (16, 8, 100)]
ONES = " ".join(["1"] * 25)


def name(groups, cases, increments):
    return f"family-g{groups}-c{cases}-n{increments + 1}.dat"


def text(groups, cases, increments):
    side = int(round(math.sqrt(groups)))
    assert side * side == groups
    width = (side - 1) * SPACING + 1.2
    out = []
    w = out.append
    w(f"Benchmark family: {groups} piles, {cases} load cases, {increments + 1} nodes per pile")
    w("Rigid cap on a square grid; soft clay over sand over stiff clay, generated curves")
    w("* SECTION 1 * CONTROL ITEMS")
    w("2 3 0 0 0 0 0 1 0 0 0 0 0 0 0 0    SI, spatial, no passive cap, rigid, RF from the load")
    w("* SECTION 2 * PILE CAP")
    w(f"{width:.2f} {width:.2f} 1.0")
    w("* SECTION 3 * LOAD CASES")
    w(f"{cases} 1 1 1 0                        cases, case envelope, print option, step, -")
    w(ONES)
    for c in range(1, cases + 1):
        static = c % 2
        angle = math.radians(360.0 * (c - 1) / cases)
        v = 700.0 * groups * (0.8 + 0.4 * ((c * 7) % 5) / 4.0)
        hy = 0.12 * v * math.cos(angle)
        hz = 0.12 * v * math.sin(angle)
        mx = 5.0 * groups * math.sin(2.0 * angle)
        w(f"0 0 0 {static} {0 if static else 20} 100 100")
        w("1.0E-5 1.0E-6 0.25 0.01")
        w(f"Case {c}, {'static' if static else 'cyclic'}, load at {math.degrees(angle):.1f} degrees")
        w("1 0 0 0 0 0 0")
        w("2 5 1.0 0 0.0 0.0 0 0")
        w("0")
        w(ONES)
        w("1")
        w(f"{v:.1f} {hy:.2f} 0.0 {hz:.2f} 0.0 {mx:.2f} 0.0 0.0 0.0")
        w("0")
        w("0")
    w("* SECTION 4 * LOAD COMBINATIONS")
    w("0 0 0 0 0")
    w("* SECTION 5 * DISTRIBUTED-LOAD SETS")
    w("0")
    w("* SECTION 6 * PILE GROUPS")
    w(f"{groups}")
    half = (side - 1) * SPACING / 2.0
    for i in range(side):
        for j in range(side):
            y = -half + i * SPACING
            z = -half + j * SPACING
            w("2 2 1 0 0 0 0 0")
            w("0.0 0.0 1.0 1.0 1.0 1.0 1.0")
            w(f"0.0 {y:.3f} {z:.3f} 0.0 90.0 0.0")
    w("* SECTION 7 * PILE PROPERTIES")
    w("1")
    w("0 1")
    w(f"{increments} {LENGTH} 1")
    w(f"0.0 {LENGTH} 1 2.0E8 0 0")
    w("* SECTION 8 * CROSS SECTIONS")
    w("1")
    w("0 0 1")
    w("'PIPE 600 x 20'")
    w("0.6 0.56 0.0 0.0 0.0 0.0 0.0 0.0")
    w("8.0E7 0.03644 0.0015344 0.0015344 0.0 245500.0 2356.0 3800.0 0.0 0")
    w("* SECTION 9 * SOIL LAYERS")
    w("3")
    w("0 1                                soft clay")
    w("0.0 4.0")
    w("2 9")
    w("7.0 15.0 0.0 0.0 0.0 0.02 0.0 0.0 0.0")
    w("7.0 25.0 0.0 0.0 0.0 0.015 0.0 0.0 0.0")
    w("0 4                                sand")
    w("4.0 12.0")
    w("2 9")
    w("10.0 0.0 32.0 16000.0 0.0 0.0 0.0 0.0 0.0")
    w("10.0 0.0 35.0 16000.0 0.0 0.0 0.0 0.0 0.0")
    w("0 3                                stiff clay without free water")
    w("12.0 30.0")
    w("2 9")
    w("9.0 80.0 0.0 0.0 0.0 0.007 0.0 0.0 0.0")
    w("9.0 120.0 0.0 0.0 0.0 0.005 0.0 0.0 0.0")
    return "\n".join(out) + "\n"


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "inputs")
    os.makedirs(folder, exist_ok=True)
    for g, c, n in FAMILY:
        with open(os.path.join(folder, name(g, c, n)), "w", newline="\n") as f:
            f.write(text(g, c, n))


if __name__ == "__main__":
    main()
