#!/usr/bin/env bash
# Prepares the patched Box2D source the build uses (CMakeLists.txt, GB_BOX2D_SOURCE): Debian 12's
# source package of Box2D 2.4.1 with Debian's own patches and ours (third_party/box2d/) applied,
# in build-deps/box2d/source (ignored by git). The package comes from deb.debian.org through apt with
# a private list folder (apt checks the archive's signature and the files' hashes; the system's apt
# set-up is not touched), and the tarballs are checked once more against the .dsc's sha256 here.
# Once prepared, nothing is fetched again: the downloaded files are kept, and a change to our patches
# only re-applies them. Any user may run it; it needs the network only for the first download.
# When the source cannot be had it says so in one line and exits 0: the build then uses the system
# libbox2d, whose results are the same (only the crowded step is slower).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
cache=$root/build-deps/box2d
dl=$cache/download
src=$cache/source
upstream=2.4.1

fallback() {
  echo "box2d: $1; the build uses the system libbox2d (same results, slower crowded step)" >&2
  exit 0
}

# What the prepared tree was made from: our patches and the Debian version; a change re-prepares it.
want=$(cat third_party/box2d/*.patch | sha256sum | cut -d' ' -f1)
if [ -f "$src/.gb-prepared" ] && [ "$(cat "$src/.gb-prepared")" = "$want" ]; then
  exit 0
fi

dsc_of() { ls "$dl"/box2d_"$upstream"-*.dsc 2>/dev/null | sort -V | tail -n 1; }

if [ -z "$(dsc_of)" ]; then
  command -v apt-get >/dev/null || fallback "apt-get not found, cannot fetch the Debian source package"
  mkdir -p "$dl" "$cache/apt/lists/partial" "$cache/apt/cache/archives/partial"
  cat > "$cache/apt/debsrc.sources" <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  apt_opts=(-o Dir::Etc::sourcelist="$cache/apt/debsrc.sources" -o Dir::Etc::sourceparts=-
    -o Dir::State::Lists="$cache/apt/lists" -o Dir::Cache="$cache/apt/cache"
    -o Acquire::Retries=0 -o Acquire::http::Timeout=20 -o APT::Sandbox::User="$(id -un)" -qq)
  if ! apt-get "${apt_opts[@]}" --error-on=any update >"$cache/apt/update.log" 2>&1; then
    fallback "could not read the Debian source index (no network? see $cache/apt/update.log)"
  fi
  if ! (cd "$dl" && apt-get "${apt_opts[@]}" source --download-only box2d >"$cache/apt/source.log" 2>&1); then
    fallback "could not download the Debian source package (see $cache/apt/source.log)"
  fi
  [ -n "$(dsc_of)" ] || fallback "the Debian source package is not Box2D $upstream"
fi

dsc=$(dsc_of)
# The .dsc's sha256 lines: " <sha256> <size> <file>" under Checksums-Sha256.
sums=$(awk '/^Checksums-Sha256:/{on=1; next} /^[^ ]/{on=0} on{print $1 "  " $3}' "$dsc")
orig=box2d_${upstream}.orig.tar.gz
debian=$(basename "$dsc" .dsc).debian.tar.xz
for f in "$orig" "$debian"; do
  grep -q "  $f\$" <<<"$sums" || fallback "$dsc lists no sha256 for $f"
done
if ! (cd "$dl" && sha256sum --quiet -c - <<<"$sums" >/dev/null 2>&1); then
  rm -f "$dl"/box2d_*
  fallback "the downloaded files do not match the sha256 in $(basename "$dsc") (removed; run again)"
fi

rm -rf "$src" "$cache/unpack"
mkdir -p "$cache/unpack"
tar -xzf "$dl/$orig" -C "$cache/unpack"
tar -xJf "$dl/$debian" -C "$cache/unpack/box2d-$upstream"
cd "$cache/unpack/box2d-$upstream"
# Debian's own patches (source format 3.0 (quilt): -p1, in the order of debian/patches/series).
if [ -f debian/patches/series ]; then
  while read -r p _; do
    case "$p" in ''|'#'*) continue ;; esac
    patch -s -p1 <"debian/patches/$p" || fallback "Debian's patch $p does not apply"
  done <debian/patches/series
fi
for p in "$root"/third_party/box2d/*.patch; do
  patch -s -p1 <"$p" || fallback "our patch $(basename "$p") does not apply to $(basename "$dsc")"
done
cd "$root"
mv "$cache/unpack/box2d-$upstream" "$src"
rm -rf "$cache/unpack"
echo "$want" >"$src/.gb-prepared"
echo "box2d: prepared $(basename "$dsc" .dsc) with our patches in $src" >&2
