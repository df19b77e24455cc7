#!/bin/sh
# Writes every golden case's expected output from the host build's popcheck. Read the
# differences (git diff) before committing them: the golden files are the checker's contract.
set -e
here=$(cd "$(dirname "$0")/golden" && pwd)
popcheck=${1:-$here/../../../build/host/popcheck}
cd "$here"
for case_file in *.pop; do
    name=${case_file%.pop}
    if [ -f "$name.args" ]; then
        set -- $(cat "$name.args")
    else
        set -- "$case_file"
    fi
    status=0
    "$popcheck" "$@" < "$case_file" > "$name.expected" || status=$?
    printf '[exit %s]\n' "$status" >> "$name.expected"
done
