#!/bin/sh
# Runs xinput.vst in vsthost and, while its editor waits, drives it with the X server's test
# extension (xdotool) as a person would, at 100%: a drag and a wheel step on the Gate knob, then a
# click on the Latch box. Usage: xinput.sh VSTHOST PLUGIN SCRIPT OUTDIR. 77: skipped.
set -u
vsthost=$1 plugin=$2 script=$3 out=$4
[ -n "${DISPLAY:-}" ] || exit 77
command -v xdotool > /dev/null || exit 77
rm -rf "$out"
mkdir -p "$out"
"$vsthost" play "$plugin" "$script" --temp-home "$out" > "$out/xinput.log" 2>&1 &
host=$!
window=$(timeout 10 xdotool search --sync --name 'vsthost editor' | head -1)
if [ -z "$window" ]; then
  kill "$host" 2> /dev/null
  cat "$out/xinput.log"
  echo "no editor window"
  exit 1
fi
# The host's window shows before the plug-in's editor is inside it: input sent earlier would reach
# the host's window. Wait until the editor is open, then for its first paint.
for _ in $(seq 100); do
  grep -q "editor-open -> 1" "$out/xinput.log" && break
  sleep 0.1
done
sleep 0.5
# The Gate dial's centre and the Latch box, in the window at 100%.
xdotool mousemove --window "$window" 446 118 mousedown 1
sleep 0.1
xdotool mousemove --window "$window" 446 103
sleep 0.05
xdotool mousemove --window "$window" 446 88
sleep 0.1
xdotool mouseup 1
sleep 0.2
xdotool mousemove --window "$window" 446 118 click 4
sleep 0.2
xdotool mousemove --window "$window" 624 318 click 1
wait "$host"
rc=$?
cat "$out/xinput.log"
exit $rc
