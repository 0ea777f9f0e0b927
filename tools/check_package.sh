#!/usr/bin/env bash
# Checks the Debian package built by kelvano_build_package (tools/setup.sh): lintian finds no
# error; the desktop entry and the AppStream metadata are valid; no installed file names the
# build or source tree; and the programs unpacked from it (dpkg-deb -x) run from another
# working folder, the command reporting the shipped demo file exactly as the golden report.
#   tools/check_package.sh PACKAGE.deb
set -euo pipefail
deb="$(realpath "$1")"
root_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "check_package: $*" >&2; exit 1; }

echo "== lintian $(basename "$deb")"
lintian --fail-on error --suppress-tags-from-file /dev/null "$deb" || fail "lintian reports errors"

dpkg-deb -x "$deb" "$scratch/root"
usr="$scratch/root/usr"
for f in bin/kelvano bin/kelvano-gui lib/kelvano/libpelmoinout.so share/kelvano/demo/demo.rw5 \
         share/doc/kelvano/copyright share/man/man1/kelvano.1.gz share/man/man1/kelvano-gui.1.gz; do
  [ -e "$usr/$f" ] || fail "the package lacks /usr/$f"
done
desktop-file-validate "$usr"/share/applications/*.desktop || fail "desktop entry not valid"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$usr"/share/metainfo/*.metainfo.xml >/dev/null ||
    fail "AppStream metadata not valid"
fi
if grep -rlF "$root_dir" "$scratch/root"; then
  fail "the installed files above name the tree $root_dir"
fi

# The unpacked programs, run from an unrelated folder with a settings file of their own.
mkdir -p "$scratch/work" "$scratch/home"
cd "$scratch/work"
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" \
  XDG_DATA_HOME="$scratch/home/.local/share" SOURCE_DATE_EPOCH=1717718400
unset KELVANO_DATA_DIR
"$usr/bin/kelvano" --version
"$usr/bin/kelvano-gui" --version
"$usr/bin/kelvano" --settings "$scratch/settings.ini" report "$usr/share/kelvano/demo/demo.rw5" \
  --template-number 1 --text >"$scratch/demo.txt" || fail "the unpacked kelvano failed"
cmp "$scratch/demo.txt" "$root_dir/tests/data/report/demo_template1.txt" ||
  fail "the unpacked kelvano's demo report differs from tests/data/report/demo_template1.txt"
echo "== package checked: $(basename "$deb")"
