#!/usr/bin/env python3
"""Perturbs input data files item by item with extreme values and runs each
variant in a fresh process of the runner, looking for what no run may give:
NaN or Infinity in any output file, status 70 (an engine fault), a crash.

    bench/nonfinite_campaign.py [--orven build/orven] [--jobs 3] [INPUT...]

Without INPUT it takes the inputs of the tree (examples, benchmark and test
fixtures; of the benchmark family only its smallest member, since the others
repeat its records) and the seeds of bench/nonfinite/. Every free-format
record is perturbed one item at a time: the numbers at the start of a line
(the rest of the line is a comment), once per distinct line (a line repeated
for another pile group, or in another input built from the same example,
plays the same part there). A number written
with a point or an exponent is a real and gets the real values, any other
number the integer values and the two real extremes (a real item written as
an integer). Records of 20 items or more (the 25 output-column switches)
are left as they are.

Each variant runs in its own folder under --work; the folder is removed
unless the run found something. The summary names every finding: the input,
its line and item, the value, the status and the first offending line of
each file. --log writes one JSON line per run, and --resume skips the runs
that a log already holds; --recheck LOG runs again only what a log holds
as findings (after a mend). A run that outlives --timeout is killed and
counted apart: an endless run is no NaN, but it is listed.
"""

import argparse
import concurrent.futures
import glob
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

NUMBER = re.compile(r"^[-+]?(\d+\.?\d*|\.\d+)([eEdD][-+]?\d+)?$")
REAL = re.compile(r"[.eEdD]")
SEPARATORS = re.compile(r"([ ,\t]+)")
# A NaN or an infinity as a number: a word of its own (after a blank, a
# separator or the start of a line, with its sign), not part of a name.
NON_FINITE = re.compile(rb"(?:^|(?<=[\s,=(*]))[-+]?(nan|infinity|inf)(?![A-Za-z0-9])",
                        re.IGNORECASE | re.MULTILINE)

REAL_VALUES = ["0.0", "4.9E-324", "1.0E-310", "1.0E-300", "1.0E300", "-1.0E300", "-1.0"]
INT_VALUES = ["0", "-1", "2147483647"]
INT_AS_REAL_VALUES = ["4.9E-324", "1.0E300"]

STATUS_ENGINE_FAULT = 70

# Folders of one campaign are told from those of another in the same --work.
RUN_TAG = time.strftime("%Y%m%d-%H%M%S")


def tree_inputs():
    files = sorted(glob.glob(os.path.join(ROOT, "examples", "*.dat")))
    files += [os.path.join(ROOT, "bench", "inputs", "family-g4-c8-n61.dat"),
              os.path.join(ROOT, "bench", "inputs", "py_group16.dat")]
    files += sorted(f for f in glob.glob(os.path.join(ROOT, "tests", "**", "*.dat"), recursive=True)
                    if "/build" not in f and "many_groups" not in f)
    files += sorted(glob.glob(os.path.join(ROOT, "bench", "nonfinite", "*.dat")))
    return files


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


def sites(path, seen):
    """Every (line index, start, end, is_real) to perturb in a file; seen
    holds the lines perturbed already, in this file or an earlier one."""
    with open(path, encoding="latin-1") as f:
        lines = f.readlines()
    out = []
    for i, line in enumerate(lines):
        if i < 2:  # the two titles
            continue
        spans = leading_numbers(line)
        if not spans or len(spans) >= 20:
            continue
        key = tuple(line[a:b] for a, b in spans)
        if key in seen:
            continue
        seen.add(key)
        for a, b in spans:
            out.append((i, a, b, bool(REAL.search(line[a:b]))))
    return lines, out


def variants(path, seen):
    lines, where = sites(path, seen)
    for i, a, b, real in where:
        values = REAL_VALUES if real else INT_VALUES + INT_AS_REAL_VALUES
        for v in values:
            if v == lines[i][a:b]:
                continue
            text = lines[:i] + [lines[i][:a] + v + lines[i][b:]] + lines[i + 1:]
            yield {"input": os.path.relpath(path, ROOT), "line": i + 1,
                   "item": lines[i][a:b], "column": a + 1, "value": v}, "".join(text)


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


def scan(run_dir):
    """Files of a run that hold NaN or Infinity: {name: first offending line}."""
    found = {}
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
            start = data.rfind(b"\n", 0, m.start()) + 1
            end = data.find(b"\n", m.end())
            found[name] = data[start:end if end >= 0 else len(data)].decode("latin-1").rstrip()
    return found


def run_one(job):
    meta, text, orven, work, timeout, n = job
    case = os.path.join(work, "%s-case%06d" % (RUN_TAG, n))
    os.makedirs(case, exist_ok=True)
    inp = os.path.join(case, "input.dat")
    with open(inp, "w", encoding="latin-1") as f:
        f.write(text)
    run_dir = os.path.join(case, "run")
    started = time.time()
    proc = subprocess.Popen([orven, "run", inp, "--out", run_dir], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        rc = proc.wait(timeout=timeout)
        timed_out = False
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)  # the runner's own process group only
        rc = proc.wait()
        timed_out = True
    meta = dict(meta, status=rc, seconds=round(time.time() - started, 2), timeout=timed_out)
    found = scan(run_dir) if os.path.isdir(run_dir) else {}
    meta["nonfinite"] = found
    # A negative code is a signal (a crash); the runner's own exit is the
    # status modulo 256 (999 of the plate's data checks is 231).
    bad = found or rc == STATUS_ENGINE_FAULT or (rc < 0 and not timed_out)
    if bad:
        meta["kept"] = case
    else:
        shutil.rmtree(case, ignore_errors=True)
    return meta


def key_of(m):
    return (m["input"], m["line"], m["column"], m["value"])


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("inputs", nargs="*")
    ap.add_argument("--orven", default=os.path.join(ROOT, "build", "orven"))
    ap.add_argument("--jobs", type=int, default=3)
    ap.add_argument("--timeout", type=float, default=60.0)
    ap.add_argument("--work", default="/tmp/orven-nonfinite")
    ap.add_argument("--log", default=None, help="JSON line per run")
    ap.add_argument("--resume", action="store_true", help="skip the runs the log holds")
    ap.add_argument("--limit", type=int, default=0, help="at most this many runs")
    ap.add_argument("--recheck", metavar="LOG",
                    help="run again only the variants that a log holds as findings")
    args = ap.parse_args()

    orven = os.path.abspath(args.orven)
    inputs = [os.path.abspath(p) for p in args.inputs] or tree_inputs()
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

    jobs = []
    seen = set()
    for p in inputs:
        for meta, text in variants(p, seen):
            if key_of(meta) in done or (wanted is not None and key_of(meta) not in wanted):
                continue
            jobs.append((meta, text, orven, args.work, args.timeout, len(jobs)))
            if args.limit and len(jobs) >= args.limit:
                break
        if args.limit and len(jobs) >= args.limit:
            break
    print("%d inputs, %d runs" % (len(inputs), len(jobs)), flush=True)

    log = open(args.log, "a") if args.log else None
    counts = {}
    findings = []
    timeouts = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for k, m in enumerate(pool.map(run_one, jobs), 1):
            counts[m["status"]] = counts.get(m["status"], 0) + 1
            if log:
                log.write(json.dumps(m) + "\n")
                log.flush()
            if m["timeout"]:
                timeouts.append(m)
            if m.get("kept"):
                findings.append(m)
                print("FOUND %s:%d item %s -> %s: status %d %s" %
                      (m["input"], m["line"], m["item"], m["value"], m["status"],
                       json.dumps(m["nonfinite"])), flush=True)
            if k % 200 == 0:
                print("%d/%d runs" % (k, len(jobs)), flush=True)

    print("\nstatus counts: " + ", ".join("%d: %d" % (s, n) for s, n in sorted(counts.items())))
    print("timeouts (killed after %.0f s): %d" % (args.timeout, len(timeouts)))
    for m in timeouts:
        print("  %s:%d item %s -> %s" % (m["input"], m["line"], m["item"], m["value"]))
    print("findings: %d" % len(findings))
    for m in findings:
        print("  %s:%d item %s -> %s: status %d, kept in %s" %
              (m["input"], m["line"], m["item"], m["value"], m["status"], m["kept"]))
        for name, line in m["nonfinite"].items():
            print("      %s: %s" % (name, line))
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
