#!/usr/bin/env bash
# Peak resident memory (VmHWM, as the program reports it) of the bot's play, headless and in a
# window on a virtual display (Xvfb + Mesa). Usage: bench/autoplay/memory.sh [build folder]
set -euo pipefail
build=${1:-build/release}
game="$build/app/unpark/unpark"
[ -x "$game" ] || { echo "memory.sh: no $game; build the unpark target first" >&2; exit 1; }

peak() { sed -n 's/.*peak memory \([0-9.]* MB\).*/\1/p' | tail -1; }

echo "headless, 20 levels:  $("$game" --headless --autoplay --count 20 2>/dev/null | peak)"
if command -v xvfb-run >/dev/null; then
  windowed=$(xvfb-run -a -s "-screen 0 720x1280x24" "$game" --autoplay --count 3 2>/dev/null | peak)
  echo "windowed (Xvfb), 3 levels: ${windowed:-no figure (no GL window?)}"
else
  echo "windowed: xvfb-run is not installed"
fi
