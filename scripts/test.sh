#!/usr/bin/env bash
# Set-up, then every test; ends with ctest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# The fuzz targets under AddressSanitizer and UBSan: every seed replayed,
# then each target fuzzed for a short while (FUZZ_SECONDS, default 20).
bash scripts/fuzz.sh --replay
bash scripts/fuzz.sh "${FUZZ_SECONDS:-20}"
# Widget tests run offscreen; the ones that need a real display start Xvfb themselves.
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
cd build
ctest --output-on-failure -j"$(nproc)" --timeout 600
