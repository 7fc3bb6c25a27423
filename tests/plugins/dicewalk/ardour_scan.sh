#!/usr/bin/env bash
# Runs Ardour's VST scanner (when it is installed) on Dicewalk and checks what it found: the name,
# the vendor, the unique id, MIDI in and out, and the editor flag.
# Usage: ardour_scan.sh PLUGIN WORK_DIR. Exit 77 (skipped) when no scanner is installed.
set -u
plugin="$1"
work="$2"

scanner="${ARDOUR_VST_SCANNER:-}"
if [ -z "$scanner" ]; then
  for candidate in /usr/lib/ardour*/ardour-vst-scanner /usr/lib/ardour*/utils/ardour-vst-scanner \
                   /usr/lib/*/ardour*/ardour-vst-scanner /usr/lib/*/ardour*/utils/ardour-vst-scanner; do
    if [ -x "$candidate" ]; then scanner="$candidate"; break; fi
  done
fi
if [ -z "$scanner" ] || [ ! -x "$scanner" ]; then
  echo "ardour-vst-scanner is not installed: skipped"
  exit 77
fi

# The scanner writes its cache under the user's folders: keep it away from the real home. It reads
# the plug-in from a folder of its own, under a file name that does not give the plug-in's name away.
rm -rf "$work" && mkdir -p "$work/home" "$work/vst"
export HOME="$work/home" XDG_CACHE_HOME="$work/home/.cache" XDG_CONFIG_HOME="$work/home/.config"
copy="$work/vst/scanned.so"
cp "$plugin" "$copy"

"$scanner" -f "$copy" >"$work/scan.log" 2>&1
status=$?
cat "$work/scan.log"
if [ "$status" -ne 0 ]; then
  echo "FAIL: the scanner ended with status $status"
  exit 1
fi

report="$work/report.txt"
cat "$work/scan.log" >"$report"
find "$work/home" "$work/vst" -type f ! -name scanned.so -exec cat {} + >>"$report" 2>/dev/null
echo "--- what the scanner wrote"
cat "$report"

failed=0
check() {  # description, extended regular expression
  if ! grep -Eiq -- "$2" "$report"; then
    echo "FAIL: the scanner did not report $1"
    failed=1
  fi
}
check "the name Dicewalk" 'Dicewalk'
check "the vendor Brisklow" 'Brisklow'
# "bk02" as a number, in decimal or hexadecimal, or as its four characters.
check "the unique id bk02" '1651191858|0x626b3032|626b3032|"bk02"'
# Ardour keeps MIDI as a bit set: 1 receives, 2 sends.
check "MIDI input" 'wantMidi="?[13]|n_midi_inputs?="?[1-9]|midi_?in[a-z_]*="?[1-9]'
check "MIDI output" 'wantMidi="?[23]|n_midi_outputs?="?[1-9]|midi_?out[a-z_]*="?[1-9]'
check "the editor" 'hasEditor="?1|has_editor="?1|editor="?1'
exit "$failed"
