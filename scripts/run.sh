#!/usr/bin/env bash
# Builds quickpick.exe and shows it at work under Wine with notepad in front: on the X display
# in $DISPLAY when there is one, otherwise on a virtual display, saving screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset windows >/dev/null
cmake --build --preset windows --target quickpick qp_probe
exec python3 scripts/demo.py "$@"
