#!/usr/bin/env bash
# Pictures of every screen for checking the looks. Builds nothing: give it a build folder whose
# run folder is prepared (scripts/setup.sh does that for build/).
#
#   scripts/screenshots.sh [BUILD_DIR] [OUT_DIR]      (defaults: build, BUILD_DIR/screenshots)
#
# 1. Starts Xvfb at 1280x1024, runs the real game from the run folder and takes screenshots of
#    the whole screen (import -window root) while the intro plays, plus the game window cut out.
# 2. Runs pelunar-shots on the same display: it walks a copy of the working folder through every
#    screen in-process and saves one PNG per screen (the real highscore list stays untouched).
# Needs xvfb and imagemagick (both installed by scripts/setup.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build}"
out="${2:-$build/screenshots}"
run="$build/run"
shots="$build/tools/pelunar-shots"

for f in "$run/pelunar" "$shots" "$run/deutsch.mdb" "$run/hintergrund_menu.jpg"; do
    if [ ! -e "$f" ]; then
        echo "screenshots: $f is missing; build and prepare $build first (scripts/setup.sh)" >&2
        exit 1
    fi
done
for tool in Xvfb import convert; do
    command -v "$tool" >/dev/null || { echo "screenshots: $tool is not installed" >&2; exit 1; }
done
mkdir -p "$out"
out="$(cd "$out" && pwd)"

xvfb_pid=""
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

# Xvfb picks a free display number and writes it to a file.
display_file="$(mktemp)"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$display_file" ] && break
    sleep 0.1
done
display="$(head -n 1 "$display_file")"
rm -f "$display_file"
if [ -z "$display" ]; then
    echo "screenshots: Xvfb did not start" >&2
    exit 1
fi
export DISPLAY=":$display"
export QT_QPA_PLATFORM=xcb
echo "Xvfb on $DISPLAY"

# The real game, started in its working folder like a player would start it.
(cd "$run" && exec ./pelunar) >/dev/null 2>&1 &
game_pid=$!
sleep 4
import -window root "$out/00_xvfb_menu_intro.png"
# The window is centred on the 1280x1024 screen (no window manager, no frame).
convert "$out/00_xvfb_menu_intro.png" -crop 1023x766+128+129 +repage "$out/00_xvfb_menu_intro_window.png"
sleep 4
import -window root "$out/00_xvfb_menu_intro_later.png"
kill "$game_pid" 2>/dev/null || true
wait "$game_pid" 2>/dev/null || true
game_pid=""

# Every screen, in-process.
"$shots" "$run" "$out"
echo "screenshots in $out"
