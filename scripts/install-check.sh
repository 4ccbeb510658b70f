#!/usr/bin/env bash
# The package as a user meets it, in a clean Debian root made by mmdebstrap
# from this machine's own package sources (the base system, apt, and the
# MIME and desktop databases whose triggers every desktop has):
#   1. apt installs ./kurvana3_<version>_<arch>.deb and the dependencies it
#      names;
#   2. an ordinary user runs the installed kurvana3-cli, which must draw the
#      same picture as the tested build, and starts the installed window
#      program on a virtual display and quits it with Ctrl+Q;
#   3. apt removes the package, and nothing of it may be left: none of its
#      files, no file or database entry that names it.
# Needs root (mmdebstrap, chroot, mounts in a private mount namespace) and
# the release build; builds the package itself with scripts/package.sh.
# Leaves the pictures, a screenshot and the logs in build/install-check/.
set -euo pipefail
cd "$(dirname "$0")/.."
repository=$(pwd)

tester_uid=1000
# What may change while the programs run, which the leftover check ignores:
# the user's home, temporary and run-time folders, caches, logs and the
# package managers' own records.
volatile=(/proc /dev /sys /run /tmp /var/tmp /home/tester /var/cache /var/log /var/lib/apt /var/lib/dpkg)

log() {
  printf '[%3ds] %s\n' "$SECONDS" "$*"
}
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
in_root() {
  chroot "$root" "$@"
}
as_tester() {
  chroot --userspec="$tester_uid:$tester_uid" "$root" /usr/bin/env -i HOME=/home/tester USER=tester \
    LANG=C.UTF-8 PATH=/usr/bin:/bin XDG_RUNTIME_DIR=/tmp/runtime-tester "$@"
}
# Every path of the root outside the volatile folders, one a line, sorted.
list_tree() {
  local prune=()
  for folder in "${volatile[@]}"; do
    prune+=(-path "$root$folder" -prune -o)
  done
  find "$root" -xdev "${prune[@]}" -print | sed "s|^$root||" | LC_ALL=C sort
}
# Every regular file of the root outside the volatile folders, NUL-separated.
list_files() {
  local prune=()
  for folder in "${volatile[@]}"; do
    prune+=(-path "$root$folder" -prune -o)
  done
  find "$root" -xdev "${prune[@]}" -type f -print0
}

# Stage 3 (under xvfb-run, inside the private mount namespace): the window
# program on the virtual display, under a window manager, quit by the keys a
# user presses.
if [ "${1:-}" = --window ]; then
  root=$2 artifacts=$3
  SECONDS=$4
  cp "$XAUTHORITY" "$root/home/tester/.Xauthority"
  chown "$tester_uid:$tester_uid" "$root/home/tester/.Xauthority"
  openbox >"$artifacts/openbox.log" 2>&1 &
  manager=$!
  # The program starts once the window manager runs, as on a desktop.
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.2
  done
  xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "openbox did not start"
  as_tester DISPLAY="$DISPLAY" XAUTHORITY=/home/tester/.Xauthority /usr/bin/kurvana3 \
    >"$artifacts/kurvana3.log" 2>&1 &
  program=$!
  window=$(timeout 60 xdotool search --sync --onlyvisible --classname kurvana3 | head -n 1) || {
    import -window root "$artifacts/window.png" || true
    xwininfo -root -tree >"$artifacts/windows.txt" 2>&1 || true
    ps -o pid,stat,etime,args --ppid "$program" --pid "$program" >"$artifacts/processes.txt" 2>&1 || true
    fail "no window of kurvana3 appeared (see $artifacts: window.png, windows.txt, processes.txt; log: $(cat "$artifacts/kurvana3.log"))"
  }
  log "window $window is up"
  sleep 2
  import -window root "$artifacts/window.png"
  xdotool windowactivate --sync "$window"
  xdotool key --clearmodifiers ctrl+q
  for _ in $(seq 100); do
    kill -0 "$program" 2>/dev/null || break
    sleep 0.2
  done
  if kill -0 "$program" 2>/dev/null; then
    kill "$program"
    fail "kurvana3 did not quit on Ctrl+Q"
  fi
  status=0
  wait "$program" || status=$?
  kill "$manager" 2>/dev/null || true
  [ "$status" -eq 0 ] || fail "kurvana3 ended with status $status (log: $(cat "$artifacts/kurvana3.log"))"
  # Quitting wrote the user's settings, into the user's own folder.
  settings=$(find "$root/home/tester/.config" -name Kurvana3options.ini 2>/dev/null | sed "s|^$root||")
  [ -n "$settings" ] || fail "kurvana3 quit without writing its settings"
  [ ! -e "$root/usr/bin/Kurvana3options.ini" ] || fail "kurvana3 wrote its settings into /usr/bin"
  log "kurvana3 quit on Ctrl+Q with status 0 and wrote $settings"
  exit 0
fi

# Stage 2 (inside a private mount namespace, so that every mount ends with
# it): install, use, remove.
if [ "${1:-}" = --in-namespace ]; then
  root=$2 package=$3 artifacts=$4
  SECONDS=$5
  mount -t proc proc "$root/proc"

  list_tree >"$artifacts/tree-before.txt"
  in_root dpkg-query --show --showformat='${Package}\n' >"$artifacts/packages-before.txt"
  if grep -qx libqt6widgets6 "$artifacts/packages-before.txt"; then
    fail "the clean root already holds Qt"
  fi

  cp "$package" "$root/tmp/"
  in_root env DEBIAN_FRONTEND=noninteractive apt-get install --yes --quiet --no-install-recommends \
    "/tmp/$(basename "$package")" >"$artifacts/apt-install.log" 2>&1 ||
    fail "apt could not install the package: $(tail -n 20 "$artifacts/apt-install.log")"
  log "apt installed the package with $(grep -c '^Setting up' "$artifacts/apt-install.log") packages"
  in_root dpkg-query --show --showformat='${Status}' kurvana3 | grep -qx 'install ok installed' ||
    fail "kurvana3 is not installed"
  in_root dpkg-query --listfiles kurvana3 >"$artifacts/package-files.txt"
  list_tree >"$artifacts/tree-installed.txt"

  # What the desktop's triggers made of the package's files.
  [ -f "$root/usr/share/mime/application/x-kurvana-functions.xml" ] ||
    fail "the MIME database does not know application/x-kurvana-functions"
  grep -q '^application/x-kurvana-functions=kurvana3.desktop;' "$root/usr/share/applications/mimeinfo.cache" ||
    fail "the desktop database does not open function files with kurvana3.desktop"
  log "MIME and desktop databases know the function files"

  # The command line, as the user runs it from the installed path.
  as_tester /bin/sh -c 'cd && command -v kurvana3-cli' | grep -qx /usr/bin/kurvana3-cli ||
    fail "kurvana3-cli is not found on the user's PATH"
  as_tester /bin/sh -c "cd && kurvana3-cli render -f 'sin(x)' -o s.png" \
    >"$artifacts/render.txt" 2>&1 || fail "kurvana3-cli render failed: $(cat "$artifacts/render.txt")"
  grep -qx 'functions: 1' "$artifacts/render.txt" || fail "render reports: $(cat "$artifacts/render.txt")"
  as_tester /bin/sh -c 'cd && kurvana3-cli render -o empty.png' >/dev/null 2>&1 ||
    fail "kurvana3-cli render of the empty plane failed"
  # The tested build's own program, run in the same root, is the reference.
  mkdir -p "$root/tmp/reference"
  cp "$repository/build/release/cli/kurvana3-cli" "$root/tmp/reference/"
  as_tester /bin/sh -c "cd && /tmp/reference/kurvana3-cli render -f 'sin(x)' -o reference.png" >/dev/null 2>&1 ||
    fail "the build's kurvana3-cli failed in the root"
  cp "$root/home/tester/s.png" "$root/home/tester/empty.png" "$root/home/tester/reference.png" "$artifacts/"
  [ "$(identify -format '%m %wx%h' "$artifacts/s.png")" = "PNG 2000x2000" ] ||
    fail "s.png is $(identify -format '%m %wx%h' "$artifacts/s.png")"
  cmp -s "$artifacts/s.png" "$artifacts/reference.png" ||
    fail "the installed program draws another picture than the build (s.png, reference.png)"
  curve=$(compare -metric AE "$artifacts/s.png" "$artifacts/empty.png" null: 2>&1 || true)
  curve=${curve%% *}
  [ "${curve%%.*}" -ge 1000 ] 2>/dev/null || fail "s.png differs from the empty plane in only '$curve' pixels"
  log "kurvana3-cli drew sin(x): 2000x2000 PNG, $curve pixels of curve, same as the build's"

  xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24 -nolisten tcp" \
    "$0" --window "$root" "$artifacts" "$SECONDS"

  in_root env DEBIAN_FRONTEND=noninteractive apt-get remove --yes --quiet kurvana3 \
    >"$artifacts/apt-remove.log" 2>&1 || fail "apt could not remove the package: $(cat "$artifacts/apt-remove.log")"
  state=$(in_root dpkg-query --show --showformat='${Status}' kurvana3 2>/dev/null || true)
  case "$state" in
    "" | *" not-installed") ;;
    *) fail "dpkg still holds kurvana3 as '$state'" ;;
  esac
  list_tree >"$artifacts/tree-removed.txt"
  log "apt removed the package"

  # Nothing of it is left: its files are gone (its folders too, unless
  # another package or the clean root has them), nothing new appeared, and
  # no remaining path or file names it.
  leftovers=()
  while IFS= read -r path; do
    [ "$path" != /. ] || continue
    [ -e "$root$path" ] || [ -L "$root$path" ] || continue
    if [ -d "$root$path" ] && ! [ -L "$root$path" ] &&
      { grep -qxF "$path" "$artifacts/tree-before.txt" || in_root dpkg-query --search "$path" >/dev/null 2>&1; }; then
      continue
    fi
    leftovers+=("$path")
  done <"$artifacts/package-files.txt"
  [ ${#leftovers[@]} -eq 0 ] || fail "left behind after removal: ${leftovers[*]}"
  appeared=$(LC_ALL=C comm -13 "$artifacts/tree-installed.txt" "$artifacts/tree-removed.txt")
  [ -z "$appeared" ] || fail "removal left new paths: $appeared"
  named=$(grep -i kurvana "$artifacts/tree-removed.txt" || true)
  [ -z "$named" ] || fail "paths that name the program are left: $named"
  mentions=$(list_files | xargs -0 --no-run-if-empty grep --files-with-matches --ignore-case \
    --binary-files=without-match --no-messages kurvana | sed "s|^$root||" || true)
  [ -z "$mentions" ] || fail "files that name the program are left: $mentions"
  log "nothing of the package is left ($(wc -l <"$artifacts/package-files.txt") paths checked)"
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "$0: needs root (mmdebstrap, chroot and mounts); run it with sudo" >&2
  exit 1
fi
SECONDS=0
artifacts="$repository/build/install-check"
rm -rf "$artifacts"
mkdir -p "$artifacts"

package=$(./scripts/package.sh)
log "package $package"

work=$(mktemp -d /var/tmp/kurvana3-install-check.XXXXXX)
trap 'rm -rf --one-file-system "$work"' EXIT
# Readable by apt's download user, so that apt fetches without root.
chmod 0755 "$work"
root="$work/root"
# The root takes this machine's own package sources, so it gets the very
# versions this machine builds against.
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
sources=()
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  if [ -f "$file" ] && grep -q '^[^#[:space:]]' "$file"; then
    sources+=("$file")
  fi
done
[ ${#sources[@]} -gt 0 ] || fail "no apt sources on this machine"
# The root lives for one run: dpkg need not sync every file it writes, in
# the root's making as in the installs inside it.
mmdebstrap --variant=apt --include=shared-mime-info,desktop-file-utils --skip=cleanup/apt/lists \
  --dpkgopt=force-unsafe-io \
  "$suite" "$root" "${sources[@]}" >"$artifacts/mmdebstrap.log" 2>&1 ||
  fail "mmdebstrap could not make the root: $(tail -n 20 "$artifacts/mmdebstrap.log")"
# An ordinary user: users do not run desktop programs as root.
echo "tester:x:$tester_uid:$tester_uid:tester:/home/tester:/bin/sh" >>"$root/etc/passwd"
echo "tester:x:$tester_uid:" >>"$root/etc/group"
install -d -o "$tester_uid" -g "$tester_uid" "$root/home/tester"
install -d -m 0700 -o "$tester_uid" -g "$tester_uid" "$root/tmp/runtime-tester"
log "clean root of $suite made ($(du -sh "$root" | cut -f1))"

unshare --mount --propagation private "$0" --in-namespace "$root" "$package" "$artifacts" "$SECONDS"
log "install check passed"
