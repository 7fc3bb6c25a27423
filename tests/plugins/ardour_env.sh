# Sourced by the Ardour tests: finds Ardour's programs and gives a run a private home.

# ardour_tool NAME [VARIABLE]: prints the path of Ardour's program NAME (its folder under /usr/lib,
# or the path in VARIABLE when that is set); prints nothing when Ardour does not ship it here.
ardour_tool() {
  local name="$1" override="${2:-}" candidate
  if [ -n "$override" ] && [ -n "${!override:-}" ]; then
    echo "${!override}"
    return
  fi
  for candidate in /usr/lib/ardour*/"$name" /usr/lib/ardour*/utils/"$name" \
                   /usr/lib/*/ardour*/"$name" /usr/lib/*/ardour*/utils/"$name"; do
    if [ -x "$candidate" ]; then echo "$candidate"; return; fi
  done
}

# ardour_private_home WORK: an empty WORK with a home of its own (home/) and a plug-in folder
# (vst/); HOME and the XDG folders point into it, so nothing of the user's Ardour is read or
# written.
ardour_private_home() {
  local work="$1"
  rm -rf "$work" && mkdir -p "$work/home" "$work/vst"
  export HOME="$work/home" XDG_CACHE_HOME="$work/home/.cache" XDG_CONFIG_HOME="$work/home/.config" \
         XDG_DATA_HOME="$work/home/.local/share"
}

# ardour_scan SCANNER PLUGIN_COPY LOG: runs Ardour's VST scanner on the copy, as Ardour does before
# it offers a plug-in; it writes Ardour's cache for the copy. Returns the scanner's status.
ardour_scan() {
  # The scanner is Ardour's own program: it finds its libraries in its own folder.
  LD_LIBRARY_PATH="$(dirname "$1")${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" "$1" -f "$2" >"$3" 2>&1
}
