#!/usr/bin/env bash
# Runs Ardour's VST scanner (when it is installed) on a plug-in and checks what it reported.
# Usage: ardour_scan.sh PLUGIN WORK_DIR [DESCRIPTION REGEX]...
# Each pair names something the report must match (an extended regular expression, case ignored);
# a DESCRIPTION starting with "!" names something it must not match.
# Exit 77 (skipped) when no scanner is installed.
set -u
plugin="$1"
work="$2"
shift 2

. "$(dirname "$0")/ardour_env.sh"
scanner="$(ardour_tool ardour-vst-scanner ARDOUR_VST_SCANNER)"
if [ -z "$scanner" ] || [ ! -x "$scanner" ]; then
  echo "ardour-vst-scanner is not installed: skipped"
  exit 77
fi

# The scanner reads the plug-in from a folder of its own, as it would from ~/.vst, under a file
# name that does not give the plug-in's own name away.
ardour_private_home "$work"
copy="$work/vst/scanned.so"
cp "$plugin" "$copy"
ardour_scan "$scanner" "$copy" "$work/scan.log"
status=$?
if [ "$status" -ne 0 ]; then
  cat "$work/scan.log"
  echo "FAIL: the scanner ended with status $status"
  exit 1
fi

# What the scanner reports: its log and every cache file it wrote.
report="$work/report.txt"
cat "$work/scan.log" >"$report"
find "$work/home" "$work/vst" -type f ! -name scanned.so -exec cat {} + >>"$report" 2>/dev/null
echo "--- what the scanner reported"
cat "$report"

failed=0
while [ $# -ge 2 ]; do
  description="$1" pattern="$2"
  shift 2
  if [ "${description#!}" != "$description" ]; then
    if grep -Eiq -- "$pattern" "$report"; then
      echo "FAIL: the scanner reported ${description#!}"
      failed=1
    fi
  elif ! grep -Eiq -- "$pattern" "$report"; then
    echo "FAIL: the scanner did not report $description"
    failed=1
  fi
done
exit "$failed"
