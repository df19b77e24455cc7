#!/bin/sh
# Writes every golden case's expected output from the host build's popcheck. Read the
# differences (git diff) before committing them: the golden files are the checker's contract.
set -e
here=$(cd "$(dirname "$0")/golden" && pwd)
popcheck=${1:-$here/../../../build/host/popcheck}
cd "$here"
for name in $(ls *.pop *.args | sed 's/\.[a-z]*$//' | sort -u); do
    case_file=$name.pop
    [ -f "$case_file" ] || case_file=/dev/null
    if [ -f "$name.args" ]; then
        # One argument a line, spaces and all.
        saved_ifs=$IFS
        IFS='
'
        set -- $(cat "$name.args")
        IFS=$saved_ifs
    else
        set -- "$name.pop"
    fi
    status=0
    "$popcheck" "$@" < "$case_file" > "$name.expected" || status=$?
    printf '[exit %s]\n' "$status" >> "$name.expected"
done
