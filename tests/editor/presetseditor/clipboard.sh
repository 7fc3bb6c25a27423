#!/bin/sh
# Copy Preset in one vsthost process and Paste Preset in a second one: the pasting module's chunk
# (every parameter, the CC assignments, the preset name) equals the copying module's, which is not
# a fresh module's. Arguments: vsthost, the plug-in, this folder, a work folder. 77: skipped.
VSTHOST=$1 PLUGIN=$2 DIR=$3 OUT=$4
rm -rf "$OUT"
mkdir -p "$OUT"
export PRESET_OUT="$OUT"
"$VSTHOST" play "$PLUGIN" "$DIR/default.vst" --temp-home "$OUT" > "$OUT/default.log" 2>&1 || exit 1
"$VSTHOST" play "$PLUGIN" "$DIR/copy.vst" --temp-home "$OUT" > "$OUT/copy.log" 2>&1 &
copier=$!
i=0
while [ ! -s "$OUT/copied.chunk" ]; do
  if ! kill -0 "$copier" 2>/dev/null; then
    wait "$copier"
    rc=$?
    cat "$OUT/copy.log"
    [ "$rc" -eq 77 ] && exit 77
    echo "the copying host ended before it copied ($rc)"
    exit 1
  fi
  i=$((i + 1))
  if [ "$i" -gt 400 ]; then
    kill "$copier"
    echo "the copying host never copied"
    exit 1
  fi
  sleep 0.05
done
sleep 0.2
"$VSTHOST" play "$PLUGIN" "$DIR/paste.vst" --temp-home "$OUT" > "$OUT/paste.log" 2>&1
rc=$?
kill "$copier" 2>/dev/null
wait "$copier" 2>/dev/null
if [ "$rc" -ne 0 ]; then
  cat "$OUT/paste.log"
  exit "$rc"
fi
if cmp -s "$OUT/default.chunk" "$OUT/copied.chunk"; then
  echo "the copied state is a fresh module's"
  exit 1
fi
cmp "$OUT/copied.chunk" "$OUT/pasted.chunk" || exit 1
