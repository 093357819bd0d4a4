#!/usr/bin/env bash
# Screenshots of the control window under Xvfb: the notification area with
# the icon, then each page of the sheet. Needs xvfb, imagemagick and trayer.
#   screenshots.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=${1:?build folder}
out=${2:?output folder}
mkdir -p "$out"
preview="$build/kovhub/ui/kovhub_sheet_preview"

# Settings folders of their own, so nothing of the user's is touched.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch"/{config,system,data,runtime}
chmod 700 "$scratch/runtime"
export XDG_CONFIG_HOME=$scratch/config XDG_CONFIG_DIRS=$scratch/system
export XDG_DATA_HOME=$scratch/data XDG_RUNTIME_DIR=$scratch/runtime
unset QT_QPA_PLATFORM

shoot() {  # name, preview arguments...
  local name=$1
  shift
  xvfb-run -a -s '-screen 0 1024x768x24' bash -c '
    trayer --edge top --align right --widthtype pixel --width 120 --height 32 --transparent false --tint 0x404040 &
    tray=$!
    sleep 1
    "$0" "$@" &
    app=$!
    sleep 2
    import -window root "'"$out/$name"'.png"
    kill $app $tray
    wait $app $tray 2>/dev/null || true
  ' "$preview" "$@"
}

shoot check-tray --check-tray || true
shoot control --tray --page 0
shoot accounts --page 1
shoot events --page 2
shoot addresses --page 3
shoot account-dialog --page 1 --dialog account
shoot address-dialog --page 3 --dialog address
shoot shutdown-question --page 0 --dialog shutdown
echo "screenshots in $out"
