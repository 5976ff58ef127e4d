#!/usr/bin/env bash
# Installs the browser test's npm packages (puppeteer-core, as package-lock.json pins it)
# into <folder>/node_modules with `npm ci`, and only when the lock has changed since the
# last install. No browser is downloaded: the test drives Debian's Chromium.
#
# Usage: install.sh <folder>
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
readonly here
readonly folder=${1:?folder to install into}

mkdir -p "$folder"
if [[ -d $folder/node_modules ]] && cmp -s "$here/package-lock.json" "$folder/package-lock.json"; then
    exit 0
fi
cp "$here/package.json" "$here/package-lock.json" "$folder/"
cd "$folder"
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund --loglevel=error
