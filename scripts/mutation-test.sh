#!/usr/bin/env bash
# The mutation harness of the verification: applies each mutation of
# examples/verification/mutations.py to a scratch copy of the sources, rebuilds the runner and
# the engine there, runs examples/verification/verify.py, and prints the kill rate and the
# survivors. The working tree is not touched. It takes long (a build per mutation); run a
# subset while working on the checks:
#   scripts/mutation-test.sh                     every mutation
#   scripts/mutation-test.sh --match weak        the mutations whose id or file has "weak"
#   scripts/mutation-test.sh --only igm-phi zone-start
#   scripts/mutation-test.sh --list
# Options: --scratch DIR (default /tmp/korva-mutation), --jobs N (default 2), --record FILE.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
exec python3 "$here/examples/verification/mutate.py" "$@"
