#!/usr/bin/env bash
# Starts the desktop program under Xvfb on the demo file and saves PNGs of the main window in
# text and in HTML style, of both tabs of the options window, of the quality-control and
# antenna-height windows beside the report of a real field file, of the print preview of that
# file's text report (with the command's PDF of it, and its first page as PNG when pdftoppm is
# installed), the options window on a 1366 x 768 screen, and the main and options windows in
# English:
#   tools/screenshot.sh [OUTDIR]      (default build/screenshots)
# KELVANO_SCREENSHOT_SCALE=2 shows the windows as at 200 % display scaling (whole numbers only).
# Needs Xvfb and ImageMagick's `import`; builds kelvano-gui and kelvano-gui-tour when missing.
# KELVANO_SCREENSHOT_FILE=RAW shows that raw file instead of the demo job (read where it lies),
# e.g. a real job for the HTML view.
# KELVANO_SCREENSHOT_SAMPLE=RAW is the file of the tool windows (default: a SurvCE job of
# /work/shared/samples when there, else the demo job); it is only read, never copied.
# Uses a settings folder of its own, so the user's settings are left alone.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
out="${1:-$build/screenshots}"
scale="${KELVANO_SCREENSHOT_SCALE:-1}"

for tool in Xvfb import; do
  command -v "$tool" >/dev/null || { echo "screenshot.sh: $tool is missing (apt-get install xvfb imagemagick)" >&2; exit 1; }
done
if [ ! -x "$build/bin/kelvano-gui" ] || [ ! -x "$build/bin/kelvano-gui-tour" ]; then
  cmake --build "$build" --target kelvano-gui kelvano-gui-tour
fi
mkdir -p "$out"

work="$(mktemp -d)"
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Starts Xvfb with a screen of $1 x $2 pixels (times the scale) on a free display.
start_display() {
  display=99
  while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
  Xvfb ":$display" -screen 0 "$(($1 * scale))x$(($2 * scale))x24" -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=":$display"
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
}
stop_display() {
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
}
start_display 1400 1000

export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME/Ardentis" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export QT_SCALE_FACTOR="$scale"
# The HTML view's browser engine cannot use its sandbox as root, nor a GPU under Xvfb.
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:---disable-gpu --disable-dev-shm-usage}"
settings="$XDG_CONFIG_HOME/Ardentis/kelvano.ini"

# Runs a program, waits for it to draw, saves the screen as $1.png and ends the program.
shot() {
  local name="$1"
  shift
  "$@" >/dev/null 2>&1 &
  app_pid=$!
  sleep "${KELVANO_SCREENSHOT_WAIT:-4}"
  import -window root "$out/$name.png"
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
  echo "saved $out/$name.png"
}

demo="${KELVANO_SCREENSHOT_FILE:-$root/data/demo/demo.rw5}"
shot main-text "$build/bin/kelvano-gui" "$demo"
sample="${KELVANO_SCREENSHOT_SAMPLE:-/work/shared/samples/rw5/survce_full_job_24163AT.rw5}"
[ -f "$sample" ] || sample="$demo"
shot quality-window "$build/bin/kelvano-gui-tour" quality "$sample"
shot antenna-window "$build/bin/kelvano-gui-tour" antenna "$sample"
printf '[TRadioButton]\r\nRadioButtonTxtMode=0\r\nRadioButtonHtmlMode=1\r\n' >>"$settings"
shot main-html "$build/bin/kelvano-gui" "$demo"
shot options-tab "$build/bin/kelvano-gui-tour" options
shot template-tab "$build/bin/kelvano-gui-tour" template
# The print preview of the text report (the HTML style chosen above turned back for it) and the
# command's PDF of the same report.
sed -i 's/^RadioButtonTxtMode=0/RadioButtonTxtMode=1/; s/^RadioButtonHtmlMode=1/RadioButtonHtmlMode=0/' "$settings"
shot print-preview "$build/bin/kelvano-gui-tour" preview "$sample"
"$build/bin/kelvano" report "$sample" --settings "$settings" --pdf -o "$out/report.pdf"
echo "saved $out/report.pdf"
if command -v pdftoppm >/dev/null; then
  pdftoppm -r 100 -f 1 -l 1 -png -singlefile "$out/report.pdf" "$out/report-page1"
  echo "saved $out/report-page1.png"
fi
# The options window on a 1366 x 768 laptop screen: its page scrolls, OK and Anuluj stay on it.
stop_display
start_display 1366 768
shot options-1366x768 "$build/bin/kelvano-gui-tour" options
# The English interface, chosen by the user's own "Languages.ini" in the settings folder.
stop_display
start_display 1400 1000
printf '[Language]\r\nName=English\r\n' >"$XDG_CONFIG_HOME/Ardentis/Languages.ini"
sed -i 's/^RadioButtonTxtMode=0/RadioButtonTxtMode=1/; s/^RadioButtonHtmlMode=1/RadioButtonHtmlMode=0/' "$settings"
shot main-english "$build/bin/kelvano-gui" "$demo"
shot options-english "$build/bin/kelvano-gui-tour" options
