# shellcheck shell=bash
# Shared by check-release.sh and check-deb.sh (source it, do not run it): Debian roots made
# with debootstrap, kept under $TARQ_ROOTS so that later runs start from them, and commands
# run inside them with chroot. Linux only, as root.

TARQ_ROOTS=${TARQ_ROOTS:-/var/tmp/tarq-roots}
_tarq_mounted=()

die() {
  echo "$(basename "$0"): $*" >&2
  exit 1
}

# The Debian mirror this machine uses (deb822 or one-line sources), or deb.debian.org.
# $1 is "debian" or "debian-security".
mirror_uri() {
  local archive=$1 found=""
  if [ -n "${TARQ_MIRROR:-}" ]; then
    [ "$archive" = debian ] && echo "$TARQ_MIRROR" || echo "${TARQ_MIRROR%/}-security"
    return
  fi
  found=$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null | sed -n 's/^URIs:[[:space:]]*//p' |
    tr ' ' '\n' | grep -E "/${archive}/?\$" | head -n1 || true)
  [ -n "$found" ] || found=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
    awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i !~ /^\[/) { print $i; break } }' |
    grep -E "/${archive}/?\$" | head -n1 || true)
  echo "${found:-http://deb.debian.org/${archive}}"
}

# Creates a minimal Debian root of release $1 in $2 unless one is there. It is made in a
# side folder and moved into place when complete, so an interrupted run starts anew.
make_root() {
  local release=$1 root=$2 mirror security
  [ -x "$root/usr/bin/apt-get" ] && return 0
  command -v debootstrap >/dev/null || die "debootstrap is missing (apt-get install debootstrap)"
  mirror=$(mirror_uri debian)
  security=$(mirror_uri debian-security)
  echo "== debootstrap $release into $root (mirror $mirror)"
  rm -rf "$root.partial"
  mkdir -p "$(dirname "$root")"
  debootstrap --variant=minbase "$release" "$root.partial" "$mirror" >"$root.debootstrap.log" 2>&1 ||
    { tail -n 20 "$root.debootstrap.log" >&2; die "debootstrap $release failed (log: $root.debootstrap.log)"; }
  # The archive may be a dated snapshot whose Release files have expired: take this
  # machine's view on that into the root.
  apt-config dump | grep -E '^Acquire::Check-(Valid-Until|Date) ' >"$root.partial/etc/apt/apt.conf.d/99tarq-archive" || true
  {
    echo "deb $mirror $release main"
    case $release in
      testing | unstable | sid) ;;
      *)
        echo "deb $mirror $release-updates main"
        echo "deb $security $release-security main"
        ;;
    esac
  } >"$root.partial/etc/apt/sources.list"
  # Services must not start inside the root while packages install.
  printf '#!/bin/sh\nexit 101\n' >"$root.partial/usr/sbin/policy-rc.d"
  chmod +x "$root.partial/usr/sbin/policy-rc.d"
  mv "$root.partial" "$root"
}

_mount_in() {
  local root=$1 target=$2
  shift 2
  mkdir -p "$root$target"
  mountpoint -q "$root$target" && return 0
  mount "$@" "$root$target"
  _tarq_mounted=("$root$target" "${_tarq_mounted[@]}")
}

# Mounts what programs and the sanitizers need inside the root; unmount_all undoes it.
mount_root() {
  local root=$1
  _mount_in "$root" /proc -t proc proc
  _mount_in "$root" /sys -t sysfs -o ro sysfs
  # debootstrap made the device nodes; the host's /dev is not bound in, so nothing mounted
  # here can reach the host's own.
  _mount_in "$root" /dev/shm -t tmpfs -o mode=1777 tmpfs
}

unmount_all() {
  local m
  for m in "${_tarq_mounted[@]}"; do
    umount "$m" 2>/dev/null || umount -l "$m" 2>/dev/null || true
  done
  _tarq_mounted=()
}

# Runs a shell command line inside the root as root, with a plain environment: no display,
# no D-Bus session; CI is passed on.
in_root() {
  local root=$1
  shift
  chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root LANG=C.UTF-8 TERM=dumb DEBIAN_FRONTEND=noninteractive CI="${CI:-}" \
    /bin/bash -c "$*"
}

# Lays a clean clone of the commit checked out in the repository $1 at $2 (a path outside
# any root or inside one). Changes not committed are not part of it: say so.
clean_clone() {
  local repo=$1 dest=$2
  rm -rf "$dest"
  git clone -q --no-checkout "$repo" "$dest"
  git -C "$dest" fetch -q "$repo" HEAD
  git -C "$dest" checkout -q --detach FETCH_HEAD
  if [ -n "$(git -C "$repo" status --porcelain --untracked-files=no)" ]; then
    echo "note: $repo has changes that are not committed; the check uses commit $(git -C "$dest" rev-parse --short HEAD)" >&2
  fi
}

# Versions of the packages that matter, as the root has them.
root_versions() {
  in_root "$1" "dpkg-query -W -f='\${Package} \${Version}\n' libxml2-dev qt6-base-dev libqscintilla2-qt6-dev g++ cmake 2>/dev/null" || true
}
