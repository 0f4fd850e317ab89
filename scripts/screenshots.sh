#!/usr/bin/env bash
# Pictures of every screen for checking the looks, on a virtual monitor of a chosen size. Builds
# nothing: give it a build folder whose run folder is prepared (scripts/setup.sh does that for
# build/).
#
#   scripts/screenshots.sh [BUILD_DIR] [OUT_DIR] [WIDTHxHEIGHT] [--fullscreen] [--panel PIXELS]
#       defaults: build, BUILD_DIR/screenshots, 1280x1024, windowed, no panel
#
# 1. Starts Xvfb at WIDTHxHEIGHT with openbox as window manager (when installed), so windows get
#    a real frame; --panel keeps a strip of that many pixels at the top free, as a desktop panel
#    does. The game runs from a copy of the run folder (its preferences and highscore
#    list stay untouched): the whole monitor while the intro plays, the game window alone, and
#    the monitor after F11 switched to full screen (with xdotool).
# 2. Runs pelunar-shots on the same display: it walks a copy of the working folder through every
#    screen in-process and saves one PNG per screen, sized as the game sizes its windows on this
#    monitor (its work area and window frame as the window manager reports them), or full screen
#    with --fullscreen.
# Needs xvfb and imagemagick; openbox, xdotool and xprop are used when installed (all installed by
# scripts/setup.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build}"
out="${2:-$build/screenshots}"
size="${3:-1280x1024}"
fullscreen=""
panel=0
shift $(( $# < 3 ? $# : 3 ))
while [ $# -gt 0 ]; do
    case "$1" in
        --fullscreen) fullscreen="--fullscreen" ;;
        --panel)
            panel="${2:-}"
            shift
            [[ "$panel" =~ ^[0-9]+$ ]] || { echo "screenshots: --panel needs a number" >&2; exit 2; }
            ;;
        *) echo "screenshots: unknown option $1" >&2; exit 2 ;;
    esac
    shift
done
run="$build/run"
shots="$build/tools/pelunar-shots"

if ! [[ "$size" =~ ^[0-9]+x[0-9]+$ ]]; then
    echo "screenshots: size must be WIDTHxHEIGHT, not $size" >&2
    exit 2
fi
for f in "$run/pelunar" "$shots" "$run/deutsch.mdb" "$run/hintergrund_menu.jpg"; do
    if [ ! -e "$f" ]; then
        echo "screenshots: $f is missing; build and prepare $build first (scripts/setup.sh)" >&2
        exit 1
    fi
done
for tool in Xvfb import; do
    command -v "$tool" >/dev/null || { echo "screenshots: $tool is not installed" >&2; exit 1; }
done
have() { command -v "$1" >/dev/null; }
mkdir -p "$out"
out="$(cd "$out" && pwd)"
shots="$(cd "$(dirname "$shots")" && pwd)/$(basename "$shots")"

xvfb_pid=""
wm_pid=""
game_pid=""
copy="$(mktemp -d)"
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$copy"
}
trap cleanup EXIT

# Xvfb picks a free display number and writes it to a file.
display_file="$(mktemp)"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$display_file" 2>/dev/null &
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
echo "Xvfb $size on $DISPLAY"
if have openbox; then
    config="$copy/openbox.xml"
    sed "0,/<top>0<\/top>/s//<top>$panel<\/top>/" /etc/xdg/openbox/rc.xml >"$config"
    openbox --config-file "$config" >/dev/null 2>&1 &
    wm_pid=$!
    sleep 1
    echo "window manager: openbox, panel of $panel pixels"
else
    echo "window manager: none (windows without a frame)"
fi

# The real game in a copy of its working folder, started there like a player would start it.
mkdir "$copy/run"
cp -r "$run/." "$copy/run/"
rm -f "$copy/run/preferences.ini"
(cd "$copy/run" && exec ./pelunar) >/dev/null 2>&1 &
game_pid=$!
sleep 4
import -window root "$out/00_xvfb_menu_intro.png"
window=""
frame="0,0,0,0"
if have xdotool; then
    window="$(xdotool search --name 'Pelunar - Spielanleitung' | tail -n 1 || true)"
fi
if [ -n "$window" ]; then
    import -window "$window" "$out/00_xvfb_menu_intro_window.png"
    # The frame the window manager put around the game: left, right, top, bottom.
    if have xprop; then
        extents="$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')"
        if [[ "$extents" =~ ^([0-9]+),([0-9]+),([0-9]+),([0-9]+)$ ]]; then
            frame="${BASH_REMATCH[1]},${BASH_REMATCH[3]},${BASH_REMATCH[2]},${BASH_REMATCH[4]}"
        fi
    fi
    xdotool key F11
    sleep 2
    import -window root "$out/00_xvfb_menu_intro_fullscreen.png"
fi
kill "$game_pid" 2>/dev/null || true
wait "$game_pid" 2>/dev/null || true
game_pid=""

# Every screen, in-process, sized for the monitor: its work area (without panels) and the frame.
area="$size"
if have xprop; then
    workarea="$(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.*= //p' | cut -d, -f3,4 | tr -d ' ')"
    [[ "$workarea" =~ ^([0-9]+),([0-9]+)$ ]] && area="${BASH_REMATCH[1]}x${BASH_REMATCH[2]}"
fi
echo "screens for a work area of $area, frame $frame ${fullscreen:-(windowed)}"
if [ -n "$fullscreen" ]; then
    "$shots" "$run" "$out" --area "$size" --fullscreen
else
    "$shots" "$run" "$out" --area "$area" --frame "$frame"
fi
echo "screenshots in $out"
