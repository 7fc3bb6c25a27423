#!/bin/sh
# Pictures of Dicewalk's whole editor through vsthost, under each of the five skins at 96, 120 and
# 144 pixels per inch (editor_<skin>_<ppi>.png in OUTDIR, kept for a look), each checked at a few
# pixels: the faces of a drop-down menu, of the Rest input and of the Latch box take the skin's
# colour. The skin and the scaling come from the settings file of a fresh home for each picture.
# Usage: skins.sh VSTHOST PLUGIN OUTDIR. Exit 77 (skipped) without an X display.
set -u
vsthost=$1
plugin=$2
out=$3
[ -n "${DISPLAY:-}" ] || exit 77
mkdir -p "$out"
status=0
for skin in 0 1 2 3 4; do
  case $skin in
    0) name=Vudaro face=353535 ;;
    1) name=Amakrits face=272727 ;;
    2) name=Light face=FDFDFD ;;
    3) name=Luna face=D2E0FF ;;
    4) name=Silver face=EDEDED ;;
  esac
  for ppi in 96 120 144; do
    home=$out/home_${name}_$ppi
    rm -rf "$home"
    mkdir -p "$home/Documents/Brisklow/Dicewalk"
    printf '[Config]\nLowestOctave=-2\nScaling_vsthost=%s\nSkin=%s\n' "$ppi" "$skin" \
      > "$home/Documents/Brisklow/Dicewalk/Settings.ini"
    # A point of the window at design position X, Y, at this density.
    at() { echo "$(( ($1 * ppi + 48) / 96 )) $(( ($2 * ppi + 48) / 96 ))"; }
    w=$(( (731 * ppi + 48) / 96 ))
    h=$(( (337 * ppi + 48) / 96 ))
    cat > "$out/skin_${name}_$ppi.vst" <<SCRIPT
expect-idle-under 1000
editor-open
editor-wait 300
expect-editor-size $w $h
expect-editor-pixel $(at 20 78) $face
expect-editor-pixel $(at 463 306) $face
expect-editor-pixel $(at 623 318) $face
editor-snapshot $out/editor_${name}_$ppi.png
SCRIPT
    HOME=$home XDG_CONFIG_HOME=$home/.config "$vsthost" play "$plugin" "$out/skin_${name}_$ppi.vst" \
      > "$out/skin_${name}_$ppi.log" 2>&1
    rc=$?
    if [ $rc -eq 77 ]; then exit 77; fi
    if [ $rc -ne 0 ]; then
      echo "$name at $ppi: vsthost answered $rc"
      cat "$out/skin_${name}_$ppi.log"
      status=1
    fi
  done
done
exit $status
