#!/usr/bin/env python3
"""Runs the benchmark executables of a build folder and reports every goal beside them.

Each benchmark's goals sit beside its source: bench/<name>.goals.json, a list of rows, one per
goal. case: the Google Benchmark case measured; measure: "time" (wall time, ms) or one of the
case's counters (unit: its unit); stat: median or p95 of the repetitions, compared with the
goal. A goal is either a bound (max, against: what the bound stands for) or a ratio to the
comparison measured in the same run (vs: its case and what it is; ratio_max: figure median /
comparison median at most; with stat "best", the best repetition of each side instead, for
bounds that only a busy host's scheduling spoils). The first row of an executable is its headline figure.

Each executable runs once with Google Benchmark's JSON output and N repetitions; each row of
its goals takes one case's wall time (or one of its counters), the median and 95th percentile
over the repetitions, the comparison measured in the same run where the row names one, and
checks the goal: a bound on the figure or a ratio to the comparison. Prints one table and
writes it as JSON (one entry per row). Exit status 1 when a row got no figure.

    scripts/bench.py [--build build/bench] [--bench NAME[,NAME]] [--repeat N] [--out FILE]
"""

import argparse
import json
import math
import os
import re
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

UNIT_TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def percentile(values, p):
    """Nearest-rank percentile of a non-empty list."""
    ordered = sorted(values)
    rank = max(1, math.ceil(p / 100.0 * len(ordered)))
    return ordered[rank - 1]


def median(values):
    ordered = sorted(values)
    n = len(ordered)
    mid = n // 2
    return ordered[mid] if n % 2 else (ordered[mid - 1] + ordered[mid]) / 2.0


def case_matches(entry_name, case):
    """Whether a reported run belongs to a case: the case's name itself or with the options
    Google Benchmark appends ("/iterations:3", "/manual_time", "/repeats:5", ...)."""
    return entry_name == case or entry_name.startswith(case + "/") and not re.match(
        r"\d", entry_name[len(case) + 1:])


def entry_value(entry, measure):
    if measure == "time":
        return entry["real_time"] * UNIT_TO_MS.get(entry.get("time_unit", "ns"), 1e-6)
    if measure == "cpu":
        return entry["cpu_time"] * UNIT_TO_MS.get(entry.get("time_unit", "ns"), 1e-6)
    value = entry.get(measure)
    return float(value) if isinstance(value, (int, float)) else None


def statistics(entries, case, measure):
    """{median, p95, runs} of one case's measure, or None with why it has none."""
    mine = [e for e in entries if case_matches(e.get("run_name", e.get("name", "")), case)]
    if not mine:
        return None, "case did not run"
    errors = [e.get("error_message", "error") for e in mine if e.get("error_occurred")]
    if errors:
        return None, "error: " + errors[0]
    runs = [e for e in mine if e.get("run_type") == "iteration"]
    values = [v for v in (entry_value(e, measure) for e in runs) if v is not None]
    if values:
        return {"median": median(values), "p95": percentile(values, 95), "best": min(values),
                "runs": len(values)}, None
    # Cases that report their aggregates only (a repetition count of their own).
    aggregates = {e.get("aggregate_name"): entry_value(e, measure)
                  for e in mine if e.get("run_type") == "aggregate"}
    if aggregates.get("median") is not None:
        return {"median": aggregates["median"], "p95": aggregates.get("p95"),
                "runs": int(mine[0].get("repetitions", 0)) or None}, None
    return None, "no figure for " + measure


def run_executable(path, repeat, cases, timeout):
    """Runs the cases of one executable; returns (entries, error)."""
    pattern = "^(" + "|".join(re.escape(c) for c in sorted(cases)) + ")(/[^0-9].*)?$"
    with tempfile.NamedTemporaryFile(suffix=".json", delete=False) as out:
        out_path = out.name
    env = dict(os.environ)
    env.setdefault("QT_QPA_PLATFORM", "offscreen")
    command = [path, "--benchmark_repetitions=%d" % repeat, "--benchmark_filter=" + pattern,
               "--benchmark_out=" + out_path, "--benchmark_out_format=json"]
    try:
        done = subprocess.run(command, env=env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, timeout=timeout, text=True,
                              errors="replace")
        with open(out_path, encoding="utf-8") as f:
            text = f.read()
        if not text.strip():
            tail = done.stderr.strip().splitlines()[-1:] if done.stderr else []
            return [], "exit %d%s" % (done.returncode, (": " + tail[0][:120]) if tail else "")
        try:
            data = json.loads(text)
        except ValueError:
            return [], "exit %d, its report cut off" % done.returncode
        error = None if done.returncode == 0 else "exit %d" % done.returncode
        return data.get("benchmarks", []), error
    except subprocess.TimeoutExpired:
        return [], "timed out after %d s" % timeout
    except (OSError, ValueError) as e:
        return [], str(e)
    finally:
        os.unlink(out_path)


def row_unit(row):
    return row.get("unit", "ms")


def goal_text(row):
    if "ratio_max" in row:
        return "<= %gx%s" % (row["ratio_max"], " (best runs)" if row.get("stat") == "best" else "")
    if "max" in row:
        stat = " p95" if row.get("stat") == "p95" else ""
        return "<= %g %s%s (%s)" % (row["max"], row_unit(row), stat, row.get("against", ""))
    return "no goal"


def evaluate(bench, row, entries, run_error):
    measure = row.get("measure", "time")
    figure, why = statistics(entries, row["case"], measure)
    result = {
        "bench": bench, "name": row["name"], "case": row["case"], "measure": measure,
        "unit": row_unit(row), "figure": figure, "comparison": None, "ratio": None,
        "goal": goal_text(row), "pass": None,
    }
    if "ratio_max" in row:
        result["goal_ratio_max"] = row["ratio_max"]
    elif "max" in row:
        result["goal_max"] = row["max"]
        result["goal_stat"] = row.get("stat", "median")
        result["goal_against"] = row.get("against", "")
    if figure is None:
        result["fault"] = run_error or why
        return result
    vs = row.get("vs")
    if vs:
        comparison, cwhy = statistics(entries, vs["case"], vs.get("measure", measure))
        result["comparison"] = dict(comparison or {}, what=vs["what"], case=vs["case"])
        if comparison is None:
            result["fault"] = "comparison: " + cwhy
        elif row.get("stat") == "best" and figure.get("best") and comparison.get("best"):
            # A bound that scheduling can only spoil (threads preempted on a shared host):
            # the best run of each side over many.
            result["ratio"] = figure["best"] / comparison["best"]
        elif comparison["median"]:
            result["ratio"] = figure["median"] / comparison["median"]
    if "ratio_max" in row:
        result["pass"] = result["ratio"] is not None and result["ratio"] <= row["ratio_max"]
    elif "max" in row:
        value = figure["p95"] if row.get("stat") == "p95" else figure["median"]
        result["pass"] = value is not None and value <= row["max"]
    if row.get("note"):
        result["note"] = row["note"]
    return result


def number(value):
    if value is None:
        return "-"
    if value == 0 or abs(value) >= 100:
        return "%.0f" % value
    if abs(value) >= 1:
        return "%.1f" % value
    return "%.3g" % value


def print_table(results, title):
    header = ["benchmark", "figure", "median", "p95", "comparison", "ratio", "goal", "pass"]
    lines = []
    for r in results:
        fig = r["figure"]
        cmp_ = r["comparison"]
        unit = r["unit"]
        comparison = "-"
        if cmp_:
            comparison = "%s %s: %s" % (number(cmp_.get("median")), unit, cmp_["what"])
        verdict = "n/a" if fig is None else {True: "pass", False: "FAIL", None: "-"}[r["pass"]]
        lines.append([
            r["bench"], r["name"],
            ("%s %s" % (number(fig["median"]), unit)) if fig else "NO FIGURE",
            number(fig["p95"]) if fig else "-",
            comparison,
            ("%.2fx" % r["ratio"]) if r["ratio"] is not None else "-",
            r["goal"], verdict + ((" (" + r["fault"] + ")") if r.get("fault") else ""),
        ])
    widths = [max(len(h), *(len(l[i]) for l in lines)) if lines else len(h)
              for i, h in enumerate(header)]
    widths[-1] = 0
    print(title)
    print("  ".join(h.ljust(w) for h, w in zip(header, widths)).rstrip())
    print("  ".join("-" * w for w in widths[:-1]) + "  ----")
    for l in lines:
        print("  ".join(c.ljust(w) for c, w in zip(l, widths)).rstrip())


GOALS_SUFFIX = ".goals.json"


def read_goals(folder):
    """{benchmark name: its rows} from every <name>.goals.json of `folder`."""
    goals = {}
    for entry in sorted(os.listdir(folder)):
        if entry.endswith(GOALS_SUFFIX):
            with open(os.path.join(folder, entry), encoding="utf-8") as f:
                rows = json.load(f)
            if not isinstance(rows, list):
                raise SystemExit("%s: not a list of goal rows" % entry)
            goals[entry[:-len(GOALS_SUFFIX)]] = rows
    return goals


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "bench"))
    parser.add_argument("--goals", default=os.path.join(ROOT, "bench"),
                        help="folder of the <name>.goals.json files (default: bench/)")
    parser.add_argument("--bench", default="", help="executables to run, comma-separated")
    parser.add_argument("--repeat", type=int, default=5)
    parser.add_argument("--timeout", type=int, default=1800, help="seconds per executable")
    parser.add_argument("--out", default=None, help="report file (default: <build>/report.json)")
    args = parser.parse_args()

    goals = read_goals(args.goals)
    bench_dir = os.path.join(args.build, "bench")
    present = sorted(n for n in (os.listdir(bench_dir) if os.path.isdir(bench_dir) else [])
                     if os.path.isfile(os.path.join(bench_dir, n))
                     and os.access(os.path.join(bench_dir, n), os.X_OK))
    wanted = [n for n in args.bench.split(",") if n]
    names = wanted or sorted(set(present) | set(goals))
    unknown = [n for n in wanted if n not in present and n not in goals]
    if unknown:
        print("no benchmark named " + ", ".join(unknown), file=sys.stderr)
        return 2

    results = []
    for name in names:
        rows = goals.get(name)
        if not rows:
            results.append({"bench": name, "name": "-", "case": None, "measure": None,
                            "unit": "ms", "figure": None, "comparison": None, "ratio": None,
                            "goal": "no goal", "pass": None,
                            "fault": "no bench/%s.goals.json" % name})
            continue
        if name not in present:
            entries, error = [], "not built in " + bench_dir
        else:
            cases = {r["case"] for r in rows} | {r["vs"]["case"] for r in rows if "vs" in r}
            print("running %s (%d repetitions) ..." % (name, args.repeat), file=sys.stderr,
                  flush=True)
            started = time.monotonic()
            entries, error = run_executable(os.path.join(bench_dir, name), args.repeat, cases,
                                            args.timeout)
            print("  %.0f s" % (time.monotonic() - started), file=sys.stderr, flush=True)
        results.extend(evaluate(name, row, entries, error) for row in rows)

    out = args.out or os.path.join(args.build, "report.json")
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    with open(out, "w", encoding="utf-8") as f:
        json.dump({"build": os.path.abspath(args.build), "repetitions": args.repeat,
                   "entries": results}, f, indent=2)
    print_table(results, "Benchmarks in %s, %d repetitions (figure: median; p95 of the "
                         "repetitions)" % (args.build, args.repeat))
    missing = [r for r in results if r["figure"] is None]
    failed = [r for r in results if r["pass"] is False]
    print("%d rows: %d pass, %d fail, %d without a figure; report: %s"
          % (len(results), sum(1 for r in results if r["pass"]), len(failed), len(missing), out))
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
