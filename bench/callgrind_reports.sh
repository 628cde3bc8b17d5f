#!/usr/bin/env bash
# Counts the instructions of the report commands under callgrind, each beside the sqlite3 tool
# running the same query over the same history: a figure that a busy machine does not disturb.
# The whole command counts, start-up included, as a user runs it, output to /dev/null.
#
#   bench/callgrind_reports.sh [SESSIONS] [BUILD_DIR]
#
# PROGRAM=path runs another build of the program (before/after a change) on the same history.
# Needs valgrind and sqlite3; build first with `make bench`.
set -euo pipefail
count=${1:-100000}
build=$(cd "${2:-build}" && pwd)
program=${PROGRAM:-$build/tarifwacht}
for tool in valgrind sqlite3; do
    command -v $tool >/dev/null || { echo "$tool is missing" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/bench_reports" --write "$work" "$count"
db=$work/Verlauf.sqlite

# The queries the report runs, as the store writes them.
sums="SELECT connection, substr(start, 1, 7) AS bucket, count(*), sum(seconds), total(cost),\
 count(cost), coalesce(sum(received), 0), coalesce(sum(sent), 0), count(received) FROM sessions\
 GROUP BY connection, bucket ORDER BY connection, bucket"
rows="SELECT connection, start, end, seconds, cost, costs_per_minute, seconds_per_unit,\
 costs_of_connection, received, sent, ended, imported FROM sessions"
order=" ORDER BY start_utc, id"

instructions() { # command...
    valgrind --tool=callgrind --callgrind-out-file="$work/out" "$@" >/dev/null 2>"$work/err" ||
        { echo "failed: $* ($(tail -2 "$work/err"))" >&2; echo 0; return; }
    awk '/^(summary|totals):/ { print $2; exit }' "$work/out"
}
compare() { # what, our arguments, sqlite3 arguments (separated by --)
    local what=$1; shift
    local ours=() theirs=()
    while [ "$1" != -- ]; do ours+=("$1"); shift; done
    shift
    theirs=("$@")
    local a b
    a=$(TARIFWACHT_DIR=$work LC_ALL=de_DE.UTF-8 instructions "$program" "${ours[@]}")
    b=$(instructions sqlite3 "${theirs[@]}")
    awk -v w="$what" -v a="$a" -v b="$b" \
        'BEGIN { printf "  %-42s %14.0f Ir | sqlite3 %14.0f Ir | %.2fx\n", w, a, b, a / b }'
}

echo "$count sessions, instructions (callgrind) of $program:"
compare "--bericht" --bericht -- -readonly "$db" "$sums"
compare "--bericht --sitzungen" --bericht --sitzungen -- -readonly "$db" "$rows$order"
compare "--bericht --sitzungen --format csv" --bericht --sitzungen --format csv -- \
    -readonly -csv "$db" "$rows$order"
compare "--bericht --sitzungen --format json" --bericht --sitzungen --format json -- \
    -readonly -json "$db" "$rows$order"
compare "--bericht --sitzungen --verbindung mobil" --bericht --sitzungen --verbindung mobil -- \
    -readonly "$db" "$rows WHERE connection IN ('Mobil')$order"
