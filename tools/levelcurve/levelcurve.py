#!/usr/bin/env python3
"""Measure the level curve: the built-in player plays the first levels at each skill on several
seeds, and a designer's report comes out (win rate, continues, boosters and time used per level
and per band of ten levels, as a Markdown table and as PNG charts).

    tools/levelcurve/levelcurve.py                       # 500 levels, 3 skills x 3 seeds, into docs/
    tools/levelcurve/levelcurve.py --levels 60 --seeds 2 --out /tmp/curve
    tools/levelcurve/levelcurve.py --table my-levels.json  # try a level table without a rebuild

Each skill x seed is one headless `trinket-tray --autoplay` process with its own save folder,
run in parallel across the cores. It plays from a fresh profile through the real screens
(continues, boosters, chests); a level failed three times in a row is skipped by video (the
remote value "OptionLevelFail" = "3|0|3"), as a stuck player would, so a run always ends.
A run stops once it reaches the level after the last one measured.

An attempt is one go at a level from its start to a win or to "Fail" (a coin continue stays in
the same attempt). Per level: attempts, wins / attempts, continues, boosters used and game
seconds used per attempt. Only the standard library; the charts come from pngplot.py.
"""

import argparse
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngplot  # noqa: E402
from shape import kind as level_kind  # noqa: E402  the designer's class of a level number

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SKILLS = ["casual", "regular", "expert"]
COLOURS = {"casual": (226, 110, 40), "regular": (40, 110, 220), "expert": (40, 160, 90), "intended": (120, 60, 170)}
SKIP_AFTER_FAILS = "3|0|3"  # failures before Skip shows | bonus seconds | skip by video every time
LINE = re.compile(r"autoplay: level (\d+) \(Lv\. \d+\), ([a-z ]+), time ([\d.]+) of ([\d.]+) s, stars (\d+), "
                  r"boosters (\d+), taps (\d+), coins -(\d+) \+(\d+), chests (\d+) \(boosters (\d+)\), "
                  r"bought (\d+)(, continued)?")


def intended_win_rate(n):
    """The curve the table is tuned towards, for the regular player: the first levels nearly
    always won, then a slow decline to 70 % at level 500 on normal levels; breathers easier
    than their neighbours, hard levels clearly harder."""
    if n == 1:
        return 1.0
    base = 0.97 if n < 10 else 0.93 - 0.23 * min(1.0, (n - 10) / 490.0)
    kind = level_kind(n)
    if kind == "hard":
        return base - 0.20
    if kind == "breather":
        return min(0.99, base + 0.06)
    return base


def parse_line(text):
    m = LINE.search(text)
    if not m:
        return None
    g = m.groups()
    return {"index": int(g[0]), "result": g[1], "used": float(g[2]), "clock": float(g[3]),
            "boosters": int(g[5]), "continued": g[12] is not None}


def attempts_of(lines):
    """Groups one run's lines into attempts: {level, won, continues, boosters, seconds, clock}."""
    out, cur = [], None
    for ln in lines:
        n = ln["index"] + 1
        if cur is None or cur["level"] != n:
            if cur is not None:
                out.append(cur)  # left unfinished: the run moved on (a skip) or stopped
            cur = {"level": n, "won": False, "continues": 0, "boosters": 0, "seconds": 0.0,
                   "clock": ln["clock"], "done": False}
        cur["boosters"] += ln["boosters"]
        cur["seconds"] += ln["used"]
        if ln["continued"]:
            cur["continues"] += 1
            continue
        cur["won"] = ln["result"] == "cleared"
        cur["done"] = True
        out.append(cur)
        cur = None
    if cur is not None:
        out.append(cur)
    return [a for a in out if a["done"]]


RUNNING = set()  # the game processes under way, ended on an interrupt


def run_one(binary, assets, skill, seed, first, last, work, remote_values, settings, timeout, helpers):
    """One headless game from a fresh profile at level `first`, until it reaches level `last` + 1."""
    name = "{}-{}-{}".format(skill, seed, first)
    save = os.path.join(work, "save-" + name)
    shutil.rmtree(save, ignore_errors=True)
    os.makedirs(save)
    cmd = [binary, "--headless", "--autoplay", "1000000", "--skill", skill, "--seed", str(seed * 1000 + first),
           "--save-dir", save, "--remote-values", remote_values, "--settings", settings,
           "--physics-helpers", str(helpers)]
    if first > 1:
        cmd += ["--play-level", str(first - 1)]
    env = dict(os.environ, ALSOFT_DRIVERS="null", TT_ASSETS=assets)
    lines, started = [], time.time()
    with open(os.path.join(work, "run-" + name + ".txt"), "w") as log:
        proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env, text=True)
        RUNNING.add(proc)
        try:
            for text in proc.stdout:
                log.write(text)
                log.flush()
                ln = parse_line(text)
                if ln is None:
                    continue
                if ln["index"] + 1 > last or time.time() - started > timeout:
                    break
                if ln["index"] + 1 >= first:
                    lines.append(ln)
        finally:
            proc.kill()
            proc.wait()
            RUNNING.discard(proc)
    reached = lines[-1]["index"] + 1 if lines else first - 1
    return skill, seed, first, last, lines, reached, time.time() - started


def summarise(attempts, first, last):
    """Pooled figures of the attempts at levels first..last."""
    sel = [a for a in attempts if first <= a["level"] <= last]
    if not sel:
        return None
    k = float(len(sel))
    return {"attempts": len(sel), "win": sum(a["won"] for a in sel) / k,
            "continues": sum(a["continues"] for a in sel) / k, "boosters": sum(a["boosters"] for a in sel) / k,
            "seconds": sum(a["seconds"] for a in sel) / k,
            "share": sum(a["seconds"] / a["clock"] for a in sel if a["clock"] > 0) / k}


def level_table(path):
    """The level table's (groups, seconds) per level number, read with the game's own rules."""
    if not path or not os.path.exists(path):
        return {}
    with open(path) as f:
        root = json.load(f).get("level")
    return root


def rule_for(rule, n):
    """The rule answering level n: the first child whose condition holds, as deep as it goes,
    and the index its condition gives (as the game's level table does)."""
    index = n
    while True:
        for key, child in rule.items():
            if key in ("count", "time") or not isinstance(child, dict):
                continue
            ok, idx = condition(key, n)
            if ok and "count" in child and "time" in child:
                rule, index = child, idx
                break
        else:
            return rule, index


def condition(key, n):
    if key == "odd":
        return n % 2 == 1, (n - 1) // 2
    if key == "even":
        return n % 2 == 0, max(0, n // 2 - 1)
    if key == "hard":
        return n % 10 == 0, max(0, n // 10 - 1)
    if key == "level":
        return True, 0
    if key.isdigit():
        return n == int(key), 0
    if key.startswith("%") and key[1:].isdigit() and int(key[1:]) > 0:
        d = int(key[1:])
        return n % d == 0, max(0, n // d - 1)
    if key.startswith("from") and key[4:].isdigit():
        f = int(key[4:])
        return n >= f, max(0, n - f)
    if key.startswith("to") and key[2:].isdigit():
        return n <= int(key[2:]), n - 1
    return False, 0


def entry(lst, index):
    if isinstance(lst, str):
        lst = [int(x) for x in lst.split(",") if x.strip()]
    if not isinstance(lst, list):
        lst = [lst]
    return lst[index % len(lst)] if len(lst) > 1 else lst[0]


def table_entry(root, n):
    if not root:
        return None, None
    rule, index = rule_for(root, n)
    return entry(rule["count"], index), entry(rule["time"], index)


def pct(v):
    return "–" if v is None else "{:.0f} %".format(100 * v)


def num(v, fmt="{:.2f}"):
    return "–" if v is None else fmt.format(v)


def bands_of(start, levels):
    """Bands of ten as a designer counts them (1–10, 11–20, ...), cut to start..levels."""
    first = (start - 1) // 10 * 10 + 1
    return [(max(b, start), min(b + 9, levels)) for b in range(first, levels + 1, 10)]


def write_report(out, results, start, levels, seeds, root, command, elapsed, reached, segments, sampled):
    skills = [s for s in SKILLS if s in results]
    bands = bands_of(start, levels)
    md = ["# Measured level curve", "",
          "Written by `tools/levelcurve/levelcurve.py`; re-run with `{}`.".format(command), "",
          "The built-in player played levels {}–{} from a fresh profile at each skill ({}) on {} seeds "
          "({} runs{}). An *attempt* is one go at a level, from its start to a win or "
          "to \"Fail\"; a coin continue stays in the attempt. A level failed three times is skipped by "
          "video. Columns: win = wins per attempt, cont. = coin continues per attempt, boost. = boosters "
          "used per attempt, time = share of the level's clock used per attempt. *Intended* is the win "
          "rate the table is tuned towards for the regular player.".format(
              start, levels, ", ".join(skills), len(seeds), len(skills) * len(seeds) * segments,
              ", {:.0f} s of wall time".format(elapsed) if elapsed else ""), ""]
    if sampled:
        md += ["Sampled: one band of ten levels in every {} was played, each from a fresh profile at its first "
               "level; the other bands show no figures.".format(sampled), ""]
    if segments > 1 and not sampled:
        md += ["Each skill and seed played in {} segments, each from a fresh profile at its first level "
               "(coins and boosters restart there).".format(segments), ""]
    if any(reached.values()):
        md += ["Runs that stopped early (last level reached): " + ", ".join(
            "{} {}".format(s, r) for s in skills for r in reached.get(s, [])) + ".", ""]
    md += ["![win rate](level-curve-win.png)", "", "![continues](level-curve-continues.png)", "",
           "![boosters](level-curve-boosters.png)", "", "![time used](level-curve-time.png)", "",
           "## Per band of ten levels", ""]
    head = "| levels | groups | intended |" + "".join(
        " {0} win | {0} cont. | {0} boost. | {0} time |".format(s) for s in skills)
    md += [head, "|---" * (3 + 4 * len(skills)) + "|"]
    for first, last in bands:
        if all(summarise(results[s], first, last) is None for s in skills):
            continue  # not played (a sampled run)
        counts = [table_entry(root, n)[0] for n in range(first, last + 1)]
        groups = "{}–{}".format(min(counts), max(counts)) if counts and counts[0] is not None else "–"
        row = "| {}–{} | {} | {} |".format(first, last, groups,
                                            pct(sum(intended_win_rate(n) for n in range(first, last + 1)) /
                                                (last - first + 1)))
        for s in skills:
            f = summarise(results[s], first, last)
            row += " {} | {} | {} | {} |".format(pct(f and f["win"]), num(f and f["continues"]),
                                                 num(f and f["boosters"]), pct(f and f["share"]))
        md.append(row)
    hundreds = [(a, min(a + 99, levels)) for a in range((start - 1) // 100 * 100 + 1, levels + 1, 100)]
    md += ["", "## By kind of level, per hundred levels", "",
           "Win rate per attempt of normal levels, breathers (the 1st and 5th of each ten) and hard levels "
           "(every 10th).", ""]
    md += ["| levels |" + "".join(" {0} normal | {0} breather | {0} hard |".format(s) for s in skills),
           "|---" * (1 + 3 * len(skills)) + "|"]
    for first, last in hundreds:
        row = "| {}–{} |".format(max(first, start), last)
        for s in skills:
            for k in ("normal", "breather", "hard"):
                sel = [a for a in results[s] if first <= a["level"] <= last and level_kind(a["level"]) == k]
                row += " {} |".format(pct(sum(a["won"] for a in sel) / float(len(sel)) if sel else None))
        md.append(row)
    md += ["", "## Per level", "", "<details><summary>levels {}–{}</summary>".format(start, levels), ""]
    head = "| level | kind | groups | seconds | intended |" + "".join(
        " {0} win | {0} cont. | {0} boost. | {0} time s |".format(s) for s in skills)
    md += [head, "|---" * (5 + 4 * len(skills)) + "|"]
    for n in range(start, levels + 1):
        if all(summarise(results[s], n, n) is None for s in skills):
            continue
        count, secs = table_entry(root, n)
        row = "| {} | {} | {} | {} | {} |".format(n, level_kind(n), count if count else "–",
                                                  secs if secs else "–", pct(intended_win_rate(n)))
        for s in skills:
            f = summarise(results[s], n, n)
            row += " {} | {} | {} | {} |".format(pct(f and f["win"]), num(f and f["continues"], "{:.1f}"),
                                                 num(f and f["boosters"], "{:.1f}"), num(f and f["seconds"], "{:.0f}"))
        md.append(row)
    md += ["", "</details>", ""]
    with open(os.path.join(out, "level-curve.md"), "w") as f:
        f.write("\n".join(md))


def plot(out, results, start, levels):
    skills = [s for s in SKILLS if s in results]
    bands = bands_of(start, levels)
    metrics = [("win", "WIN RATE PER ATTEMPT", 1.0, "{:.0%}", "level-curve-win.png"),
               ("continues", "COIN CONTINUES PER ATTEMPT", None, "{:.1f}", "level-curve-continues.png"),
               ("boosters", "BOOSTERS USED PER ATTEMPT", None, "{:.1f}", "level-curve-boosters.png"),
               ("share", "SHARE OF THE CLOCK USED PER ATTEMPT", 1.0, "{:.0%}", "level-curve-time.png")]
    for key, title, y_max, fmt, name in metrics:
        per_level = {s: [(n, (summarise(results[s], n, n) or {}).get(key)) for n in range(start, levels + 1)]
                     for s in skills}
        per_band = {s: [((a + b) / 2.0, (summarise(results[s], a, b) or {}).get(key)) for a, b in bands]
                    for s in skills}
        if y_max is None:
            top = max([v for s in skills for _, v in per_level[s] if v is not None] + [0.5])
            y_max = next(v for v in (0.5, 1, 2, 2.5, 5, 10, 20, 50, 100, 1e9) if v >= top * 1.05)
        chart = pngplot.Chart(1000, 400, title + " (DOTS: LEVELS, LINES: BANDS OF TEN)", y_max, fmt)
        for s in skills:
            chart.series(None, per_level[s], COLOURS[s], dots=True)
        if key == "win":
            chart.series("intended", [((a + b) / 2.0, sum(intended_win_rate(n) for n in range(a, b + 1)) /
                                       (b - a + 1)) for a, b in bands], COLOURS["intended"], thick=1)
        for s in skills:
            chart.series(s, per_band[s], COLOURS[s])
        chart.save(os.path.join(out, name))


def interrupted(*_):
    raise KeyboardInterrupt


def main():
    # Ended by a signal, the games under way end too (a background start ignores SIGINT).
    signal.signal(signal.SIGINT, interrupted)
    signal.signal(signal.SIGTERM, interrupted)
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--binary", default=os.path.join(REPO, "build", "release", "trinket-tray"))
    ap.add_argument("--assets", default=None, help="assets folder (default: next to the binary)")
    ap.add_argument("--levels", type=int, default=500, help="the last level measured")
    ap.add_argument("--start", type=int, default=1, help="the first level measured (a fresh profile starts there)")
    ap.add_argument("--sample", type=int, default=1,
                    help="measure one band of ten levels in every N (the first and the last always), each from a "
                         "fresh profile: a quick look at the whole curve")
    ap.add_argument("--segments", type=int, default=1,
                    help="split the levels into this many runs per skill and seed, each from a fresh profile "
                         "(faster on many cores; coins and boosters then restart at each segment)")
    ap.add_argument("--seeds", type=int, default=3, help="seeds 1..N per skill")
    ap.add_argument("--skills", default=",".join(SKILLS))
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--out", default=os.path.join(REPO, "docs"))
    ap.add_argument("--work", default=None, help="folder for save folders and raw logs (default: temporary)")
    ap.add_argument("--table", default=None, help="a level table to play instead of the built-in one")
    ap.add_argument("--timeout", type=float, default=7200.0, help="wall seconds per run at most")
    ap.add_argument("--from-logs", default=None, metavar="DIR",
                    help="write the report again from the raw logs of an earlier run in DIR (its --work folder; "
                         "give the same --levels, --start, --sample, --segments, --seeds and --skills)")
    args = ap.parse_args()

    skills = [s for s in args.skills.split(",") if s]
    for s in skills:
        if s not in SKILLS:
            ap.error("unknown skill {!r} (known: {})".format(s, ", ".join(SKILLS)))
    binary = os.path.abspath(args.binary)
    assets = os.path.abspath(args.assets or os.path.join(os.path.dirname(binary), "assets"))
    if not os.access(binary, os.X_OK):
        ap.error("no game binary at {} (build it: cmake --build --preset release --target trinket-tray)".format(binary))
    work = args.work or args.from_logs or tempfile.mkdtemp(prefix="levelcurve-")
    os.makedirs(work, exist_ok=True)
    os.makedirs(args.out, exist_ok=True)
    values = {"OptionLevelFail": SKIP_AFTER_FAILS}
    table_path = os.path.join(assets, "DefaultLevelData.json")
    if args.table:
        with open(args.table) as f:
            values["CustomLevel"] = json.load(f)
        table_path = args.table
    remote_values = os.path.join(work, "remote-values.json")
    with open(remote_values, "w") as f:
        json.dump(values, f)
    # The game's own settings, with short ads: a video's length changes nothing in play.
    with open(os.path.join(os.path.dirname(binary), "config", "settings.json")) as f:
        settings_values = json.load(f)
    settings_values.update({"ad_rewarded_seconds": 1.0, "ad_interstitial_seconds": 0.5})
    settings = os.path.join(work, "settings.json")
    with open(settings, "w") as f:
        json.dump(settings_values, f)

    seeds = list(range(1, args.seeds + 1))
    span = args.levels - args.start + 1
    cuts = [args.start + span * i // max(1, args.segments) for i in range(max(1, args.segments) + 1)]
    segments = [(a, b - 1) for a, b in zip(cuts, cuts[1:]) if b > a]
    if args.sample > 1:
        bands = bands_of(args.start, args.levels)
        segments = [band for i, band in enumerate(bands) if i % args.sample == 0 or i == len(bands) - 1]
    # Longest first: later segments hold the bigger levels.
    jobs = [(s, k, a, b) for a, b in reversed(segments) for s in skills for k in seeds]
    started = time.time()
    results = {s: [] for s in skills}
    reached = {s: [] for s in skills}
    if args.from_logs:
        for s, k, a, b in jobs:
            with open(os.path.join(args.from_logs, "run-{}-{}-{}.txt".format(s, k, a))) as f:
                parsed = [ln for ln in map(parse_line, f) if ln is not None]
            lines = [ln for ln in parsed if a <= ln["index"] + 1 <= b]
            results[s] += attempts_of(lines)
        jobs = []
    workers = max(1, min(args.jobs, len(jobs) or 1))
    # Cores left over by the parallel games share their physics steps (the play is the same
    # with any number of helpers): up to 3 each, none when the games fill the machine.
    helpers = max(0, min(3, (os.cpu_count() or 1) // workers - 1))
    with ThreadPoolExecutor(max_workers=workers) as pool:
        futures = [pool.submit(run_one, binary, assets, s, k, a, b, work, remote_values, settings, args.timeout,
                               helpers) for s, k, a, b in jobs]
        try:
            for fut in futures:
                skill, seed, first, last, lines, level, secs = fut.result()
                results[skill] += attempts_of(lines)
                if level < last:
                    reached[skill].append(level)
                print("levelcurve: {} seed {} levels {}-{}: {} lines, reached level {} in {:.0f} s".format(
                    skill, seed, first, last, len(lines), level, secs), flush=True)
        except KeyboardInterrupt:
            # Nothing more starts; the games under way end, so the pool can close.
            for fut in futures:
                fut.cancel()
            for proc in list(RUNNING):
                proc.kill()
            raise
    elapsed = 0 if args.from_logs else time.time() - started
    # The command as a designer re-runs it: no folders of this machine in it.
    hidden = ("--work", "--out", "--binary", "--assets", "--from-logs")
    shown = [a for i, a in enumerate(sys.argv[1:]) if not a.startswith(hidden) and not (i > 0 and sys.argv[i] in hidden)]
    command = " ".join(["tools/levelcurve/levelcurve.py"] + shown)
    write_report(args.out, results, args.start, args.levels, seeds, level_table(table_path), command, elapsed,
                 reached, len(segments), args.sample if args.sample > 1 else 0)
    plot(args.out, results, args.start, args.levels)
    print("levelcurve: report in {} ({:.0f} s; raw logs in {})".format(
        os.path.join(args.out, "level-curve.md"), elapsed, work))


if __name__ == "__main__":
    main()
