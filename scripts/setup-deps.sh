#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs to build, test and run, and only
# those still missing. Safe to run again; does nothing when all are present.
set -euo pipefail

packages=(
    # build
    cmake ninja-build g++ qt6-base-dev qt6-serialport-dev libgtest-dev
    # a compiler cache: rebuilds of the same sources (another work tree, a clean build
    # folder) take seconds
    ccache
    # decoding the sound files
    libsndfile1-dev
    # playing them: the PulseAudio client library, spoken to directly
    libpulse-dev
    # the Qt Designer plugin (Designer's CMake package needs Qt OpenGL's, which
    # qt6-tools-dev does not bring without recommends), the Debian package and the
    # desktop entry's check
    qt6-tools-dev libqt6opengl6-dev dpkg-dev desktop-file-utils
    # run: the xcb and offscreen platforms, the PulseAudio client
    libqt6gui6 qt6-qpa-plugins libqt6widgets6 libqt6serialport6 libpulse0
    libsndfile1
    # keeping the computer awake during a round: Qt's D-Bus module (qt6-base-dev
    # brings its development files)
    libqt6dbus6
    # the contest store: Qt SQL (its headers come with qt6-base-dev) and its SQLite driver
    libqt6sql6 libqt6sql6-sqlite
    # the store's backups through SQLite's own backup interface, and the tests that hold
    # the store from another process as a viewer or a backup tool would
    libsqlite3-dev sqlite3
    fonts-dejavu-core
    # the time zone database: the daylight-saving tests run in Europe/Rome
    tzdata
    # Qt's own Italian texts for the standard buttons of message boxes
    qt6-translations-l10n
    # the program's English texts: lupdate and lrelease, which compile the .ts at build
    qt6-l10n-tools
    # sound server and tools for the tests and the voice pack
    pulseaudio pulseaudio-utils sox socat espeak-ng
    # a private message bus for the tests of keeping the computer awake
    dbus-daemon
    # the program under a virtual display in the end-to-end tests
    xvfb xauth xdotool imagemagick x11-apps python3
    # the live display page: Qt's HTTP and WebSocket servers and the QR code of its address
    qt6-httpserver-dev qt6-websockets-dev libqt6httpserver6 libqt6websockets6
    libqrencode-dev libqrencode4
    # the bench's loaded run (bench/run-round-under-load.sh): a CPU load on every core
    stress-ng
    # the tests read the QR code back as a phone's camera would (ZBar's decoder)
    libzbar-dev
    # the live page's browser test: headless Chromium driven by puppeteer-core on Node.js
    chromium nodejs
    # the results tool's test reads the text of the PDF it writes with pdftotext
    poppler-utils
    # the score cards' test decodes their QR codes
    zbar-tools
)
# npm comes with Debian's nodejs as its own package, and inside another distribution's
# nodejs build; only the first needs it installed.
if ! command -v npm >/dev/null 2>&1; then
    packages+=(npm)
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
if [[ ${#missing[@]} -eq 0 ]]; then
    exit 0
fi

as_root=()
if [[ $(id -u) -ne 0 ]]; then
    as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends "${missing[@]}"
