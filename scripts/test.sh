#!/usr/bin/env bash
# Builds every configuration and runs every test: the host unit tests (under ASan and UBSan),
# a short fixed fuzzing run (clang, libFuzzer), the Linux (X11) edition and its tests, then
# the Win32 tests and the end-to-end tests under Wine.
set -uo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh || exit 1

status=0
cmake --preset host >/dev/null && cmake --build --preset host && ctest --preset host || status=1
# A fixed seed and number of inputs over the seed corpus: about 50 seconds.
cmake --preset fuzz >/dev/null && cmake --build --preset fuzz && ctest --preset fuzz || status=1
# The package target builds both programs and then the .deb, which tests/deb/ checks. Each
# end-to-end file runs its own display server and compositor: at most four at once, and no more
# than the machine has cores, or the compositors fall behind their clients.
linux_jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))
cmake --preset linux >/dev/null && cmake --build --preset linux --target package &&
    ctest --preset linux --parallel "$linux_jobs" || status=1
# End-to-end scenarios take two cores each, so the machine's size decides how many run at once.
# The package target builds everything and then the zip, which tests/e2e/test_package.py checks.
cmake --preset windows >/dev/null && cmake --build --preset windows --target package &&
    ctest --preset windows --parallel "$(nproc)" || status=1

if [ $status -ne 0 ]; then
    echo "test: FAILED (see the output above)" >&2
fi
exit $status
