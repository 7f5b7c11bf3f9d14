#!/bin/sh
# Installs a build into a fresh prefix and plays the installed copy from / : it must find its own
# assets beside it, and say in one line that it has none once they are gone.
# Usage: test-install.sh CMAKE BUILD_DIR
set -eu
cmake=$1
build=$2
prefix=$(mktemp -d "${TMPDIR:-/tmp}/orbitcafe-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
unset ORBITCAFE_ASSETS
fail() {
    echo "test-install: $*" >&2
    exit 1
}

"$cmake" --install "$build" --prefix "$prefix" >/dev/null
for f in bin/orbitcafe share/orbitcafe/assets/Scenes.json share/applications/orbitcafe.desktop \
    share/icons/hicolor/256x256/apps/orbitcafe.png; do
    [ -e "$prefix/$f" ] || fail "the install has no $f"
done

cd /
game="$prefix/bin/orbitcafe"
out=$("$game" --validate --data-dir "$prefix/data") || fail "--validate failed: $out"
case $out in
*"under $prefix/share/orbitcafe/assets:"*) ;;
*) fail "--validate checked another folder: $out" ;;
esac
"$game" --headless --seconds 1 --data-dir "$prefix/data" --report "$prefix/report.json" >/dev/null 2>&1 ||
    fail "a headless run of the installed game failed"
grep -q '"frames": 60' "$prefix/report.json" || fail "the headless run did not play its second"

mv "$prefix/share/orbitcafe/assets" "$prefix/share/orbitcafe/moved"
if err=$("$game" --headless --seconds 1 --data-dir "$prefix/data" 2>&1); then
    fail "a game without its assets started"
fi
[ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "expected one line without assets, got: $err"
case $err in
*"no assets folder"*) ;;
*) fail "the missing assets are not named: $err" ;;
esac
echo "installed, validated and played from / under $prefix"
