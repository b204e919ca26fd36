#!/usr/bin/env bash
# `cmake --install` gives a game that runs from its prefix: PREFIX/bin/gatebreaker, with the assets
# it installed and nothing of the source tree, plays a scripted battle.
#   tests/install_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
out=$(printf 'load Game\nclick btnPlay\nkey escape\nkey 1\nseconds 5\nget GameData\n' |
      "$prefix/bin/gatebreaker" --headless --script - --data-dir "$prefix/data" 2>"$prefix/err")
if ! grep -q "assets in $prefix/share/gatebreaker/assets" "$prefix/err"; then
    echo "the installed game did not use its own assets:"; cat "$prefix/err"; exit 1
fi
if ! grep -q '"heroBuild":1' <<<"$out"; then
    echo "no battle was played: $out"; cat "$prefix/err"; exit 1
fi
echo "played a battle from $prefix"
