#!/usr/bin/env bash
# Regenerates the expected reports of tests/data/report from its input fixture, with each
# built-in template in text and HTML. Run it deliberately after a change to the report, then
# review the difference with git diff before committing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tools/setup.sh"
kelvano_build >&2
data="$root/tests/data/report"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Fixed report date and private settings, as the golden test runs it.
export SOURCE_DATE_EPOCH=1717718400 XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
for n in 1 2 3; do
  "$KELVANO_BUILD/bin/kelvano" report "$data/job.rw5" --settings "$work/settings.ini" \
    --template-number "$n" --text >"$data/job_template$n.txt"
  "$KELVANO_BUILD/bin/kelvano" report "$data/job.rw5" --settings "$work/settings.ini" \
    --template-number "$n" --html >"$data/job_template$n.html"
done
echo "Regenerated: $(ls "$data" | grep -v '\.rw5$' | tr '\n' ' ')"
