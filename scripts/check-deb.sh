#!/usr/bin/env bash
# Makes the Debian package from a clean clone of the checked-out commit and checks it on a
# fresh Debian root that has no development package:
#
#   scripts/check-deb.sh [RELEASE]        (default: bookworm, Debian 12)
#
# 1. In the build root $TARQ_ROOTS/RELEASE (the one check-release.sh uses; made with
#    debootstrap when missing): scripts/install-deps.sh, a build without tests, and
#    `cpack -G DEB`, which must give exactly one .deb; lintian must report no error on it.
# 2. A copy of the untouched root $TARQ_ROOTS/RELEASE-pristine (made with debootstrap when
#    missing, never installed into): `apt-get install ./THE.deb` there, then
#    scripts/check-installed.sh. The copy is removed afterwards.
# The package is left in $TARQ_ROOTS/RELEASE-deb/. Needs root and debootstrap.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/.." && pwd)
. "$here/lib-debian-root.sh"

release=${1:-bookworm}
[ "$(id -u)" -eq 0 ] || die "must run as root (debootstrap, chroot)"
build_root=$TARQ_ROOTS/$release
pristine=$TARQ_ROOTS/$release-pristine
target=$TARQ_ROOTS/$release-install
out=$TARQ_ROOTS/$release-deb
trap 'unmount_all; rm -rf "$target"' EXIT
started=$(date +%s)

# 1. The package.
make_root "$release" "$build_root"
clean_clone "$repo" "$build_root/root/tarq-deb"
mount_root "$build_root"
echo "== $release: building the package"
in_root "$build_root" "cd /root/tarq-deb && scripts/install-deps.sh &&
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARQ_BUILD_TESTS=OFF -DTARQ_BUILD_BENCHMARKS=OFF &&
  nice cmake --build build && cd build && cpack -G DEB &&
  src/cli/tarq-label-dump ../docs/sample-label.xml > sample-label.expected &&
  src/cli/tarq-label-dump --version | sed 's/^tarq-label-dump //' > version"
unmount_all
debs=("$build_root"/root/tarq-deb/build/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || die "cpack made ${#debs[@]} packages: ${debs[*]}"
deb=${debs[0]}
rm -rf "$out"
mkdir -p "$out"
cp "$deb" "$out/"
echo "== $(basename "$deb"): $(stat -c %s "$deb") bytes"
dpkg-deb -f "$deb" Depends | sed 's/^/Depends: /'
# Debian's own checks of the package: no error may be reported (run on this machine).
if command -v lintian >/dev/null; then
  echo "== lintian $(basename "$deb")"
  lintian --fail-on error "$out/$(basename "$deb")" || die "lintian reports errors"
else
  echo "== lintian is not installed here (apt-get install lintian): not run"
fi

# 2. A fresh root with no development package.
make_root "$release" "$pristine"
rm -rf "$target"
cp -a "$pristine" "$target"
cp "$deb" "$build_root/root/tarq-deb/docs/sample-label.xml" "$build_root/root/tarq-deb/build/sample-label.expected" \
  "$here/check-installed.sh" "$target/tmp/"
version=$(cat "$build_root/root/tarq-deb/build/version")
mount_root "$target"
echo "== $release: apt-get install ./$(basename "$deb") in a fresh root"
in_root "$target" "cd /tmp && apt-get update -q >/dev/null && apt-get install -y -q ./$(basename "$deb") &&
  apt-get install -y -q --no-install-recommends man-db >/dev/null"
echo "== $release: checking the installed package"
status=0
in_root "$target" "/tmp/check-installed.sh /tmp/sample-label.xml /tmp/sample-label.expected $version" || status=$?
elapsed=$(($(date +%s) - started))
[ "$status" -eq 0 ] && echo "== $release: the package PASSED in $elapsed s" || echo "== $release: the package FAILED in $elapsed s"
exit "$status"
