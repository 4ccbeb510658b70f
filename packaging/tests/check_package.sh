#!/usr/bin/env bash
# check_package.sh CPACK CPACK_CONFIG OUTPUT_DIR EXPECTED_FILES VERSION MAINTAINER HOMEPAGE
#                  WINDOW_PROGRAM CLI_PROGRAM
#
# Builds the Debian package with CPack into OUTPUT_DIR and checks what a user
# gets from it: the control fields (name, version, architecture, section,
# maintainer, homepage, both descriptions, Depends found by dpkg-shlibdeps),
# the exact file list with owners and modes, icon pictures of the sizes their
# folders name, manual pages that carry every line of the programs' --help,
# and the installed tree as AppStream sees it. Exits 77 (skipped) where
# the tools to build or read a package are missing.
set -euo pipefail

if [ $# -ne 9 ]; then
  echo "usage: $0 CPACK CPACK_CONFIG OUTPUT_DIR EXPECTED_FILES VERSION MAINTAINER HOMEPAGE WINDOW_PROGRAM CLI_PROGRAM" >&2
  exit 2
fi
cpack=$1 config=$2 output=$3 expected_files=$4 version=$5 maintainer=$6 homepage=$7
window_program=$8 cli_program=$9

for tool in "$cpack" dpkg-deb dpkg-shlibdeps dpkg; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
done

failures=0
checks=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
check() {
  checks=$((checks + 1))
}

rm -rf "$output"
mkdir -p "$output"
if ! "$cpack" -G DEB --config "$config" -B "$output" >"$output/cpack.log" 2>&1; then
  cat "$output/cpack.log"
  echo "FAIL: cpack could not build the package"
  exit 1
fi

architecture=$(dpkg --print-architecture)
deb="$output/kurvana3_${version}_${architecture}.deb"
if [ ! -f "$deb" ]; then
  ls -l "$output"
  echo "FAIL: no package $deb"
  exit 1
fi
echo "package: $deb"

field() {
  dpkg-deb --field "$deb" "$1"
}
expect_field() {
  check
  local actual
  actual=$(field "$1")
  [ "$actual" = "$2" ] || fail "$1 is '$actual', expected '$2'"
}
expect_field Package kurvana3
expect_field Version "$version"
expect_field Architecture "$architecture"
expect_field Section math
expect_field Priority optional
expect_field Maintainer "$maintainer"
expect_field Homepage "$homepage"
expect_field Recommends qt6-translations-l10n

# Depends comes from dpkg-shlibdeps: the C library, the C++ library and every
# Qt library the programs link, each with a lower version bound.
depends=$(field Depends)
echo "Depends: $depends"
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libjpeg62-turbo zlib1g libfontconfig1; do
  check
  grep -Eq "(^|, )${library//+/\\+} \(>= [^)]+\)" <<<"$depends" || fail "Depends lacks $library with a version: $depends"
done

description=$(field Description)
check
[ "$(head -n 1 <<<"$description")" = "plotter of functions y = f(x) with a Russian interface" ] ||
  fail "synopsis is '$(head -n 1 <<<"$description")'"
for text in "Kurvana 3 plots graphs of functions of one variable" "Kurvana 3 — программа для построения графиков функций" \
  "делает то же без окна."; do
  check
  grep -qF "$text" <<<"$description" || fail "Description lacks '$text'"
done

# The file list, exactly; every entry owned by root, programs executable,
# everything else readable by all and written by root only.
listing=$(dpkg-deb --contents "$deb")
check
if ! diff -u <(sort "$expected_files") <(awk '{ print $6 }' <<<"$listing" | sort); then
  fail "the file list differs from $expected_files (- expected, + packaged)"
fi
while read -r mode owner _ _ _ path _; do
  check
  [ "$owner" = root/root ] || fail "$path is owned by $owner"
  case "$path" in
    */) wanted=drwxr-xr-x ;;
    ./usr/bin/*) wanted=-rwxr-xr-x ;;
    *) wanted=-rw-r--r-- ;;
  esac
  [ "$mode" = "$wanted" ] || fail "$path has mode $mode, expected $wanted"
done <<<"$listing"

root="$output/root"
dpkg-deb --extract "$deb" "$root"

# Each PNG icon has the size its folder names (width and height from the
# picture's header).
for picture in "$root"/usr/share/icons/hicolor/*x*/apps/kurvana3.png; do
  check
  folder=$(basename "$(dirname "$(dirname "$picture")")")
  size=$(od --skip-bytes=16 --read-bytes=8 --format=u1 --address-radix=n "$picture" |
    awk '{ printf "%dx%d", $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')
  [ "$size" = "$folder" ] || fail "$picture is $size"
done

# Each manual page carries every line of its program's help: compared as
# the reader sees the page, blanks folded, letter case aside (headings are
# in capitals).
if command -v man >/dev/null; then
  export LC_ALL=C.UTF-8
  for program in "$window_program" "$cli_program"; do
    name=$(basename "$program")
    page="$root/usr/share/man/man1/$name.1.gz"
    rendered=$(MANWIDTH=1000 man --warnings -E UTF-8 --local-file "$page" 2>"$output/$name.man-warnings" | tr -s ' \t\n' '  ')
    check
    if [ -s "$output/$name.man-warnings" ]; then
      fail "man reports on $name.1: $(cat "$output/$name.man-warnings")"
    fi
    help=$(QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 "$program" --help 2>/dev/null)
    help=${help//"$program"/"$name"}
    while IFS= read -r line; do
      line=$(sed -e 's/^\(Использование\|Usage\): *//' -e 's/:$//' <<<"$line" | tr -s ' \t' '  ')
      line=${line# }
      line=${line% }
      [ -n "$line" ] || continue
      check
      grep -qiF -- "$line" <<<"$rendered" || fail "$name.1 lacks the help line '$line'"
    done <<<"$help"
  done
else
  echo "man is not installed: the manual pages are not read back"
fi

if command -v appstreamcli >/dev/null; then
  check
  appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree found faults"
else
  echo "appstreamcli is not installed: the installed tree is not validated"
fi

echo "$checks checks, $failures failed"
[ "$failures" -eq 0 ]
