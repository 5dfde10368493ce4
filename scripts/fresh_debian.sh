#!/usr/bin/env bash
# Checks that a fresh Debian 12 passes `scripts/dev.sh test` with nothing but a clone of
# this checkout: debootstrap makes a minimal bookworm root, this checkout's HEAD commit is
# cloned into it, and the test command runs there as a new user would run it.
#
#   sudo scripts/fresh_debian.sh [DIR]
#
# DIR (default build-fresh/ in this checkout) is the root to make: it must not exist, be
# empty, or be a root this script made before, which is then made anew. The root is
# removed after a passing run and kept after a failing one (KEEP=1 keeps it either way).
# MIRROR (default http://deb.debian.org/debian) and SECURITY_MIRROR (default
# http://deb.debian.org/debian-security) are where its packages come from, the sources a
# Debian 12 installation has. Needs root (debootstrap, mount, chroot) and a host that can
# run amd64 or its own architecture's Debian; debootstrap is installed when missing.
#
# The root shares this machine's kernel and network (its resolv.conf, hosts and local
# certificate authorities are copied in) but has its own /dev, /dev/pts and /dev/shm, with
# /proc and a read-only /sys; all are unmounted when the script ends.
# The test command runs as the ordinary user 'piechart', not root, as users do: dev.sh
# then installs its packages with sudo, so the root has sudo and the user may use it
# without a password (a new machine's first user is in the sudo group). Only uncommitted
# changes are left out: the check is of the commit.
set -euo pipefail

checkout=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [ "$(id -u)" -ne 0 ]; then
  exec sudo --preserve-env=KEEP,MIRROR,SECURITY_MIRROR "$0" "$@"
fi
target=${1:-$checkout/build-fresh}
mirror=${MIRROR:-http://deb.debian.org/debian}
security=${SECURITY_MIRROR:-http://deb.debian.org/debian-security}
user=piechart
marker=.piechart-fresh-debian
start=$SECONDS

say() { echo "fresh_debian: $*"; }
fail() { echo "fresh_debian: $*" >&2; exit 1; }

commit=$(git -C "$checkout" rev-parse HEAD)
[ -z "$(git -C "$checkout" status --porcelain --untracked-files=no)" ] ||
  say "uncommitted changes in $checkout are not checked, only commit $commit"

mkdir -p "$target"
target=$(cd "$target" && pwd)
[ "$target" != / ] || fail "refusing to make a root at /"
mounted() { awk -v dir="$target" '$2 == dir || index($2, dir "/") == 1' /proc/self/mounts; }
# The processes whose root is the new one: what the test command left running, if anything.
inside() {
  local pid
  for pid in /proc/[0-9]*; do
    [ "$(readlink "$pid/root" 2>/dev/null)" != "$target" ] || echo "${pid#/proc/}"
  done
}
[ -z "$(mounted)" ] || fail "$target has file systems mounted in it; unmount them first"
if [ -n "$(ls -A "$target")" ]; then
  [ -e "$target/$marker" ] || fail "$target is not empty and is no root of this script's"
  say "removing the previous root in $target"
  rm -rf --one-file-system "$target"
  mkdir "$target"
fi

# Unmounts what the run mounted, last first, once whatever runs in the root has ended;
# then removes the root after a pass.
mounts=()
cleanup() {
  local status=$?
  set +e
  local signal pids
  for signal in TERM KILL; do
    mapfile -t pids < <(inside)
    [ ${#pids[@]} -eq 0 ] && break
    kill "-$signal" "${pids[@]}" 2>/dev/null
    for _ in 1 2 3 4 5; do
      [ -n "$(inside)" ] || break
      sleep 1
    done
  done
  local i
  for ((i = ${#mounts[@]} - 1; i >= 0; --i)); do
    umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}" || true
  done
  if [ -n "$(mounted)" ]; then
    say "still mounted in $target, left as it is:" >&2
    mounted >&2
  elif [ "$status" -eq 0 ] && [ -z "${KEEP:-}" ]; then
    rm -rf --one-file-system "$target"
  else
    say "the root is kept in $target"
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
mountin() {
  local where=$target/$1
  shift
  mkdir -p "$where"
  mount "$@" "$where"
  mounts+=("$where")
}

if ! command -v debootstrap >/dev/null; then
  say "installing debootstrap"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap
fi

say "debootstrap --variant=minbase bookworm into $target"
touch "$target/$marker"
log=$target/$marker.log
debootstrap --variant=minbase --include=sudo bookworm "$target" "$mirror" >"$log" 2>&1 ||
  { tail -20 "$log" >&2; fail "debootstrap failed (its log: $log)"; }
cat >"$target/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security bookworm-security main
EOF
cp /etc/resolv.conf /etc/hosts "$target/etc/"
# On a network that inspects TLS, its authority is one the host trusts beside Debian's
# own, in /usr/local/share/ca-certificates: the root takes those too, trusted once
# Debian's ca-certificates is installed there, so that npm reaches its registry.
if [ -d /usr/local/share/ca-certificates ]; then
  mkdir -p "$target/usr/local/share/ca-certificates"
  cp -r /usr/local/share/ca-certificates/. "$target/usr/local/share/ca-certificates/"
fi
boot=$SECONDS

mountin proc -t proc proc
mountin sys -t sysfs -o ro sysfs
mountin dev -t tmpfs -o mode=755,nosuid dev
for node in null:1:3 zero:1:5 full:1:7 random:1:8 urandom:1:9 tty:5:0; do
  IFS=: read -r name major minor <<<"$node"
  mknod -m 666 "$target/dev/$name" c "$major" "$minor"
done
ln -s pts/ptmx "$target/dev/ptmx"
ln -s /proc/self/fd "$target/dev/fd"
ln -s /proc/self/fd/0 "$target/dev/stdin"
ln -s /proc/self/fd/1 "$target/dev/stdout"
ln -s /proc/self/fd/2 "$target/dev/stderr"
mountin dev/pts -t devpts -o newinstance,ptmxmode=0666,mode=620,gid=5 devpts
mountin dev/shm -t tmpfs -o mode=1777,nosuid,nodev shm

chroot "$target" useradd --create-home --shell /bin/bash --groups sudo "$user"
echo "$user ALL=(ALL) NOPASSWD: ALL" >"$target/etc/sudoers.d/$user"
chmod 440 "$target/etc/sudoers.d/$user"
home=/home/$user
git clone --quiet --no-checkout "$checkout" "$target$home/piechart"
git -C "$target$home/piechart" cat-file -e "$commit^{commit}" 2>/dev/null ||
  git -C "$target$home/piechart" fetch --quiet "$checkout" HEAD
git -C "$target$home/piechart" checkout --quiet --detach "$commit"
chroot "$target" chown -R "$user:$user" "$home/piechart"

say "scripts/dev.sh test in the root, as $user, on commit $commit"
chroot "$target" /usr/sbin/runuser -u "$user" -- /usr/bin/env -i HOME="$home" USER="$user" \
  LOGNAME="$user" SHELL=/bin/bash PATH=/usr/local/bin:/usr/bin:/bin \
  bash -c 'cd ~/piechart && scripts/dev.sh test' </dev/null
tested=$SECONDS
say "passed: node $(chroot "$target" node --version)," \
  "$(chroot "$target" chromium --version 2>/dev/null | head -1)"
say "times: debootstrap $((boot - start)) s, scripts/dev.sh test $((tested - boot)) s," \
  "all $((SECONDS - start)) s"
