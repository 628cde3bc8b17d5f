#!/usr/bin/env bash
# Runs a test that mounts tmpfs folders of its own (TmpfsMount). Root runs it as it is; any
# other user runs it in a user and mount namespace of its own, where it may mount a tmpfs.
# Where the system refuses that namespace too, a run whose tmpfs cases skipped ends with 77,
# which ctest reports as skipped rather than passed; a failing run keeps its failure.
if [ "$(id -u)" -ne 0 ] && unshare -rm true 2>/dev/null; then
    exec unshare -rm "$@"
fi
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$@" 2>&1 | tee "$out"
status=${PIPESTATUS[0]}
if [ "$status" -eq 0 ] && grep -q 'cannot mount a tmpfs' "$out"; then
    exit 77
fi
exit "$status"
