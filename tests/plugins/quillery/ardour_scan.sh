#!/usr/bin/env bash
# Runs Ardour's VST scanner (when it is installed) on the plug-in and checks what it found.
# Usage: ardour_scan.sh PLUGIN WORK_DIR. Exit 77 (skipped) when no scanner is installed.
set -u
plugin="$1"
work="$2"

scanner="${ARDOUR_VST_SCANNER:-}"
if [ -z "$scanner" ]; then
  for candidate in /usr/lib/ardour*/ardour-vst-scanner /usr/lib/*/ardour*/ardour-vst-scanner \
                   /usr/lib/ardour*/utils/ardour-vst-scanner; do
    if [ -x "$candidate" ]; then scanner="$candidate"; break; fi
  done
fi
if [ -z "$scanner" ] || [ ! -x "$scanner" ]; then
  echo "ardour-vst-scanner is not installed: skipped"
  exit 77
fi

# The scanner writes its cache under the user's folders: keep it away from the real home.
rm -rf "$work" && mkdir -p "$work/home"
export HOME="$work/home" XDG_CACHE_HOME="$work/home/.cache" XDG_CONFIG_HOME="$work/home/.config"
# The scanner reads the plug-in from a folder of its own, as it would from ~/.vst, under a file
# name that does not give the plug-in's own name away.
mkdir -p "$work/vst" && cp "$plugin" "$work/vst/scanned.so"
copy="$work/vst/scanned.so"

"$scanner" -f "$copy" >"$work/scan.log" 2>&1
status=$?
cat "$work/scan.log"
if [ "$status" -ne 0 ]; then
  echo "FAIL: the scanner ended with status $status"
  exit 1
fi

# What the scanner reports: its log and every cache file it wrote.
report="$work/report.txt"
cat "$work/scan.log" >"$report"
find "$work/home" "$work/vst" -type f ! -name scanned.so -exec cat {} + >>"$report" 2>/dev/null
failed=0
for expected in Quillery Brisklow; do
  if ! grep -q "$expected" "$report"; then
    echo "FAIL: the scanner did not report \"$expected\""
    failed=1
  fi
done
if grep -qi 'instrument="1"\|is_instrument="1"' "$report"; then
  echo "FAIL: the scanner took the notepad for an instrument"
  failed=1
fi
exit "$failed"
