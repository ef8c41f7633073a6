#!/usr/bin/env bash
# The browser build's tests: builds it (scripts/web), compares its number text with the desktop
# build's, then drives the page in headless chromium (browser_test.py).
# Usage: tests/web/run.sh NATIVE_BUILD_DIR
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
native="$1"
bash "$root/scripts/web" --out "$root/build/web"

echo "== number text: desktop against browser =="
work="$root/build/web-test"
rm -rf "$work" && mkdir -p "$work/baseline"
"$native/tests/web_numbertext" > "$work/numbertext-native.txt"
NODE_PATH=/usr/share/nodejs node "$root/build/web-cmake/src/web/numbertext.js" > "$work/numbertext-web.txt"
if ! diff -u "$work/numbertext-native.txt" "$work/numbertext-web.txt"; then
  echo "number text: the browser build writes or reads numbers differently" >&2
  exit 1
fi
echo "number text: $(wc -l < "$work/numbertext-native.txt") lines the same"

echo "== browser =="
cp "$root/tests/web/baseline.html" "$root/build/web-cmake/src/web/clear_once.js" \
  "$root/build/web-cmake/src/web/clear_once.wasm" "$work/baseline/"
python3 "$root/tests/web/browser_test.py" "$root/build/web" "$work/baseline" "$native/src/app/starvane" \
  "$work/shots"
