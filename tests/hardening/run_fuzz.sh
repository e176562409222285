#!/usr/bin/env bash
# A libFuzzer run of the selection box pair with a fixed amount of work: so many
# sequences (libFuzzer's runs, the corpus included). It fails on any crash,
# broken invariant, sanitizer report, hang or runaway memory, and when the work
# is not done within the time cap. The cap lies far above what the work needs
# on a busy machine, so only a hang reaches it; how fast the run goes is a
# figure of `make bench`, never a verdict here. A failing input is left in
# build/fuzz/artifacts/; keep it in tests/hardening/regressions/ once the fault
# is fixed.
#
# usage: run_fuzz.sh FUZZER [SEQUENCES [MAX_SECONDS]]
set -euo pipefail
fuzzer=$1
sequences=${2:-6000}
max_seconds=${3:-1800}
here=$(cd "$(dirname "$0")" && pwd)
out=$(cd "$(dirname "$fuzzer")" && pwd)
work="$out/work-corpus" artifacts="$out/artifacts"
rm -rf "$artifacts"
mkdir -p "$work" "$artifacts"

rc=0
started=$(date +%s.%N)
"$fuzzer" -runs="$sequences" -max_total_time="$max_seconds" -timeout=10 -rss_limit_mb=1024 -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="$artifacts/" "$work" "$here/corpus" "$here/regressions" \
    >"$out/fuzz.log" 2>&1 || rc=$?
taken=$(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')
if [ "$rc" != 0 ] || [ -n "$(ls -A "$artifacts")" ]; then
    grep -E -A12 'invariant broken|ERROR:|runtime error|SUMMARY' "$out/fuzz.log" >&2 || tail -n 40 "$out/fuzz.log" >&2
    echo "FAILED: the fuzzer stopped with $rc; failing input: $(ls "$artifacts")" >&2
    exit 1
fi
operations=$(sed -n 's/^selection pair operations: //p' "$out/fuzz.log" | tail -n 1)
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/fuzz.log" | tail -n 1)
[ -n "$operations" ] && [ "$operations" -gt 0 ] && [ -n "$runs" ] ||
    { tail -n 20 "$out/fuzz.log" >&2; echo "FAILED: no operation or sequence count reported" >&2; exit 1; }
# libFuzzer ends the same way at its run count and at its time cap; only the count tells them apart.
[ "$runs" -ge "$sequences" ] ||
    { echo "FAILED: only $runs of $sequences sequences ran within the cap of $max_seconds s: a hang" >&2; exit 1; }
echo "fuzz: $runs sequences, $operations operations, ${taken} s (cap $max_seconds s), clean;" \
    "$(awk -v o="$operations" -v t="$taken" 'BEGIN { printf "%.0f", (t > 0 ? o / t : 0) }') operations/s"
