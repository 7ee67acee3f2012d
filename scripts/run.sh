#!/usr/bin/env bash
# Sets everything up, builds, and runs the program with the arguments given.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build
exec build/bin/tolmdb "$@"
