#!/usr/bin/env bash
# Checks the installed package tarq-label-parser on this system (check-deb.sh runs it in a
# fresh root right after `apt-get install ./THE.deb`):
#
#   scripts/check-installed.sh RECORD EXPECTED VERSION
#
# tarq-label-dump must print EXPECTED for RECORD and VERSION for --version; both manual
# pages must open with man; the window must start (offscreen) and quit cleanly when asked
# to; the package must hold no development file and have brought in no -dev package.
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 RECORD EXPECTED VERSION" >&2; exit 2; }
record=$1 expected=$2 version=$3
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
pass() { echo "ok: $*"; }

files=$(dpkg -L tarq-label-parser)
for f in /usr/bin/tarq-label-parser /usr/bin/tarq-label-dump /usr/share/man/man1/tarq-label-dump.1.gz \
  /usr/share/man/man1/tarq-label-parser.1.gz /usr/share/applications/org.tarq.LabelParser.desktop \
  /usr/share/metainfo/org.tarq.LabelParser.metainfo.xml /usr/share/icons/hicolor/scalable/apps/org.tarq.LabelParser.svg \
  /usr/share/icons/hicolor/48x48/apps/org.tarq.LabelParser.png /usr/share/icons/hicolor/256x256/apps/org.tarq.LabelParser.png \
  /usr/share/doc/tarq-label-parser/copyright /usr/share/doc/tarq-label-parser/changelog.gz; do
  grep -qx "$f" <<<"$files" && [ -e "$f" ] || fail "the package does not install $f"
done
# Debian's machine-readable copyright format, naming the project's licence.
copyright=/usr/share/doc/tarq-label-parser/copyright
if [ -e "$copyright" ] && head -n1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' &&
  grep -qx 'License: GPL-3.0+' "$copyright"; then
  pass "the copyright file is machine-readable and names GPL-3.0+"
else
  fail "$copyright is missing or not in Debian's machine-readable format"
fi
development=$(grep -E '^/usr/include/|\.(a|so|h|hpp|pc|cmake)$|/pkgconfig/|/cmake/' <<<"$files" || true)
[ -z "$development" ] && pass "no development file in the package" || fail "development files in the package: $development"
dev_packages=$(dpkg-query -W -f='${Package} ${Status}\n' | awk '$1 ~ /-dev(:|$)/ && $NF == "installed" { print $1 }')
[ -z "$dev_packages" ] && pass "no -dev package installed" || fail "-dev packages installed: $dev_packages"

out=$(tarq-label-dump --version 2>&1 || true)
[ "$out" = "tarq-label-dump $version" ] && pass "tarq-label-dump --version: $out" || fail "tarq-label-dump --version: $out"
if tarq-label-dump "$record" >/tmp/tarq-dump.out 2>/tmp/tarq-dump.err && cmp -s /tmp/tarq-dump.out "$expected" &&
  [ ! -s /tmp/tarq-dump.err ]; then
  pass "tarq-label-dump decodes $(basename "$record"): $(tail -n1 /tmp/tarq-dump.out)"
else
  fail "tarq-label-dump $record:"
  diff "$expected" /tmp/tarq-dump.out >&2 || true
  cat /tmp/tarq-dump.err >&2
fi

for page in tarq-label-dump tarq-label-parser; do
  if MANWIDTH=80 man -P cat "$page" 2>/tmp/tarq-man.err | grep -Eq "^ *$page +- "; then
    pass "man $page shows the page"
  else
    fail "man $page: $(cat /tmp/tarq-man.err)"
  fi
done

# The window: started offscreen, asked to end once it handles SIGTERM (Linux's /proc shows
# when), and then it must exit with status 0.
catches_term() {
  local mask
  mask=$(awk '/^SigCgt:/ { print $2 }' "/proc/$1/status" 2>/dev/null) || return 1
  [ -n "$mask" ] && (((16#$mask >> 14) & 1))
}
QT_QPA_PLATFORM=offscreen tarq-label-parser 2>/tmp/tarq-window.err &
window=$!
for _ in $(seq 300); do
  catches_term "$window" && break
  kill -0 "$window" 2>/dev/null || break
  sleep 0.1
done
sleep 2  # let it lay out and show the window
if ! kill -0 "$window" 2>/dev/null; then
  status=0
  wait "$window" || status=$?
  fail "the window ended by itself (exit status $status): $(cat /tmp/tarq-window.err)"
else
  kill -TERM "$window"
  status=0
  wait "$window" || status=$?
  [ "$status" -eq 0 ] && pass "the window started offscreen and quit cleanly" ||
    fail "the window exited with status $status: $(cat /tmp/tarq-window.err)"
fi

if [ "$failures" -eq 0 ]; then
  echo "PASSED: the installed package works"
else
  echo "FAILED: $failures check(s)" >&2
  exit 1
fi
