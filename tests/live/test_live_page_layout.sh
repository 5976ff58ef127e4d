#!/usr/bin/env bash
# The live page's television view in Debian's headless Chromium (browser/layout-page.cjs):
# sizes, contrast, long names and the overlapping group, from the page's own files.
#
# Usage: test_live_page_layout.sh <folder for the npm packages>
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
readonly HERE
readonly NPM_FOLDER=${1:?folder for the npm packages}
"$HERE/browser/install.sh" "$NPM_FOLDER" || { echo "FAIL: npm ci of the browser test's packages"; exit 1; }
exec node "$HERE/browser/layout-page.cjs" "$NPM_FOLDER/node_modules" "$(command -v chromium)" \
    "$HERE/../../veltaro/live/page"
