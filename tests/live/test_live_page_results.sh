#!/usr/bin/env bash
# The live page's results view in Debian's headless Chromium (browser/results-page.cjs)
# against the results fixture: a group shows once every score of it is in, the names as
# text.
#
# Usage: test_live_page_results.sh <results fixture> <folder for the npm packages>
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
readonly HERE
readonly FIXTURE=${1:?results fixture}
readonly NPM_FOLDER=${2:?folder for the npm packages}
"$HERE/browser/install.sh" "$NPM_FOLDER" || { echo "FAIL: npm ci of the browser test's packages"; exit 1; }
exec node "$HERE/browser/results-page.cjs" "$NPM_FOLDER/node_modules" "$(command -v chromium)" \
    "$FIXTURE"
