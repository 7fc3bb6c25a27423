#!/usr/bin/env bash
# Plays a plug-in in Ardour (when it is installed), headless: Ardour's Lua session tool on its dummy
# backend runs a session script that builds a session around the plug-in, rolls the transport and
# checks what came out (see ardour/session.lua).
# Usage: ardour_play.sh PLUGIN WORK_DIR SESSION_SCRIPT
# Exit 77 (skipped) when Ardour's Lua session tool or its VST scanner is not installed.
set -u
plugin="$1"
work="$2"
script="$3"
here="$(cd "$(dirname "$0")" && pwd)"

. "$here/ardour_env.sh"
lua="${ARDOUR_LUA:-$(command -v ardour7-lua || ls /usr/bin/ardour*-lua 2>/dev/null | head -n 1)}"
scanner="$(ardour_tool ardour-vst-scanner ARDOUR_VST_SCANNER)"
if [ -z "$lua" ] || [ ! -x "$lua" ] || [ -z "$scanner" ]; then
  echo "Ardour's Lua session tool or its VST scanner is not installed: skipped"
  exit 77
fi

ardour_private_home "$work"
copy="$work/vst/$(basename "$plugin")"
cp "$plugin" "$copy"
# Ardour takes a cache written within the same second as the library for stale.
touch -d "@$(( $(date +%s) - 5 ))" "$copy"
# The Lua tool does not scan plug-ins itself: the scanner writes Ardour's cache for the copy.
if ! ardour_scan "$scanner" "$copy" "$work/scan.log"; then
  cat "$work/scan.log"
  echo "FAIL: the scanner did not take the plug-in"
  exit 1
fi

# Ardour's user configuration (its folder is named after the tool, ardour7 for ardour7-lua): the
# dummy backend shown, Linux VST on and read from the copy's folder, and our Lua plug-ins.
config="$XDG_CONFIG_HOME/$(basename "$lua" -lua)"
mkdir -p "$config/scripts"
cp "$here"/ardour/bk_*.lua "$config/scripts/"
cat >"$config/config" <<CONFIG
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="hide-dummy-backend" value="0"/>
    <Option name="use-lxvst" value="1"/>
    <Option name="plugin-path-lxvst" value="$work/vst"/>
  </Config>
</Ardour>
CONFIG

timeout 120 "$lua" "$script" "$work" "$here/ardour" >"$work/ardour.log" 2>&1
status=$?
cat "$work/ardour.log"
if [ "$status" -ne 0 ]; then
  echo "FAIL: Ardour's Lua session tool ended with status $status"
  exit 1
fi
# The session script prints its verdict as its last act: without it, it stopped on an error.
if ! grep -q '^ardour run: passed$' "$work/ardour.log"; then
  grep -q '^ardour run: ' "$work/ardour.log" || echo "FAIL: the session script did not run to its end"
  exit 1
fi
