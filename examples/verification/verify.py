#!/usr/bin/env python3
"""Verification problems of KORVA: the program's results against independent calculations.

Usage: verify.py --runner PATH [--markdown OUT.md] [--keep DIR] [--only NAME ...]
       verify.py --write-projects    (rewrite the .kv8d files beside this script)

Each problem (projects.py) is written as a project file into a scratch directory and run with
`PATH -q --json`. The expected values are computed by the code in independent/ from the problem's
inputs alone: it imports nothing from the program and reads nothing from its results. Two sets are
computed: the published methods (independent/published.py, capacity.py) and KORVA's stated rules
(independent/rules.py, walk.py, sockets.py), which depart from the published methods in places on
purpose. Every value KORVA prints for a problem (every depth step, table row, load-settlement,
t-z, q-w and socket-curve point, design-chart load, estimated value) is checked against KORVA's
rule within 0.05 %; the difference to the published method is printed with its reason. The script
exits 1 when a check fails, when a problem cannot be run, or when a computation path of the
coverage table has no problem.

Python 3 standard library only.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True     # leave no caches in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
PACKAGE = os.path.join(HERE, "..", "calculation-package.kv8d")
sys.path.insert(0, HERE)

from independent.check import Context, TOL            # noqa: E402
from independent.members import track, unread          # noqa: E402
from independent.outputs import check_files, KNOWN_FAULTS  # noqa: E402
from independent import package                         # noqa: E402
from independent.package import PackageProblem          # noqa: E402
from independent.project import write_project, TYPE_NAMES, number  # noqa: E402
from problems import PROBLEMS, PATHS                   # noqa: E402
import chapter                                         # noqa: E402
from independent import sources                        # noqa: E402


def run(runner, problem, scratch, timeout=600):
    path = os.path.join(scratch, problem.name + ".kv8d")
    with open(path, "w", encoding="ascii", newline="") as fh:
        fh.write(write_project(problem.project))
    proc = subprocess.run([runner, "-q", "--json", path], cwd=scratch, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=timeout)
    out = os.path.join(scratch, problem.name + ".json")
    if not os.path.exists(out):
        raise RuntimeError(f"the runner returned {proc.returncode} and wrote no results: "
                           f"{proc.stderr.decode(errors='replace').strip()}")
    with open(out, encoding="utf-8") as fh:
        return json.load(fh)


def verify(pr, runner, scratch, timeout):
    """Runs a problem and checks every output of the run: the Context of its checks."""
    pdf = None
    if isinstance(pr, PackageProblem):
        path, pdf = package.run(runner, pr, scratch, timeout)
        with open(os.path.join(scratch, pr.name + ".json"), encoding="utf-8") as fh:
            results = json.load(fh)
    else:
        path = os.path.join(scratch, pr.name + ".kv8d")
        results = run(runner, pr, scratch, timeout)
    results, reg = track(results)
    C = Context(pr, results, path)
    C.generic()
    pr.explain(C)
    report = check_files(C, os.path.join(scratch, pr.name))
    if pdf is not None:
        package.check_pdf(C, pdf, report)
    for member, n in unread(results, reg).items():
        C.failures.append(f"JSON member {member} ({n}) not checked")
    return C


def write_projects():
    for pr in PROBLEMS:
        with open(os.path.join(HERE, pr.name + ".kv8d"), "w", encoding="ascii", newline="") as fh:
            fh.write(write_project(pr.project))


def committed_projects_current():
    """The committed project files are the problems' inputs."""
    stale = []
    for pr in PROBLEMS:
        path = os.path.join(HERE, pr.name + ".kv8d")
        try:
            with open(path, encoding="ascii", newline="") as fh:
                if fh.read() != write_project(pr.project):
                    stale.append(pr.name)
        except OSError:
            stale.append(pr.name)
    return stale


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--runner")
    ap.add_argument("--markdown")
    ap.add_argument("--keep")
    ap.add_argument("--only", nargs="*")
    ap.add_argument("--write-projects", action="store_true")
    ap.add_argument("--verbose", action="store_true")
    ap.add_argument("--fail-fast", action="store_true")
    ap.add_argument("--timeout", type=float, default=600)
    args = ap.parse_args()
    if args.write_projects:
        write_projects()
        return 0
    if not args.runner:
        ap.error("--runner is required")
    runner = os.path.abspath(args.runner)
    scratch = os.path.abspath(args.keep) if args.keep else tempfile.mkdtemp(prefix="korva-verify-")
    os.makedirs(scratch, exist_ok=True)
    failures, done = [], []
    stale = committed_projects_current()
    if stale:
        failures.append("project files differ from projects.py (run verify.py --write-projects): " + ", ".join(stale))
    failures += sources.check()      # the published constants against the rule's values
    covered = {pid for pr in PROBLEMS for pid in pr.paths}
    for pid, text in PATHS:
        if pid not in covered:
            failures.append(f"no problem covers the path '{text}'")
    unknown = covered - {pid for pid, _ in PATHS}
    if unknown:
        failures.append("unknown paths: " + ", ".join(sorted(unknown)))
    try:
        for pr in PROBLEMS + [PackageProblem(PACKAGE)]:
            if args.only and not any(o in pr.name for o in args.only):
                continue
            try:
                C = verify(pr, runner, scratch, args.timeout)
            except Exception as e:  # a problem that cannot be run or computed is a failure
                import traceback
                traceback.print_exc()
                failures.append(f"{pr.name}: {type(e).__name__}: {e}")
                print(f"FAIL {pr.name}: {e}")
                if args.fail_fast:
                    break
                continue
            done.append(C)
            n = sum(v[0] for v in C.bulk.values())
            worst = max((v[1] for v in C.bulk.values()), default=0.0)
            print(f"{'FAIL' if C.failures else 'ok  '} {pr.name}: {n} values checked against KORVA's rule, "
                  f"largest difference {worst * 100:.4f} %")
            for k in C.keys:
                if args.verbose:
                    print("      " + chapter.key_line(k))
            for fault, details in C.known_faults.items():
                print(f"      known ({fault}): {details[0]}" + (f" and {len(details) - 1} more" if len(details) > 1 else ""))
            for f in C.failures[:50]:
                print(f"      differs: {f}")
            if len(C.failures) > 50:
                print(f"      ... and {len(C.failures) - 50} more")
            failures += [f"{pr.name}: {f}" for f in C.failures]
            if failures and args.fail_fast:
                break
        if args.markdown:
            with open(args.markdown, "w", encoding="utf-8") as fh:
                fh.write(chapter.markdown(done, PATHS, PROBLEMS))
    finally:
        if not args.keep:
            shutil.rmtree(scratch, ignore_errors=True)
    if failures:
        print(f"\n{len(failures)} failures:")
        for f in failures[:200]:
            print("  " + f)
        return 1
    print(f"\nAll {sum(sum(v[0] for v in C.bulk.values()) for C in done)} checks agree with KORVA's "
          f"rules within {TOL * 100:.2f} %.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
