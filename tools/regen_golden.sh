#!/usr/bin/env bash
# Regenerates the expected reports of tests/data/report from its input fixture and the demo job, with each
# built-in template in text and HTML. Run it deliberately after a change to the report, then
# review the difference with git diff before committing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tools/setup.sh"
kelvano_build >&2
data="$root/tests/data/report"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Fixed report date, private settings and local times in UTC, as the golden test runs it.
export SOURCE_DATE_EPOCH=1717718400 XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" TZ=UTC0
# The job fixture holds the set-up sections; the shipped demo job adds bases and points; the
# station job mixes GNSS, total-station and computed points; one job of each other format comes
# from the readers' fixtures.
imports="$root/tests/import/data"
for input in "$data/job.rw5:job" "$root/data/demo/demo.rw5:demo" "$data/station_job.rw5:station_job" \
    "$imports/landstar_en.csv:landstar_csv" "$imports/survx_pl.txt:survx_txt" \
    "$imports/xpad_job.raw:xpad_raw" "$imports/egstar_points.dat:egstar_dat" \
    "$imports/job_rtk.jxl:job_xml" "$imports/survey_gnss.xml:land_xml"; do
  file="${input%%:*}" name="${input##*:}"
  for n in 1 2 3; do
    "$KELVANO_BUILD/bin/kelvano" report "$file" --settings "$work/settings.ini" \
      --template-number "$n" --text >"$data/${name}_template$n.txt"
    "$KELVANO_BUILD/bin/kelvano" report "$file" --settings "$work/settings.ini" \
      --template-number "$n" --html >"$data/${name}_template$n.html"
  done
done
echo "Regenerated: $(ls "$data" | grep -v '\.rw5$' | tr '\n' ' ')"
