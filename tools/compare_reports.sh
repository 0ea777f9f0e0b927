#!/usr/bin/env bash
# Compares the reports of two builds of the program, byte for byte: every raw file given (by
# default the field samples next to the repository, the demo job and the test fixtures) with
# each built-in template, in text and HTML, on standard output and saved with -o, plus a few
# option variations. Prints each difference and exits 1 when there is one.
#
#   tools/compare_reports.sh BEFORE_BINARY AFTER_BINARY [RAW_FILE...]
set -uo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 BEFORE_BINARY AFTER_BINARY [RAW_FILE...]" >&2
  exit 2
fi
before="$1" after="$2"
shift 2
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ $# -gt 0 ]; then
  files=("$@")
else
  files=()
  samples="$root/../shared/samples"
  [ -d "$samples" ] || samples="/work/shared/samples"
  while IFS= read -r f; do files+=("$f"); done < <(
    { [ -d "$samples" ] && find "$samples" -type f ! -name '*.md'
      echo "$root/data/demo/demo.rw5"
      echo "$root/tests/data/report/job.rw5"
      find "$root/tests/import/data" -type f 2>/dev/null
    } | sort)
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SOURCE_DATE_EPOCH=1717718400 XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"

# Runs one build; output, error text and exit status go to $work/<side>.*
run() {
  local side="$1" binary="$2"
  shift 2
  rm -f "$work/$side.saved"
  "$binary" report "$@" --settings "$work/$side-settings.ini" >"$work/$side.out" 2>"$work/$side.err"
  echo "$?" >"$work/$side.rc"
  # The file name of the saved copy differs between the sides only by its folder.
  sed -e "s#$work/$side.saved#SAVED#g" -i "$work/$side.err"
}

variants=(
  "--text" "--html"
  "--text --set SpinEditPrecXY=2 --set SpinEditPrecH=4 --set SpinEditPrecBL=9"
  "--html --set CheckBoxDate=1 --set CheckBoxAH=1 --set CheckBoxGMT=1 --set RadioButtonCoGeo=1"
  "--text --set RadioButtonMp=1 --set RadioButtonCoCar=1 --set CheckBoxAvCoord=1"
)
compared=0 differing=0
for file in "${files[@]}"; do
  for n in 1 2 3; do
    for v in "${variants[@]}"; do
      for save in no yes; do
        extra=()
        if [ "$save" = yes ]; then
          [ "$v" = "--text" ] || [ "$v" = "--html" ] || continue
        fi
        for side in before after; do
          binary="$before"; [ "$side" = after ] && binary="$after"
          [ "$save" = yes ] && extra=(-o "$work/$side.saved")
          # shellcheck disable=SC2086
          run "$side" "$binary" "$file" --template-number "$n" $v "${extra[@]}"
        done
        compared=$((compared + 1))
        same=1
        for part in out err rc; do
          cmp -s "$work/before.$part" "$work/after.$part" || same=0
        done
        if [ "$save" = yes ] && [ -e "$work/before.saved" -o -e "$work/after.saved" ]; then
          cmp -s "$work/before.saved" "$work/after.saved" || same=0
        fi
        if [ "$same" = 0 ]; then
          differing=$((differing + 1))
          label=""; [ "$save" = yes ] && label=" -o FILE"
          echo "DIFFERS: $file --template-number $n $v$label"
          diff <(cat "$work/before.out" "$work/before.err" "$work/before.rc") \
               <(cat "$work/after.out" "$work/after.err" "$work/after.rc") | head -20
        fi
      done
    done
  done
done
echo "compared $compared reports of ${#files[@]} files: $differing differ"
[ "$differing" = 0 ]
