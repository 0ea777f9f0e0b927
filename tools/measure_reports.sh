#!/usr/bin/env bash
# Whole-process cost of `kelvano report` on generated jobs against the single-pass baseline
# (bench/single_pass_baseline.h): the CPU time (user + system) and peak resident memory of
# each run, measured with /usr/bin/time, the median of RUNS runs, and the ratios the report
# is held to. The jobs are those of the benchmarks (bench/large_jobs.h: RW5, Landstar CSV,
# JobXML, LandXML, X-Pad RAW and Egstar DAT of POINTS points), written by
# `kelvano_bench_report --write-jobs`. Each report is
# saved with -o from a fresh settings file (built-in template 1). Use a Release build:
#
#   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVANO_BUILD_BENCH=ON
#   cmake --build build-release -j4
#   tools/measure_reports.sh [BUILD_DIR [POINTS [RUNS [LARGE_POINTS]]]]
#
# (default build-release 100000 5 0). With LARGE_POINTS a JobXML job of that many points is
# reported too, once, and its peak memory held to the same target against its file
# (1450000 points make a file of about a gigabyte; it needs a few gigabytes of free disk).
#
# Peak memory is the whole process's (code and shared libraries included), so it sits above
# the heap peak kelvano_bench_baseline counts.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-release}"
points="${2:-100000}"
runs="${3:-5}"
large_points="${4:-0}"
bin="$build/bin"
for program in kelvano kelvano_single_pass_baseline kelvano_bench_report; do
  if [ ! -x "$bin/$program" ]; then
    echo "$0: $bin/$program is missing (build $build with -DKELVANO_BUILD_BENCH=ON)" >&2
    exit 2
  fi
done
if [ ! -x /usr/bin/time ]; then
  echo "$0: /usr/bin/time (GNU time) is missing" >&2
  exit 2
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$bin/kelvano_bench_report" --write-jobs "$work" "$points" >/dev/null

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# measure NAME COMMAND...: the median CPU seconds and peak RSS (MB) of RUNS runs, kept in
# cpu[NAME] and rss[NAME].
declare -A cpu rss
measure() {
  local name="$1"
  shift
  : >"$work/cpu" && : >"$work/rss"
  for ((i = 0; i < runs; ++i)); do
    if ! /usr/bin/time -f '%U %S %M' -o "$work/time" "$@" >/dev/null 2>"$work/stderr"; then
      echo "$0: $name failed:" >&2
      cat "$work/stderr" >&2
      exit 1
    fi
    read -r user system kilobytes <"$work/time"
    awk -v u="$user" -v s="$system" 'BEGIN { print u + s }' >>"$work/cpu"
    awk -v k="$kilobytes" 'BEGIN { print k / 1024 }' >>"$work/rss"
  done
  cpu[$name]="$(median <"$work/cpu")"
  rss[$name]="$(median <"$work/rss")"
}

job="$work/job_$points"
report=("$bin/kelvano" report --settings "$work/settings.ini")
measure baseline_rw5 "$bin/kelvano_single_pass_baseline" "$job.rw5" -o "$work/baseline.txt"
measure report_rw5_text "${report[@]}" "$job.rw5" --text -o "$work/rw5.txt"
measure report_rw5_html "${report[@]}" "$job.rw5" --html -o "$work/rw5.html"
measure report_csv_text "${report[@]}" "$job.csv" --text -o "$work/csv.txt"
measure report_jobxml_text "${report[@]}" "$job.jxl" --text -o "$work/jxl.txt"
measure report_landxml_text "${report[@]}" "$job.xml" --text -o "$work/xml.txt"
measure report_xpad_text "${report[@]}" "$job.raw" --text -o "$work/raw.txt"
measure report_egstar_text "${report[@]}" "$job.dat" --text -o "$work/dat.txt"

file_mb() { awk -v b="$(stat -c %s "$1")" 'BEGIN { print b / 1048576 }'; }
declare -A file=([baseline_rw5]="$job.rw5" [report_rw5_text]="$job.rw5"
  [report_rw5_html]="$job.rw5" [report_csv_text]="$job.csv" [report_jobxml_text]="$job.jxl"
  [report_landxml_text]="$job.xml" [report_xpad_text]="$job.raw" [report_egstar_text]="$job.dat")
cases=(baseline_rw5 report_rw5_text report_rw5_html report_csv_text report_jobxml_text
  report_landxml_text report_xpad_text report_egstar_text)

echo "Whole process, $points points, median of $runs runs (load average: $(cut -d' ' -f1-3 /proc/loadavg))"
printf '%-20s %9s %9s %12s %10s\n' case file_MiB CPU_s peak_RSS_MiB RSS/file
for name in "${cases[@]}"; do
  mb="$(file_mb "${file[$name]}")"
  printf '%-20s %9.1f %9.3f %12.1f %10.2f\n' "$name" "$mb" "${cpu[$name]}" "${rss[$name]}" \
    "$(awk -v r="${rss[$name]}" -v f="$mb" 'BEGIN { print r / f }')"
done

# ratio TEXT VALUE_A VALUE_B TARGET
ratio() {
  awk -v t="$1" -v a="$2" -v b="$3" -v target="$4" 'BEGIN {
    if (b <= 0) { printf "%-54s     n/a  (too short to time: use more points)\n", t; exit }
    r = a / b
    printf "%-54s %7.3f  target <= %-5.2f %s\n", t, r, target, (r <= target) ? "met" : "NOT MET" }'
}
if [ "$large_points" -gt 0 ]; then
  # Written, reported and removed before the ratios, so its gigabyte is on disk only meanwhile.
  "$bin/kelvano_bench_report" --write-job .jxl "$work" "$large_points" >/dev/null
  large="$work/job_$large_points.jxl"
  saved_runs="$runs"
  runs=1
  measure report_large_jobxml "${report[@]}" "$large" --text -o "$work/large.txt"
  runs="$saved_runs"
  large_mb="$(file_mb "$large")"
  rm -f "$large" "$work/large.txt"
  printf '%-20s %9.1f %9.3f %12.1f %10.2f\n' "large_jobxml" "$large_mb" \
    "${cpu[report_large_jobxml]}" "${rss[report_large_jobxml]}" \
    "$(awk -v r="${rss[report_large_jobxml]}" -v f="$large_mb" 'BEGIN { print r / f }')"
fi

echo
ratio "RW5 text report CPU / baseline CPU" "${cpu[report_rw5_text]}" "${cpu[baseline_rw5]}" 1.3
ratio "RW5 HTML report CPU / RW5 text report CPU" "${cpu[report_rw5_html]}" "${cpu[report_rw5_text]}" 1.15
declare -A title=([report_csv_text]="Landstar CSV" [report_jobxml_text]="JobXML"
  [report_landxml_text]="LandXML" [report_xpad_text]="X-Pad RAW" [report_egstar_text]="Egstar DAT")
others=(report_csv_text report_jobxml_text report_landxml_text report_xpad_text report_egstar_text)
for name in "${others[@]}"; do
  ratio "${title[$name]} report CPU / RW5 report CPU" "${cpu[$name]}" "${cpu[report_rw5_text]}" 1.5
done
ratio "RW5 text report peak RSS / file" "${rss[report_rw5_text]}" "$(file_mb "$job.rw5")" 1.5
ratio "RW5 HTML report peak RSS / file" "${rss[report_rw5_html]}" "$(file_mb "$job.rw5")" 1.5
ratio "JobXML report peak RSS / file" "${rss[report_jobxml_text]}" "$(file_mb "$job.jxl")" 1.5
ratio "LandXML report peak RSS / file" "${rss[report_landxml_text]}" "$(file_mb "$job.xml")" 1.5
for name in "${others[@]}"; do
  ratio "${title[$name]} report peak RSS / RW5 report's" "${rss[$name]}" "${rss[report_rw5_text]}" 1.5
done
if [ "$large_points" -gt 0 ]; then
  ratio "JobXML of $large_points points peak RSS / file" "${rss[report_large_jobxml]}" "$large_mb" 1.5
fi
