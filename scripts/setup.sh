#!/usr/bin/env bash
# Installs what is missing, builds, prepares the working folder build/run and then either
# starts the game ("play") or runs the whole test suite ("test"). "package" instead builds the
# Debian package pelunar_VERSION_ARCH.deb into the repository's folder. Run as root on Debian 12.
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-play}"
case "$mode" in
    play | test | package) ;;
    *)
        echo "usage: $0 [play|test|package]" >&2
        exit 2
        ;;
esac

packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-multimedia-dev qt6-svg-dev libqt6svg6 libgl-dev
    qt6-translations-l10n
    libsqlite3-dev libbenchmark-dev libssl-dev libfontconfig-dev
    wngerman wbritish
    fonts-roboto-unhinted fonts-liberation2
    xvfb xauth imagemagick poppler-utils
    openbox xdotool x11-utils
    mosquitto mosquitto-clients libmosquitto-dev openssl
)
# The package build: debhelper and the package tools, the build dependencies of debian/control
# (they are among the packages above), and desktop-file-utils and appstream, whose validators the
# test of the installation runs.
if [ "$mode" = package ]; then
    packages+=(build-essential dpkg-dev debhelper fakeroot)
fi
packages+=(desktop-file-utils appstream)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

if [ "$mode" = package ]; then
    # Builds in obj-<triplet>/ with the dictionaries made from the word lists, and writes the
    # results into the parent folder; they are moved here, so that "apt install ./pelunar_*.deb"
    # works in this folder.
    dpkg-checkbuilddeps
    dpkg-buildpackage -us -uc -b
    version="$(dpkg-parsechangelog -S Version)"
    arch="$(dpkg-architecture -qDEB_HOST_ARCH)"
    for f in "pelunar_${version}_${arch}.deb" "pelunar-dbgsym_${version}_${arch}.deb" \
             "pelunar-dbgsym_${version}_${arch}.ddeb" "pelunar_${version}_${arch}.buildinfo" \
             "pelunar_${version}_${arch}.changes" "pelunar-data_${version}_all.deb"; do
        if [ -e "../$f" ]; then
            mv -f "../$f" .
        fi
    done
    echo "built: $(pwd)/pelunar_${version}_${arch}.deb $(pwd)/pelunar-data_${version}_all.deb"
    exit 0
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build

# The working folder: databases are built only when missing, so a teacher's edits survive. The
# import leaves out the words of the school blocklist, abbreviations and names. A dictionary
# built before the current rules is cleaned of them once; LANG.mdb.cleaned holds the round of
# rules it was cleaned by, so that a word a teacher later adds on purpose is not removed again,
# and a folder cleaned by an earlier round is cleaned again. The clean keeps every word the word
# list does not hold (the teacher added it) and every word the teacher lifted on the blocklist.
run=build/run
clean_round=2
prepare_dictionary() { # LANG WORD_LIST [IMPORT_OPTION...]
    local lang="$1" list="$2"
    shift 2
    if [ ! -f "$run/$lang.mdb" ]; then
        (cd "$run" && ./pelunar-admin import "$lang" --as-owner "$@" "$list")
        echo "$clean_round" > "$run/$lang.mdb.cleaned"
    elif [ "$(cat "$run/$lang.mdb.cleaned" 2>/dev/null)" != "$clean_round" ]; then
        (cd "$run" && ./pelunar-admin clean "$lang" --as-owner --abbreviations-from "$list")
        if [ "$lang" = english ]; then
            # The capitalised ordinary words (MONDAY, GERMAN, JEWISH) an earlier import skipped.
            local kept
            kept="$(mktemp)"
            grep -v '^#' "$run/blocklist/english-capitalised.txt" | tr ' ' '\n' | grep . |
                grep -Fx -f - "$list" > "$kept" || true
            (cd "$run" && ./pelunar-admin import english --as-owner "$kept")
            rm -f "$kept"
        fi
        echo "$clean_round" > "$run/$lang.mdb.cleaned"
    fi
}
prepare_dictionary deutsch /usr/share/dict/ngerman
prepare_dictionary english /usr/share/dict/british-english --skip-capitalised
[ -f "$run/highscore.mdb" ] || (cd "$run" && ./pelunar-admin init-highscore)
# The editor password starts as the default one; an existing pelunar.ini is never replaced, so
# the teacher's password survives, and a damaged one keeps the editor locked until the teacher
# sets a new password with ./pelunar-admin password.
[ -e "$run/pelunar.ini" ] || (cd "$run" && ./pelunar-admin init-password)

case "$mode" in
    play)
        cd "$run"
        if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
            exec xvfb-run -a -s "-screen 0 1280x1024x24" ./pelunar
        fi
        exec ./pelunar
        ;;
    test)
        cd build
        QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2
        ;;
esac
