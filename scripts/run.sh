#!/usr/bin/env bash
# Sets everything up, builds, and runs tolm (on its default dictionary unless arguments say
# otherwise).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build
exec build/bin/tolm "$@"
