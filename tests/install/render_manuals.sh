#!/bin/sh
# Renders every manual page under the folder $1 with groff and all its warnings on; fails on the
# first warning, or when a page is missing.
set -u
count=0
for page in "$1"/man1/tolm.1 "$1"/man1/tolmdb.1 "$1"/man5/tolm-source.5; do
  if [ ! -s "$page" ]; then
    echo "missing: $page"
    exit 1
  fi
  warnings=$(groff -ww -man -z -Tutf8 "$page" 2>&1)
  if [ -n "$warnings" ]; then
    echo "$page:"
    echo "$warnings"
    exit 1
  fi
  count=$((count + 1))
done
echo "$count manual pages render without warnings"
