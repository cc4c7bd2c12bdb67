#!/usr/bin/env bash
# Runs one test program in a throw-away home so settings and files never
# reach the user's own.
set -u
mode=$1; shift
tmp=$(mktemp -d "${TMPDIR:-/tmp}/vexo-test.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home" "$tmp/config" "$tmp/data" "$tmp/cache" "$tmp/runtime"
chmod 700 "$tmp/runtime"
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data"
export XDG_CACHE_HOME="$tmp/cache" XDG_RUNTIME_DIR="$tmp/runtime" VEXO_TEST_TMP="$tmp"
if [ "$mode" = xvfb ]; then
  xvfb-run -a -s "-screen 0 1600x1000x24" "$@"
else
  "$@"
fi
