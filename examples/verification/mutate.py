#!/usr/bin/env python3
"""The mutation harness of the verification: how many small slips in the engine does verify.py
catch?

Usage: mutate.py [--scratch DIR] [--only ID ...] [--match TEXT] [--list] [--jobs N]
                 [--record FILE]

The source tree (the files git knows, as they are in the working tree) is copied into a scratch
directory (default /tmp/korva-mutation) and built there (Debug, Ninja, ccache; only the batch
runner and the engine library). The unchanged copy must pass verify.py; then each mutation of
mutations.py is applied to the copy, the engine rebuilt, verify.py run (stopping at its first
failure), and the file restored. A mutation whose verification fails is killed; one that passes
survived. The working tree is never touched.

A mutation whose text is not found in its file (or found more than once) stops the harness
before anything is built: the list must follow the sources. A mutation that does not build is
an error of the list. The harness prints the kill rate and every survivor, with the reason of
those explained in mutations.py (EQUIVALENT: no observable change; PENDING: only a problem of a
path no problem runs yet can catch it), and exits 1 when a survivor is not explained.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)

from mutations import MUTATIONS, EQUIVALENT, PENDING  # noqa: E402

TARGETS = ["korva2017-run", "Korva2017_DLL"]


def tracked_files():
    out = subprocess.run(["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"], cwd=ROOT,
                         stdout=subprocess.PIPE, check=True).stdout.decode()
    return [f for f in out.split("\0") if f and os.path.isfile(os.path.join(ROOT, f))]


def sync(src):
    """Copies the working tree's files into src, writing only those that differ (so that the
    scratch build rebuilds only what changed)."""
    n = 0
    for rel in tracked_files():
        a, b = os.path.join(ROOT, rel), os.path.join(src, rel)
        with open(a, "rb") as fh:
            data = fh.read()
        try:
            with open(b, "rb") as fh:
                if fh.read() == data:
                    continue
        except OSError:
            os.makedirs(os.path.dirname(b), exist_ok=True)
        with open(b, "wb") as fh:
            fh.write(data)
        shutil.copymode(a, b)
        n += 1
    return n


def check_list(src, mutations):
    """Every mutation's text occurs exactly once in its file."""
    bad = []
    for m in mutations:
        with open(os.path.join(src, m.file), encoding="utf-8") as fh:
            n = fh.read().count(m.old)
        if n != 1:
            bad.append(f"{m.id}: its text occurs {n} times in {m.file}: {m.old!r}")
    return bad


def env():
    e = dict(os.environ)
    e["SOURCE_DATE_EPOCH"] = "1765324800"
    e["QT_QPA_PLATFORM"] = "offscreen"
    return e


def configure(src, build, log):
    if os.path.exists(os.path.join(build, "build.ninja")):
        return True
    args = ["cmake", "-S", src, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Debug",
            "-DKORVA_BUILD_TESTS=OFF", "-DKORVA_BUILD_BENCH=OFF"]
    if shutil.which("ccache"):
        args.append("-DCMAKE_CXX_COMPILER_LAUNCHER=ccache")
    return subprocess.run(args, stdout=log, stderr=log, env=env()).returncode == 0


def build(build_dir, jobs, log, timeout=3600):
    e = env()
    e["CCACHE_BASEDIR"] = os.path.dirname(build_dir)
    try:
        r = subprocess.run(["cmake", "--build", build_dir, "-j", str(jobs), "--target"] + TARGETS,
                           stdout=log, stderr=log, env=e, timeout=timeout)
    except subprocess.TimeoutExpired:
        return False
    return r.returncode == 0


def verify(src, build_dir, log, timeout):
    """verify.py of the scratch copy on the scratch build: True when every check passes."""
    args = [sys.executable, os.path.join(src, "examples", "verification", "verify.py"), "--runner",
            os.path.join(build_dir, "bin", "korva2017-run"), "--fail-fast", "--timeout", "120"]
    try:
        r = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env(), timeout=timeout)
    except subprocess.TimeoutExpired:
        log.write(b"verify.py timed out\n")
        return False, "timed out"
    log.write(r.stdout)
    text = r.stdout.decode(errors="replace")
    first = next((l.strip() for l in text.splitlines() if l.strip().startswith(("differs:", "FAIL"))), "")
    return r.returncode == 0, first


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--scratch", default=os.path.join("/tmp", "korva-mutation"))
    ap.add_argument("--only", nargs="*", help="mutation ids")
    ap.add_argument("--match", help="only the mutations whose id or file contains this text")
    ap.add_argument("--list", action="store_true")
    ap.add_argument("--jobs", type=int, default=2)
    ap.add_argument("--timeout", type=float, default=900, help="seconds for one verification")
    ap.add_argument("--record", help="write the result as JSON to this file")
    args = ap.parse_args()

    todo = [m for m in MUTATIONS if (not args.only or m.id in args.only)
            and (not args.match or args.match in m.id or args.match in m.file)]
    ids = {m.id for m in MUTATIONS}
    unknown = set(args.only or []) - ids
    if unknown:
        print("no such mutation: " + ", ".join(sorted(unknown)))
        return 2
    stale = (set(EQUIVALENT) | set(PENDING)) - ids
    if stale or len(ids) != len(MUTATIONS):
        print("mutations.py: explanations of no mutation, or ids twice: " + ", ".join(sorted(stale)))
        return 2
    if args.list:
        for m in todo:
            print(f"{m.id:22} {m.file:40} {m.what}")
        return 0

    src, build_dir = os.path.join(args.scratch, "src"), os.path.join(args.scratch, "build")
    os.makedirs(src, exist_ok=True)
    logpath = os.path.join(args.scratch, "mutation.log")
    with open(logpath, "ab") as log:
        copied = sync(src)
        bad = check_list(src, todo)
        if bad:
            print("The mutation list does not fit the sources:")
            for b in bad:
                print("  " + b)
            return 2
        print(f"{len(todo)} mutations; scratch copy {src} ({copied} files copied); log {logpath}")
        if not configure(src, build_dir, log) or not build(build_dir, args.jobs, log):
            print("the unchanged copy does not build (see the log)")
            return 2
        ok, first = verify(src, build_dir, log, args.timeout)
        if not ok:
            print(f"the unchanged copy fails the verification: {first}")
            return 2
        killed, survived, broken = [], [], []
        t0 = time.time()
        for n, m in enumerate(todo, 1):
            path = os.path.join(src, m.file)
            with open(path, encoding="utf-8") as fh:
                original = fh.read()
            log.write(f"\n==== {m.id}: {m.what}\n".encode())
            try:
                with open(path, "w", encoding="utf-8") as fh:
                    fh.write(original.replace(m.old, m.new, 1))
                if not build(build_dir, args.jobs, log):
                    broken.append(m)
                    status = "DOES NOT BUILD"
                else:
                    ok, first = verify(src, build_dir, log, args.timeout)
                    (survived if ok else killed).append((m, first))
                    status = "survived" if ok else "killed"
            finally:
                with open(path, "w", encoding="utf-8") as fh:
                    fh.write(original)
            print(f"[{n}/{len(todo)} {time.time() - t0:6.0f} s] {status:8} {m.id}: {m.what}", flush=True)
        build(build_dir, args.jobs, log)   # leave the scratch build unchanged

    counted = len(killed) + len(survived)
    print(f"\nKilled {len(killed)} of {counted} mutations ({100 * len(killed) / max(counted, 1):.1f} %).")
    unexplained = []
    for m, _ in survived:
        why = EQUIVALENT.get(m.id)
        if why:
            print(f"  survived, equivalent: {m.id}: {m.what} ({why})")
        elif m.id in PENDING:
            print(f"  survived, pending: {m.id}: {m.what} (needs a problem with {PENDING[m.id]})")
        else:
            print(f"  SURVIVED: {m.id}: {m.what} ({m.file})")
            unexplained.append(m)
    for m, _ in killed:
        if m.id in EQUIVALENT or m.id in PENDING:
            print(f"  killed, but explained as a survivor in mutations.py (remove it there): {m.id}")
    for m in broken:
        print(f"  DOES NOT BUILD: {m.id} ({m.file})")
    if args.record:
        with open(args.record, "w", encoding="utf-8") as fh:
            json.dump(dict(mutations=len(todo), killed=[m.id for m, _ in killed],
                           survived=[m.id for m, _ in survived], broken=[m.id for m in broken],
                           commit=subprocess.run(["git", "rev-parse", "--short", "HEAD"], cwd=ROOT,
                                                 stdout=subprocess.PIPE).stdout.decode().strip()),
                      fh, indent=1)
    return 1 if unexplained or broken else 0


if __name__ == "__main__":
    sys.exit(main())
