#!/bin/sh
# Instructions per byte of the program's line reading against a memchr split of the same
# 10,000-line menu file, counted by callgrind inside each reading function only.
# Usage: scripts/line_reader_callgrind.sh [build/host/line_reader_bench]
set -eu
bench=${1:-build/host/line_reader_bench}
bytes=$("$bench" reader | sed 's/ bytes.*//')
for mode in reader memchr; do
    case $mode in
        reader) function=BenchReadThroughLineReader ;;
        memchr) function=BenchSplitWithMemchr ;;
    esac
    collected=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null \
        --toggle-collect="$function" "$bench" "$mode" 2>&1 |
        sed -n 's/.*Collected : *\([0-9]*\).*/\1/p')
    awk -v m="$mode" -v c="$collected" -v b="$bytes" \
        'BEGIN { printf "%-7s %10d instructions, %6.2f per byte\n", m, c, c / b }'
done
