#!/usr/bin/env bash
# Builds both configurations and runs every test: the host unit tests (under ASan and UBSan),
# then the Win32 tests and the end-to-end tests under Wine.
set -uo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh || exit 1

status=0
cmake --preset host >/dev/null && cmake --build --preset host && ctest --preset host || status=1
cmake --preset windows >/dev/null && cmake --build --preset windows && ctest --preset windows || status=1

if [ $status -ne 0 ]; then
    echo "test: FAILED (see the output above)" >&2
fi
exit $status
