#!/usr/bin/env bash
# Set-up, then start nestview.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if [ -x build/bin/nestview ]; then
  exec build/bin/nestview "$@"
fi
# Until the window exists: the command-line tool on the sample page.
exec build/bin/nestcli tree --utf8 samples/sample.htm
