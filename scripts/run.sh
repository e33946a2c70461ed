#!/usr/bin/env bash
# Sets everything up, builds what the editor needs (the UI bundle, tarnvale and the plintor it runs; not
# the tests) and starts tarnvale (under a virtual display when there is none).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
bash scripts/setup.sh
bash scripts/build.sh tarnvale plintor
app="$here/build/apps/desktop/host/tarnvale"
echo "run: $app $*"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1440x900x24" "$app" "$@"
fi
exec "$app" "$@"
