#!/usr/bin/env bash
# Runs the test command (scripts/test.sh: the whole suite, plain and under the sanitizers)
# on a clean clone of the checked-out commit, inside a Debian root of the named release,
# as root, without a display or D-Bus, as CI runs it:
#
#   scripts/check-release.sh bookworm|trixie|testing|RELEASE
#
# The root is made with debootstrap the first time, in $TARQ_ROOTS/RELEASE (default
# /var/tmp/tarq-roots), and kept, with the packages scripts/install-deps.sh installs into
# it, so that later runs only build and test. Remove that folder to start from nothing.
# The folder shared/ beside the repository (test data, as CI has it) is copied in beside
# the clone.
# Needs root, debootstrap and the network access to a Debian mirror (this machine's).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/.." && pwd)
. "$here/lib-debian-root.sh"

[ $# -eq 1 ] || { echo "usage: $0 RELEASE (bookworm, trixie, testing, ...)" >&2; exit 2; }
release=$1
[ "$(id -u)" -eq 0 ] || die "must run as root (debootstrap, chroot)"
root=$TARQ_ROOTS/$release
trap unmount_all EXIT

started=$(date +%s)
make_root "$release" "$root"
clean_clone "$repo" "$root/root/tarq"
# The test data that CI finds beside the clone (the W3C conformance suite), where there is some.
rm -rf "$root/root/shared"
[ -d "$repo/../shared" ] && cp -r "$repo/../shared" "$root/root/shared"
mount_root "$root"
echo "== $release: scripts/test.sh in $root/root/tarq ($(git -C "$root/root/tarq" log -1 --format='%h %s'))"
status=0
in_root "$root" "cd /root/tarq && CI=true nice scripts/test.sh" || status=$?
elapsed=$(($(date +%s) - started))

echo "== $release: packages"
root_versions "$root"
if [ "$status" -eq 0 ]; then
  echo "== $release: PASSED in $((elapsed / 60)) min $((elapsed % 60)) s"
else
  echo "== $release: FAILED (exit status $status) after $((elapsed / 60)) min $((elapsed % 60)) s"
fi
exit "$status"
