#!/usr/bin/env bash
# Runs test programs once more as if on another machine, to show that they
# do not lean on this one's fonts, locale, time zone, display or home folder:
#   fonts      only those of fonts-dejavu-core, the one font package the
#              project needs, through a fontconfig file of its own;
#   locale     C.UTF-8 in place of whatever the machine sets;
#   time zone  the Chatham Islands (UTC+12:45, with summer time), far from
#              the usual UTC or a whole-hour zone;
#   display    DISPLAY names no server and WAYLAND_DISPLAY is unset;
#   home       an empty folder.
# Usage: other-machine.sh TEST-PROGRAM...   (exit 1 when one of them fails)
set -uo pipefail
base=${KOV_TEST_TMP:-${TMPDIR:-/tmp}}
mkdir -p "$base" && work=$(mktemp -d "$base/other-machine.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/fonts" "$work/home"
fonts=$(dpkg -L fonts-dejavu-core 2>/dev/null | grep '\.ttf$') || true
[[ -n $fonts ]] || { echo "fonts-dejavu-core is not installed"; exit 1; }
for font in $fonts; do ln -s "$font" "$work/fonts/"; done
cat >"$work/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$work/fonts</dir>
  <cachedir>$work/font-cache</cachedir>
</fontconfig>
CONF

failed=()
for program in "$@"; do
  if ! env -u WAYLAND_DISPLAY -u LANGUAGE FONTCONFIG_FILE="$work/fonts.conf" LC_ALL=C.UTF-8 LANG=C.UTF-8 \
      TZ=Pacific/Chatham DISPLAY=:65535 HOME="$work/home" "$program" >"$work/log" 2>&1; then
    failed+=("$program")
    tail -40 "$work/log"
  fi
done
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "failed on another machine's terms: ${failed[*]}"
  exit 1
fi
echo "passed: $#"
