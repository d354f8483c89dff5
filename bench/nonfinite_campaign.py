#!/usr/bin/env python3
"""Sets every item of every free-format record of some input data files, one
at a time, to extreme values and runs each variant in a fresh process of the
runner, looking for what no run may give: NaN or Infinity in any output file,
a star field (a number too wide for its field) in a file of a flexible cap,
status 70 (an engine fault), a crash, or a run that does not end.

    bench/nonfinite_campaign.py [--orven build/orven] [--jobs 3] [SEED...]

A seed is an input data file of the tree, optionally followed by ":" and
edits of its own, "LINE.ITEM=VALUE" joined by commas (plate-cap.dat with cap
model 2 is "examples/plate-cap.dat:4.4=2"). Without SEED the campaign takes
the seeds of SEEDS below: both flexible-cap models, planar and spatial runs,
embedded caps (passive and lateral springs), user curves, soil movements,
distributed loads, moment-curvature sets, printed and exported curves, the
stiffness estimation and every soil model.

Every line after the two titles is visited; the numbers at its start are its
items (the rest of the line is a comment). Each item in turn takes every
value of REAL_VALUES (an integer item refuses a real at its record, which
the run shows quickly) and, when it is written as an integer, every value of
INT_VALUES. Name and header records are left as they are unless they begin
with a number.

Each variant runs in its own folder under --work; the folder is removed
unless the run found something. The summary names every finding: the seed,
its line and item, the value, the status and the first offending line of
each file; it counts the runs by value and status. --log writes one JSON
line per run, and --resume skips the runs that a log already holds;
--recheck LOG runs again only what a log holds as findings (after a mend).
--count prints the number of runs and stops. A run that outlives --timeout
is killed and counted as a finding.
"""

import argparse
import concurrent.futures
import json
import math
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

SEEDS = [
    "examples/plate-cap.dat",           # flexible cap, plate solved (cap model 1)
    "examples/plate-cap.dat:4.4=2",     # the same cap, plate-model files only (cap model 2)
    "examples/planar-row.dat",          # planar: user p-y and load-settlement curves, depth
                                        # factors, soil movement, distributed loads, stiffness
    "examples/spatial-group.dat",       # spatial: embedded cap (passive), printed p-y curves,
                                        # torque-rotation curve, moment-curvature sets,
                                        # combinations, curve export
    "examples/embedded-cap-springs.dat",  # embedded cap on lateral springs
    "examples/stiffness-target.dat",    # stiffness estimation with target deflections
    "examples/py-curves.dat",           # planar printed p-y curves and curve export
    "examples/drilled-shafts-rock.dat",  # liquefied sand, stiff clay, weak rock
    "examples/drilled-shafts-limestone.dat",  # vuggy limestone
    "tests/e2e/sequence/embedded_cap_soil_movement.dat",  # embedded cap under soil movement
    "tests/e2e/sequence/spatial_soil_movement.dat",  # soil movement, unformatted curve export
    "tests/e2e/sequence/every_soil_model.dat",  # every soil model of a planar run
    "bench/nonfinite/planar-flexibility.dat",  # planar flexibility, user load-settlement curve
    "bench/nonfinite/spatial-stiffness.dat",   # spatial stiffness with every optional section
]

NUMBER = re.compile(r"^[-+]?(\d+\.?\d*|\.\d+)([eEdD][-+]?\d+)?$")
REAL = re.compile(r"[.eEdD]")
SEPARATORS = re.compile(r"([ ,\t]+)")
# A NaN or an infinity as a number: a word of its own (after a blank, a
# separator or the start of a line, with its sign), not part of a name.
NON_FINITE = re.compile(rb"(?:^|(?<=[\s,=(*]))[-+]?(nan|infinity|inf)(?![A-Za-z0-9])",
                        re.IGNORECASE | re.MULTILINE)
# A star field: two stars or more where a number stands, not the stars that
# frame a word of a heading or a diagnosis (" *** PLATE DATA FAULT").
STAR_FIELD = re.compile(rb"(?<![A-Z] )(?<!\*)\*{2,}(?!\*)(?! [A-Z])")
PLATE_FILE = re.compile(r"\.plate-|^oslab")

REAL_VALUES = ["1.0E30", "-1.0E30", "1.0E100", "-1.0E100", "1.0E300", "-1.0E300",
               "1.7E308", "-1.7E308", "1.0E-30", "-1.0E-30", "1.0E-300", "-1.0E-300",
               "5.0E-324", "-5.0E-324", "0.0"]
INT_VALUES = ["0", "-1", "2147483647"]

STATUS_INPUT_UNREADABLE = 63
STATUS_ENGINE_FAULT = 70
STATUS_PLATE_DATA_CHECK = 999 % 256  # the runner exits with the status modulo 256
# The plate model's own refusals of its data: 72 to 76, and its data checks.
PLATE_DATA_FAULTS = {72, 73, 74, 75, 76, STATUS_PLATE_DATA_CHECK}

# Folders of one campaign are told from those of another in the same --work.
RUN_TAG = time.strftime("%Y%m%d-%H%M%S")


def leading_numbers(line):
    """The numbers at the start of a line: (start, end) of each in the line."""
    spans = []
    pos = len(line) - len(line.lstrip())
    body = line.rstrip("\r\n")
    for part in SEPARATORS.split(body[pos:]):
        if part and not SEPARATORS.fullmatch(part):
            if not NUMBER.match(part):
                break
            spans.append((pos, pos + len(part)))
        pos += len(part)
    return spans


def replace_item(line, item, value):
    a, b = leading_numbers(line)[item - 1]
    return line[:a] + value + line[b:]


def seed_lines(seed):
    """The lines of a seed with its own edits made: (path, name, lines)."""
    path, _, edits = seed.partition(":")
    full = path if os.path.isabs(path) else os.path.join(ROOT, path)
    with open(full, encoding="latin-1") as f:
        lines = f.readlines()
    for edit in filter(None, edits.split(",")):
        where, value = edit.split("=")
        line, item = (int(x) for x in where.split("."))
        lines[line - 1] = replace_item(lines[line - 1], item, value)
    name = os.path.relpath(full, ROOT) + (":" + edits if edits else "")
    return name, lines


def sites(seed):
    """Every item of the seed: (meta, lines, line index, start, end)."""
    name, lines = seed_lines(seed)
    for i, line in enumerate(lines):
        if i < 2:  # the two titles
            continue
        for k, (a, b) in enumerate(leading_numbers(line), 1):
            yield {"input": name, "line": i + 1, "item": k, "was": line[a:b]}, lines, i, a, b


def with_value(lines, i, a, b, v):
    return "".join(lines[:i] + [lines[i][:a] + v + lines[i][b:]] + lines[i + 1:])


def variants(site, integer):
    """The runs of one item: every real value for a real item; for an
    integer item its integer values and one real, which its record refuses
    whatever the real's magnitude."""
    meta, lines, i, a, b = site
    values = (INT_VALUES + REAL_VALUES[:1]) if integer else REAL_VALUES
    for v in values:
        if v != meta["was"]:
            yield dict(meta, value=v), with_value(lines, i, a, b, v)


def binary_suspects(data):
    """Reals that are not finite in a file of gfortran-framed records. A
    record may hold integers before its reals, so its 8-byte words are read
    at both 4-byte alignments; a record is suspect only when neither reading
    is all finite (an integer beside a real's high word can look like a NaN
    at the wrong alignment)."""
    found = []
    pos = 0
    while pos + 4 <= len(data):
        (n,) = struct.unpack_from("<i", data, pos)
        if n < 0 or pos + 8 + n > len(data) or struct.unpack_from("<i", data, pos + 4 + n)[0] != n:
            return []  # not framed records: nothing to say
        body = data[pos + 4:pos + 4 + n]
        bad = []
        for start in (0, 4):
            words = [struct.unpack_from("<d", body, k)[0] for k in range(start, n - 7, 8)]
            bad.append([k for k, x in zip(range(start, n - 7, 8), words) if not math.isfinite(x)])
        if bad[0] and bad[1]:
            found.append("record at byte %d, words %d and %d" % (pos, bad[0][0], bad[1][0]))
        pos += 8 + n
    return found


def line_at(data, m):
    start = data.rfind(b"\n", 0, m.start()) + 1
    end = data.find(b"\n", m.end())
    return data[start:end if end >= 0 else len(data)].decode("latin-1").rstrip()


def scan(run_dir):
    """Files of a run that hold NaN or Infinity, and files of a flexible cap
    that hold star fields: two {name: first offending line}."""
    found, stars = {}, {}
    for name in sorted(os.listdir(run_dir)):
        p = os.path.join(run_dir, name)
        if name == "Names.dat" or not os.path.isfile(p):
            continue
        with open(p, "rb") as f:
            data = f.read()
        if b"\0" in data[:4096] or name.startswith("fort") or name.endswith(".crv"):
            suspects = binary_suspects(data)
            if suspects:
                found[name] = "binary: " + suspects[0]
                continue
            if b"\0" in data[:4096]:
                continue
        m = NON_FINITE.search(data)
        if m:
            found[name] = line_at(data, m)
        if PLATE_FILE.search(name):
            m = STAR_FIELD.search(data)
            if m:
                stars[name] = line_at(data, m)
    return found, stars


def run_text(text, orven, case, timeout):
    """Runs one input in the folder case: (status, timed out, run folder)."""
    os.makedirs(case, exist_ok=True)
    inp = os.path.join(case, "input.dat")
    with open(inp, "w", encoding="latin-1") as f:
        f.write(text)
    run_dir = os.path.join(case, "run")
    proc = subprocess.Popen([orven, "run", inp, "--out", run_dir], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        return proc.wait(timeout=timeout), False, run_dir
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)  # the runner's own process group only
        return proc.wait(), True, run_dir


def is_integer_item(job):
    """An item written as an integer is an integer item when its record
    refuses 1.5 (status 63); otherwise it is a real written without a
    point."""
    site, orven, work, timeout, n = job
    case = os.path.join(work, "%s-probe%06d" % (RUN_TAG, n))
    rc, _, _ = run_text(with_value(*site[1:], "1.5"), orven, case, timeout)
    shutil.rmtree(case, ignore_errors=True)
    return rc == STATUS_INPUT_UNREADABLE


def run_one(job):
    meta, text, orven, work, timeout, n = job
    case = os.path.join(work, "%s-case%06d" % (RUN_TAG, n))
    started = time.time()
    rc, timed_out, run_dir = run_text(text, orven, case, timeout)
    meta = dict(meta, status=rc, seconds=round(time.time() - started, 2), timeout=timed_out)
    found, stars = scan(run_dir) if os.path.isdir(run_dir) else ({}, {})
    meta["nonfinite"] = found
    meta["stars"] = stars
    # A negative code is a signal (a crash). A star field is a fault where
    # the plate files stand as results; the listing of a run that the plate
    # model's own data checks end echoes the value it refused as it reads it.
    bad = (found or (stars and rc not in PLATE_DATA_FAULTS) or rc == STATUS_ENGINE_FAULT or
           rc < 0 or timed_out)
    if bad:
        meta["kept"] = case
    else:
        shutil.rmtree(case, ignore_errors=True)
    return meta


def key_of(m):
    return (m["input"], m["line"], m["item"], m["value"])


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("seeds", nargs="*")
    ap.add_argument("--orven", default=os.path.join(ROOT, "build", "orven"))
    ap.add_argument("--jobs", type=int, default=3)
    ap.add_argument("--timeout", type=float, default=120.0)
    ap.add_argument("--work", default="/tmp/orven-nonfinite")
    ap.add_argument("--log", default=None, help="JSON line per run")
    ap.add_argument("--resume", action="store_true", help="skip the runs the log holds")
    ap.add_argument("--values", default=None,
                    help="comma-separated values to use instead of the default ones")
    ap.add_argument("--count", action="store_true", help="print the number of runs and stop")
    ap.add_argument("--recheck", metavar="LOG",
                    help="run again only the variants that a log holds as findings")
    args = ap.parse_args()

    global REAL_VALUES, INT_VALUES
    if args.values:
        chosen = args.values.split(",")
        REAL_VALUES = [v for v in chosen if REAL.search(v)]
        INT_VALUES = [v for v in chosen if not REAL.search(v)]

    orven = os.path.abspath(args.orven)
    seeds = args.seeds or SEEDS
    done = set()
    if args.resume and args.log and os.path.exists(args.log):
        with open(args.log) as f:
            for line in f:
                done.add(key_of(json.loads(line)))
    wanted = None
    if args.recheck:
        wanted = set()
        with open(args.recheck) as f:
            for line in f:
                m = json.loads(line)
                if m.get("kept"):
                    wanted.add(key_of(m))

    os.makedirs(args.work, exist_ok=True)
    all_sites = [site for s in seeds for site in sites(s)]
    written_as_int = [site for site in all_sites if not REAL.search(site[0]["was"])]
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        probes = list(pool.map(is_integer_item, [(site, orven, args.work, args.timeout, n)
                                                 for n, site in enumerate(written_as_int)]))
    integer = {id(site) for site, p in zip(written_as_int, probes) if p}
    jobs = []
    for site in all_sites:
        for meta, text in variants(site, id(site) in integer):
            if key_of(meta) in done or (wanted is not None and key_of(meta) not in wanted):
                continue
            jobs.append((meta, text, orven, args.work, args.timeout, len(jobs)))
    print("%d seeds, %d items (%d integers), %d runs" %
          (len(seeds), len(all_sites), len(integer), len(jobs)), flush=True)
    if args.count:
        return 0

    log = open(args.log, "a") if args.log else None
    counts = {}
    findings = []
    plate_checks = []
    refused_stars = []
    started = time.time()
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for k, m in enumerate(pool.map(run_one, jobs), 1):
            by_value = counts.setdefault(m["value"], {})
            by_value[m["status"]] = by_value.get(m["status"], 0) + 1
            if log:
                log.write(json.dumps(m) + "\n")
                log.flush()
            if m["status"] == STATUS_PLATE_DATA_CHECK:
                plate_checks.append(m)
            if m["stars"] and not m.get("kept"):
                refused_stars.append(m)
            if m.get("kept"):
                findings.append(m)
                print("FOUND %s:%d item %d (%s) -> %s: status %d%s %s %s" %
                      (m["input"], m["line"], m["item"], m["was"], m["value"], m["status"],
                       " (timeout)" if m["timeout"] else "", json.dumps(m["nonfinite"]),
                       json.dumps(m["stars"])), flush=True)
            if k % 500 == 0:
                print("%d/%d runs, %.0f s" % (k, len(jobs), time.time() - started), flush=True)

    print("\nruns by value and status:")
    for v in REAL_VALUES + INT_VALUES:
        if v in counts:
            print("  %-10s " % v + ", ".join("%d: %d" % (s, n) for s, n in sorted(counts[v].items())))
    print("ended by the plate's data checks (999, exit %d): %d" %
          (STATUS_PLATE_DATA_CHECK, len(plate_checks)))
    for m in plate_checks:
        print("  %s:%d item %d (%s) -> %s" % (m["input"], m["line"], m["item"], m["was"], m["value"]))
    print("findings: %d" % len(findings))
    for m in findings:
        print("  %s:%d item %d (%s) -> %s: status %d%s, kept in %s" %
              (m["input"], m["line"], m["item"], m["was"], m["value"], m["status"],
               " (timeout)" if m["timeout"] else "", m["kept"]))
        for name, line in list(m["nonfinite"].items()) + list(m["stars"].items()):
            print("      %s: %s" % (name, line))
    print("star fields in the listing of a run that the plate model's data checks end: %d" %
          len(refused_stars))
    for m in refused_stars:
        print("  %s:%d item %d (%s) -> %s: status %d %s" %
              (m["input"], m["line"], m["item"], m["was"], m["value"], m["status"],
               json.dumps(m["stars"])))
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
