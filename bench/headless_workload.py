"""The headless workloads of bench/run-benchmarks: what a test, a bot or a bug report costs to run.

Each is a `hunt` command run side by side by two executables (an older commit's and this tree's):

- *hunt, firing* and *hunt, animals alive*: every level of the campaign, 1,750 frames each, loaded
  straight into the hunt by a script, with the scope up and the rifle fired at the nearest animal
  all along, or with nothing done. Both sides play the older commit's scenes and templates, so they
  run the same content.
- *bot campaign*: `hunt bot`, the whole campaign from a fresh preference file, each side its own
  content (the bot is newer than the oldest commit it could be compared with).
- *start-up*: a one-frame `hunt run` of the main build, each side its own content: from a fresh
  preference file (which the menu's first start normalises and saves) and from one already normalised.

Instructions are counted by callgrind (stable on a loaded machine), all runs at once; wall time is
the median of alternated runs (old, new, new, old, ...), one at a time. Any exit but the expected
ones stops the measurement with the command's own words.
"""

import concurrent.futures
import re
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

LEVELS = 24
FRAMES_PER_LEVEL = 1750
AIM_EVERY = 7
# The preference file as the menu's first start leaves it: a start from it has nothing to save.
NORMALISED_PREFS = '{"MusicOn":"True","SoundOn":"True"}\n'
STARTS = ("start-up (one frame)", "start-up (one frame, a normalised preference file)")


def workload_script(firing):
    lines = []
    for level in range(1, LEVELS + 1):
        lines += [f"set static GameMaster.LevelNo {level}", "load PlayGame"]
        if not firing:
            lines.append(f"frames {FRAMES_PER_LEVEL}")
            continue
        lines += ["frames 2", "tap Fire3", "frames 2", "press Fire1"]
        for _ in range((FRAMES_PER_LEVEL - 4) // AIM_EVERY):
            lines += ["aim #Enemy", f"frames {AIM_EVERY}"]
        lines.append("release Fire1")
    return "\n".join(lines) + "\n"


def commands(old_hunt, new_hunt, old_content, work):
    """name -> (old command, new command)."""
    work = Path(work)
    scripts = {}
    for firing in (True, False):
        path = work / ("firing.hunt" if firing else "alive.hunt")
        path.write_text(workload_script(firing))
        scripts[firing] = path
    (work / "one-frame.hunt").write_text("frames 1\n")
    build = str(Path(old_content) / "main.build.json")
    cmds = {}
    for name, firing in (("hunt, firing", True), ("hunt, animals alive", False)):
        cmds[name] = tuple([h, "run", "--build", build, "--prefs", str(work / "prefs.json"), str(scripts[firing])]
                           for h in (old_hunt, new_hunt))
    for name, prefs in zip(STARTS, ("prefs.json", "normalised-prefs.json")):
        cmds[name] = tuple([h, "run", "--build", "main", "--prefs", str(work / prefs), str(work / "one-frame.hunt")]
                           for h in (old_hunt, new_hunt))
    return cmds


def bot_commands(old_hunt, new_hunt, work):
    return tuple([h, "bot", "--prefs", str(Path(work) / "bot-prefs.json")] for h in (old_hunt, new_hunt))


def fresh(work):
    """Every preference file as each run starts from it."""
    for name in ("prefs.json", "bot-prefs.json"):
        p = Path(work) / name
        for f in (p, p.with_name(p.name + ".tmp")):
            if f.exists():
                f.unlink()
    (Path(work) / "normalised-prefs.json").write_text(NORMALISED_PREFS)


class RunFailed(RuntimeError):
    pass


def check_exit(cmd, returncode, stderr, accepted=(0,)):
    # A run that stops early (a missing scene, an option the older side lacks) would be timed as a
    # fast one: any other exit stops the benchmark with what the command said.
    if returncode not in accepted:
        raise RunFailed(f"exit {returncode} from: {' '.join(map(str, cmd))}\n{stderr[-2000:]}")


def instructions(cmd, work, accepted=(0,)):
    fresh(work)
    out = Path(work) / "callgrind.out"
    r = subprocess.run(["valgrind", "--tool=callgrind", "--error-exitcode=0", f"--callgrind-out-file={out}", *cmd],
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    check_exit(cmd, r.returncode, r.stderr, accepted)
    m = re.search(r"Collected : (\d+)", r.stderr)
    if not m:
        raise RunFailed("callgrind gave no count for " + " ".join(cmd) + ":\n" + r.stderr[-2000:])
    return int(m.group(1))


def wall(cmd, work, pin, accepted=(0,)):
    fresh(work)
    full = (["taskset", "-c", pin] if pin else []) + list(cmd)
    start = time.perf_counter()
    r = subprocess.run(full, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    took = time.perf_counter() - start
    check_exit(full, r.returncode, r.stderr, accepted)
    return took


def own_prefs(cmd, folder):
    """The command with its preference file moved into `folder`, so runs at once do not share one."""
    cmd = list(cmd)
    at = cmd.index("--prefs") + 1
    cmd[at] = str(Path(folder) / Path(cmd[at]).name)
    return cmd


def count_all(jobs):
    """Callgrind's counts of every (key, command, accepted exits) at once: a count does not depend on
    what else the machine runs, so they need not wait for each other."""
    def one(job):
        key, cmd, accepted = job
        with tempfile.TemporaryDirectory(prefix="hunt-count-") as folder:
            try:
                return key, instructions(own_prefs(cmd, folder), folder, accepted)
            except RunFailed as failure:
                return key, failure
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, len(jobs))) as pool:
        return dict(pool.map(one, jobs))


def measure(pair, work, rounds, pin, counts=(None, None), accepted=(0,)):
    """(old, new) instructions (counted beforehand) and the wall-time samples of each, alternated."""
    samples = ([], [])
    for r in range(rounds):
        order = (0, 1) if r % 2 == 0 else (1, 0)
        for side in order:
            samples[side].append(wall(pair[side], work, pin, accepted))
    return counts, samples


def fmt_count(n):
    return "–" if n is None else f"{n / 1e9:.2f} G" if n >= 1e9 else f"{n / 1e6:.1f} M"


def fmt_seconds(s):
    return f"{s * 1e3:.1f} ms" if s < 1 else f"{s:.2f} s"


def report(old_hunt, new_hunt, old_content, old_name, bot_old_hunt, bot_old_name, rounds, start_rounds, pin):
    """The markdown section of RESULTS.md, and per run measured (instructions old, new, median wall
    time old, new) for the ratios at the top of the report."""
    lines = []
    say = lines.append
    with tempfile.TemporaryDirectory(prefix="hunt-workload-") as work:
        cmds = commands(old_hunt, new_hunt, old_content, work)
        # The bot exits 1 when it lost a level, and a lost level ends its campaign there: only a
        # campaign won throughout (exit 0) is the workload compared.
        runs = [("hunt, firing", old_name, cmds["hunt, firing"], rounds),
                ("hunt, animals alive", old_name, cmds["hunt, animals alive"], rounds)]
        if bot_old_hunt:
            runs.append(("bot campaign", bot_old_name, bot_commands(bot_old_hunt, new_hunt, work), rounds))
        runs += [(name, old_name, cmds[name], start_rounds) for name in STARTS]
        counts = count_all([((name, side), pair[side], (0,)) for name, _, pair, _ in runs for side in (0, 1)])
        rows, unmeasured = [], []
        for name, against, pair, n in runs:
            failed = [counts[(name, side)] for side in (0, 1) if isinstance(counts[(name, side)], RunFailed)]
            # An older bot that cannot play this campaign through is said in the report; anything else
            # that fails stops the benchmark.
            if failed and name == "bot campaign" and not isinstance(counts[(name, 1)], RunFailed):
                print(f"headless_workload: {name}: {failed[0]}", file=sys.stderr)
                unmeasured.append((name, against, str(failed[0]).split(" from:")[0]))
                continue
            if failed:
                raise failed[0]
            rows.append((name, against) + measure(pair, work, n, pin, (counts[(name, 0)], counts[(name, 1)])))
    say("## Headless runs")
    say("")
    say(f"Whole `hunt` commands, old against new. *hunt, firing* and *hunt, animals alive* play all {LEVELS} levels,")
    say(f"{FRAMES_PER_LEVEL:,} frames each, loaded straight into the hunt (the scope up and the rifle firing at the")
    say("nearest animal, or nothing done), on the old commit's scenes and templates for both sides. The bot")
    say("plays the whole campaign and the one-frame run starts the main build; both on each side's own content.")
    say("*instructions* are callgrind's count for the whole command; *wall* is the median of the alternated")
    say(f"runs ({rounds} per side, {start_rounds} for the start-ups), pinned to CPU {pin or '(none)'}.")
    say("")
    say("| run | old | instructions, old | new | old / new | wall, old | wall, new | old / new |")
    say("|---|---|---:|---:|---:|---:|---:|---:|")
    for name, against, (ci_old, ci_new), (w_old, w_new) in rows:
        mo, mn = statistics.median(w_old), statistics.median(w_new)
        ratio_i = f"{ci_old / ci_new:.2f}x" if ci_old and ci_new else "–"
        say(f"| {name} | {against} | {fmt_count(ci_old)} | {fmt_count(ci_new)} | {ratio_i} | {fmt_seconds(mo)} | "
            f"{fmt_seconds(mn)} | {mo / mn:.2f}x |")
    say("")
    for name, against, why in unmeasured:
        say(f"Not measured: *{name}* against {against}, whose run did not end with exit 0 ({why}).")
        say("")
    measured = {name: (ci_old, ci_new, statistics.median(w_old), statistics.median(w_new))
                for name, _, (ci_old, ci_new), (w_old, w_new) in rows}
    return "\n".join(lines), measured
