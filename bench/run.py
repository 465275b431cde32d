#!/usr/bin/env python3
"""Measures this project against xmllint, side by side in one run, and prints each ratio
with the medians behind it as a Markdown table.

    python3 bench/run.py [--build DIR] [--repeat N] [--fields N] [--records N] [--dump-only]
                         [--records-list-only]

Wall time is measured around each process; peak memory is the kernel's account of it
(GNU time), so every measurement is a process of its own. The spread column gives the lowest
and highest ratio of single runs: of each run to the yardstick run beside it where the two
are measured in pairs, otherwise of each run to the yardstick's median.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import generate  # noqa: E402  (beside this file)


def run(cmd, env=None, stdout=subprocess.DEVNULL):
    """Runs a command; returns (seconds, peak KB, its standard output or None).

    GNU time reports the child's own peak: a child forked from this interpreter would
    count the interpreter's pages too."""
    report = os.path.join(HERE, "out", ".time")
    start = time.perf_counter()
    proc = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report] + cmd, stdout=stdout,
                          stderr=subprocess.DEVNULL, env=env)
    seconds = time.perf_counter() - start
    if proc.returncode not in (0, 1):
        sys.exit(f"{cmd[0]} failed with {proc.returncode}")
    with open(report) as f:
        peak = int(f.read().split()[-1])
    out = proc.stdout.decode() if stdout == subprocess.PIPE else None
    return seconds, peak, out


def side_by_side(cmds):
    """Seconds from starting every command at once until the last has ended."""
    start = time.perf_counter()
    procs = [subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL) for cmd in cmds]
    for proc in procs:
        if proc.wait() not in (0, 1):
            sys.exit(f"{cmds[0][0]} failed with {proc.returncode}")
    return time.perf_counter() - start


def timings(text):
    """The "name value" lines the GUI driver prints."""
    return {k: float(v) for k, v in (line.split() for line in text.splitlines() if line.strip())}


def median(values):
    return statistics.median(values)


class Table:
    def __init__(self):
        self.rows = []

    def add(self, name, ours, yardstick, unit, target, spread):
        """ours and yardstick: every run's figure; spread: the single runs' ratios."""
        ratio = median(ours) / median(yardstick)
        met = ratio <= target
        self.rows.append((name, f"{median(ours):.3f} {unit}", f"{median(yardstick):.3f} {unit}", f"{ratio:.2f}",
                          f"{min(spread):.2f}-{max(spread):.2f}", f"<= {target}", "met" if met else "MISSED"))

    def add_absolute(self, name, ours, unit, limit):
        self.rows.append((name, f"{median(ours):.3f} {unit}", "", "", f"{min(ours):.3f}-{max(ours):.3f} {unit}",
                          f"<= {limit} {unit}", "met" if median(ours) <= limit else "MISSED"))

    def print(self):
        head = ("measure", "this project (median)", "yardstick (median)", "ratio", "spread", "target", "")
        print("| " + " | ".join(head) + " |")
        print("|" + "---|" * len(head))
        for row in self.rows:
            print("| " + " | ".join(row) + " |")


def record(fields, structured=False):
    """The generated record of that many fields, written once."""
    path = os.path.join(HERE, "out", f"label-{'structured-' if structured else ''}{fields}.xml")
    if not os.path.exists(path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        shape = ["--structured"] if structured else []
        with open(path + ".part", "w") as out:
            subprocess.run([sys.executable, os.path.join(HERE, "generate.py")] + shape + [str(fields)], stdout=out,
                           check=True)
        os.replace(path + ".part", path)
    return path


def many_records(count, fields=50):
    """That many different generated records of that many fields, each a file, written once."""
    folder = os.path.join(HERE, "out", f"many-{count}x{fields}")
    names = [os.path.join(folder, f"label-{i:05d}.xml") for i in range(count)]
    if not os.path.exists(os.path.join(folder, ".complete")):
        os.makedirs(folder, exist_ok=True)
        for i, name in enumerate(names):
            with open(name, "w") as out:
                out.write(generate.record_text(fields, seed=i))
        open(os.path.join(folder, ".complete"), "w").close()
    return names


def record_pairs(count, fields=50):
    """Two folders of that many records of the same names, each NEW a different record from its
    OLD (so that most fields change): OLD and NEW, and the 2 * count files in them."""
    files = many_records(2 * count, fields)
    root = os.path.join(HERE, "out", f"pairs-{count}x{fields}")
    old, new = os.path.join(root, "old"), os.path.join(root, "new")
    if not os.path.exists(os.path.join(root, ".complete")):
        for folder, part in ((old, files[:count]), (new, files[count:])):
            os.makedirs(folder, exist_ok=True)
            for i, name in enumerate(part):  # copies: links below a folder are not followed
                shutil.copyfile(name, os.path.join(folder, f"label-{i:05d}.xml"))
        open(os.path.join(root, ".complete"), "w").close()
    named = sorted(os.path.join(f, n) for f in (old, new) for n in os.listdir(f))
    return old, new, named


def compare_rows(dump, args, table):
    """--compare of many pairs in one call against --json of the same files, pair by pair; and
    its peak memory against that of one pair, which it should stay at."""
    old, new, files = record_pairs(args.pairs)
    one_old, one_new = os.path.join(old, "label-00000.xml"), os.path.join(new, "label-00000.xml")
    ours, theirs, many_peak, one_peak = [], [], [], []
    for i in range(args.repeat):
        # The comparison reads its pairs on one thread: so does the yardstick.
        pair = [(theirs, None, [dump, "-j", "1", "--json"] + files),
                (ours, many_peak, [dump, "--compare", "--json", old, new])]
        for into, peaks, cmd in (pair if i % 2 == 0 else reversed(pair)):
            t, m, _ = run(cmd)
            into.append(t)
            if peaks is not None:
                peaks.append(m / 1024)
        one_peak.append(run([dump, "--compare", "--json", one_old, one_new])[1] / 1024)
    table.add(f"dump --compare --json, {args.pairs} pairs of 50 fields, one call, vs -j 1 --json of the "
              f"{2 * args.pairs} files", ours, theirs, "s", 1.2, paired(ours, theirs))
    table.add(f"dump --compare: peak memory, {args.pairs} pairs vs 1 pair", many_peak, one_peak, "MB", 1.2,
              paired(many_peak, one_peak))


def paired(ours, theirs):
    """The ratio of each run to the yardstick run measured beside it."""
    return [a / b for a, b in zip(ours, theirs)]


def against(ours, yardstick):
    """The ratio of each run to the yardstick's median."""
    return [a / median(yardstick) for a in ours]


class NoWindow(Exception):
    pass


def mapped_after(cmd, title, env):
    """Seconds from starting a window program until its window is mapped; NoWindow when it never is."""
    start = time.perf_counter()
    proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    try:
        while True:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title],
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
            if found.stdout.strip():
                return time.perf_counter() - start
            if time.perf_counter() - start > 30 or proc.poll() is not None:
                raise NoWindow(f"{os.path.basename(cmd[0])}: no window (exit status {proc.poll()})")
            time.sleep(0.002)
    finally:
        proc.kill()
        proc.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(HERE, "..", "build-bench"))
    parser.add_argument("--repeat", type=int, default=5)
    parser.add_argument("--fields", type=int, default=1_000_000)
    parser.add_argument("--records", type=int, default=10_000, help="small records read by one call")
    parser.add_argument("--dump-only", action="store_true", help="only the batch command's rows")
    parser.add_argument("--pairs", type=int, default=1000, help="pairs of records compared by one call")
    parser.add_argument("--compare-only", action="store_true", help="only the rows of --compare")
    parser.add_argument("--records-list-only", action="store_true", help="only the records list's rows")
    args = parser.parse_args()

    dump = os.path.join(args.build, "src", "cli", "tarq-label-dump")
    gui = os.path.join(args.build, "bench", "gui_bench")
    window = os.path.join(args.build, "src", "app", "tarq-label-parser")
    minimal = os.path.join(args.build, "bench", "minimal_window")
    if args.compare_only:
        table = Table()
        compare_rows(dump, args, table)
        print(f"{args.repeat} runs each; {args.pairs} pairs of records of 50 fields\n")
        table.print()
        return
    if args.records_list_only:
        table = Table()
        records_list(args, dump, gui, table)
        table.print()
        return
    big, small = record(args.fields), record(args.fields // 10)
    structured = record(args.fields, structured=True)
    typical = record(50)
    offscreen = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    table = Table()

    # 1. The batch command against the bare parser, pair by pair on the same file: the plain
    # record, and the structured one (a quarter of its fields hold CDATA, structure or comments).
    times = {key: [] for key in ("lint", "dump", "lint structured", "dump structured")}
    peaks = {key: [] for key in times}
    dump_small = []
    for i in range(args.repeat):
        for file, suffix in ((big, ""), (structured, " structured")):
            pair = [("lint", ["xmllint", "--noout", file]), ("dump", [dump, "-j", "1", "--json", file])]
            for name, cmd in (pair if i % 2 == 0 else reversed(pair)):
                t, m, _ = run(cmd)
                times[name + suffix].append(t)
                peaks[name + suffix].append(m / 1024)
        dump_small.append(run([dump, "-j", "1", "--json", small])[0])
    lint_t, lint_m, dump_t = times["lint"], peaks["lint"], times["dump"]
    for suffix in ("", " structured"):
        ours_t, theirs_t = times["dump" + suffix], times["lint" + suffix]
        ours_m, theirs_m = peaks["dump" + suffix], peaks["lint" + suffix]
        label = f"dump --json, {args.fields} fields{suffix}"
        table.add(f"{label}: wall", ours_t, theirs_t, "s", 1.0, paired(ours_t, theirs_t))
        # The plain record is written as it is read, without its tree.
        table.add(f"{label}: peak memory", ours_m, theirs_m, "MB", 0.1 if suffix == "" else 0.5,
                  paired(ours_m, theirs_m))
    table.add(f"dump: {args.fields} vs {args.fields // 10} fields", dump_t, dump_small, "s", 11,
              against(dump_t, dump_small))

    # The huge records against the parser's own streaming speed, pair by pair.
    for file, suffix in ((big, ""), (structured, " structured")):
        ours, theirs = [], []
        for i in range(args.repeat):
            pair = [(theirs, ["xmllint", "--stream", "--noout", file]), (ours, [dump, "-j", "1", "--json", file])]
            for into, cmd in (pair if i % 2 == 0 else reversed(pair)):
                into.append(run(cmd)[0])
        table.add(f"dump --json, {args.fields} fields{suffix}, vs xmllint --stream", ours, theirs, "s", 1.5,
                  paired(ours, theirs))

    # Many small records in one call: what a record costs beyond its parse. A run is short and
    # this machine's speed moves from one to the next: three times the pairs.
    files = many_records(args.records)
    small_repeat = 3 * args.repeat
    for form, yardstick, target in (("--json", ["--noout"], 0.8), ("--check", ["--stream", "--noout"], 1.0)):
        ours, theirs = [], []
        for i in range(small_repeat):
            pair = [(theirs, ["xmllint"] + yardstick + files), (ours, [dump, "-j", "1", form] + files)]
            for into, cmd in (pair if i % 2 == 0 else reversed(pair)):
                into.append(run(cmd)[0])
        table.add(f"dump {form}, {args.records} records of 50 fields, one call, vs xmllint {' '.join(yardstick)}",
                  ours, theirs, "s", target, paired(ours, theirs))

    # The same records on a worker a core against one worker, pair by pair: at least 0.7 x N
    # as fast with N cores.
    cores = len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else os.cpu_count()
    one, many = [], []
    for i in range(small_repeat):
        pair = [(one, [dump, "-j", "1", "--json"] + files), (many, [dump, "-j", str(cores), "--json"] + files)]
        for into, cmd in (pair if i % 2 == 0 else reversed(pair)):
            into.append(run(cmd)[0])
    table.add(f"dump --json -j {cores} vs -j 1, {args.records} records of 50 fields", many, one, "s",
              round(1 / (0.7 * cores), 3), paired(many, one))
    # What the machine itself gives: the yardstick, and one worker of ours, as that many
    # processes side by side, each over its share of the files, against one process over all of
    # them. Where the yardstick misses the target too, the machine is why.
    shares = [files[k::cores] for k in range(cores)]
    lint_one, lint_split, ours_split, ours_many = [], [], [], []
    for i in range(small_repeat):
        steps = [(lint_one, lambda: run(["xmllint", "--noout"] + files)[0]),
                 (lint_split, lambda: side_by_side([["xmllint", "--noout"] + share for share in shares])),
                 (ours_split, lambda: side_by_side([[dump, "-j", "1", "--json"] + share for share in shares])),
                 (ours_many, lambda: run([dump, "-j", str(cores), "--json"] + files)[0])]
        for into, step in (steps if i % 2 == 0 else reversed(steps)):
            into.append(step())
    table.add(f"the machine: xmllint --noout as {cores} processes side by side vs one, {args.records} records",
              lint_split, lint_one, "s", round(1 / (0.7 * cores), 3), paired(lint_split, lint_one))
    table.add(f"dump --json -j {cores} vs {cores} processes of -j 1 side by side, {args.records} records",
              ours_many, ours_split, "s", 1.0, paired(ours_many, ours_split))
    compare_rows(dump, args, table)
    if args.dump_only:
        report(args, big, structured, table)
        return

    records_list(args, dump, gui, table)

    # 2. and 3. The window, headless: File, Open until idle, then using the tree.
    open_ms, open_mem, open_small, use = [], [], [], {}
    for i in range(args.repeat):
        _, m, out = run([gui, "open", big], env=offscreen, stdout=subprocess.PIPE)
        open_ms.append(timings(out)["open_ms"])
        open_mem.append(m)
        _, _, out = run([gui, "open", small], env=offscreen, stdout=subprocess.PIPE)
        open_small.append(timings(out)["open_ms"])
        _, _, out = run([gui, "use", big], env=offscreen, stdout=subprocess.PIPE)
        for k, v in timings(out).items():
            use.setdefault(k, []).append(v)
    # The same open, each beside a run of the bare parser on the same file.
    open_paired, lint_paired = [], []
    for i in range(args.repeat):
        steps = ["lint", "open"] if i % 2 == 0 else ["open", "lint"]
        for step in steps:
            if step == "lint":
                lint_paired.append(run(["xmllint", "--noout", big])[0])
            else:
                _, _, out = run([gui, "open", big], env=offscreen, stdout=subprocess.PIPE)
                open_paired.append(timings(out)["open_ms"] / 1000)
    open_s = [ms / 1000 for ms in open_ms]
    open_mb = [kb / 1024 for kb in open_mem]
    table.add(f"window: File, Open of {args.fields} fields until idle", open_s, lint_t, "s", 3.0,
              against(open_s, lint_t))
    table.add(f"window: File, Open of {args.fields} fields until idle, vs xmllint --noout beside it", open_paired,
              lint_paired, "s", 1.3, paired(open_paired, lint_paired))
    table.add("window: peak memory of that open", open_mb, lint_m, "MB", 1.0, against(open_mb, lint_m))
    table.add_absolute("window: scroll the tree a page", use["scroll_page_ms"], "ms", 50)
    table.add_absolute("window: type a character", use["type_char_ms"], "ms", 50)
    for key, label in (("expand_ms", "Expand"), ("collapse_ms", "Collapse")):
        seconds = [ms / 1000 for ms in use[key]]
        table.add(f"window: {label} button", seconds, lint_t, "s", 0.5, against(seconds, lint_t))

    # The filter line: one pass over the fields with words that make every field's texts
    # searched; the first filter of the expanded tree and Escape back to it, beside Collapse
    # and Expand, whose work on the view's rows they share.
    for key, label, target in (("filter_ms", "filter the tree, one pass", 0.3),
                               ("filter_first_ms", "first filter of the expanded tree", 0.5),
                               ("filter_escape_ms", "Escape from the filter, the whole tree again", 0.5)):
        seconds = [ms / 1000 for ms in use[key]]
        table.add(f"window: {label}", seconds, lint_t, "s", target, against(seconds, lint_t))

    # 4. Linear growth: ten times the fields at most 11 times the time (the batch command's
    # row is above).
    small_s = [ms / 1000 for ms in open_small]
    table.add(f"window open: {args.fields} vs {args.fields // 10} fields", open_s, small_s, "s", 11,
              against(open_s, small_s))

    # 5. A typical record, and start-up until the window is mapped.
    # Each run is a new process: the machine's speed for one can differ from the next.
    clicks = []
    for _ in range(args.repeat):
        _, _, out = run([gui, "parse", typical], env=offscreen, stdout=subprocess.PIPE)
        clicks.append(timings(out)["parse_click_ms_median"])
    table.add_absolute("window: Parse XML click, 50 fields", clicks, "ms", 1)
    xvfb = None
    env = dict(os.environ)
    if "DISPLAY" not in env:
        # A display of its own, on a number Xvfb picks and reports.
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24"],
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        env["DISPLAY"] = ":" + xvfb.stdout.readline().decode().strip()
    env.pop("QT_QPA_PLATFORM", None)
    try:
        ours, theirs = [], []
        def mapped(cmd, title):
            # On this shared machine a start now and then cannot reach the X server at all
            # ("could not connect to display"), the minimal window's as often as ours: such a
            # start is tried again, at most twice.
            for attempt in range(3):
                try:
                    return mapped_after(cmd, title, env)
                except NoWindow:
                    if attempt == 2:
                        raise

        for _ in range(max(args.repeat, 7)):
            ours.append(mapped([window], "TARQ 2D Label Parser"))
            theirs.append(mapped([minimal], "Minimal Qt Window"))
        table.add("start until the window is mapped (Xvfb)", ours, theirs, "s", 1.3, paired(ours, theirs))
    except NoWindow as e:
        # The other rows still count; this one says why it is missing.
        alive = "running" if xvfb is None or xvfb.poll() is None else f"gone (status {xvfb.poll()})"
        table.rows.append(("start until the window is mapped (Xvfb)", "not measured", "", "", "", "<= 1.3",
                           f"{e}; X server {alive}"))
    finally:
        if xvfb:
            xvfb.terminate()  # a killed Xvfb leaves its lock file behind
            xvfb.wait()
    report(args, big, structured, table)


def records_list(args, dump, gui, table):
    """The window's records list of a folder of many records: every state shown, beside one
    call of the batch command's --check over the same files; then a step to the next record."""
    files = many_records(args.records)
    folder = os.path.dirname(files[0])
    offscreen = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    ours, theirs, steps = [], [], []
    for i in range(args.repeat):
        pair = [(theirs, "check"), (ours, "window")]
        for into, step in (pair if i % 2 == 0 else reversed(pair)):
            if step == "check":
                into.append(run([dump, "--check"] + files)[0])
            else:
                _, _, out = run([gui, "next", folder], env=offscreen, stdout=subprocess.PIPE)
                into.append(timings(out)["records_states_ms"] / 1000)
                steps.append(timings(out)["next_record_ms_median"])
    table.add(f"window: records list of {args.records} records of 50 fields, every state shown, "
              f"vs dump --check of them in one call", ours, theirs, "s", 1.5, paired(ours, theirs))
    table.add_absolute("window: Next record (open, parse, tree, states), 50 fields, median of 300", steps, "ms", 30)


def report(args, big, structured, table):
    print(f"{os.uname().nodename}, {os.cpu_count()} cores, {time.strftime('%Y-%m-%d')}, "
          f"{args.repeat} runs each ({3 * args.repeat} of the small records' rows); records of {args.fields} fields: plain {os.path.getsize(big) / 1e6:.1f} MB, "
          f"structured {os.path.getsize(structured) / 1e6:.1f} MB; {args.records} records of 50 fields\n")
    table.print()


if __name__ == "__main__":
    if not shutil.which("xmllint"):
        sys.exit("xmllint is missing: scripts/install-deps.sh installs it")
    main()
