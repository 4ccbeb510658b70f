#!/usr/bin/env bash
# make_man_page.sh PROGRAM NAME SUMMARY VERSION DATE OUTPUT
#
# Writes the manual page NAME(1) from the text that PROGRAM prints for
# --help, so that the page says what the program says. The text is read as
# a help text is written:
#   - "Использование: ..." (or "Usage: ...") on the first line is the synopsis;
#   - a line at the left margin that ends in a colon heads a section;
#   - any other line at the left margin is running text;
#   - indented lines (commands, options and their explanations, tables) keep
#     their layout line by line.
# Every character is escaped for roff, so the page shows the help's own
# characters (hyphens, backslashes, quotes, a leading dot) unchanged.
set -euo pipefail

if [ $# -ne 6 ]; then
  echo "usage: $0 PROGRAM NAME SUMMARY VERSION DATE OUTPUT" >&2
  exit 2
fi
program=$1
name=$2
summary=$3
version=$4
date=$5
output=$6

# The window program needs a platform even to print its help; a sanitizer
# build's leak report at exit is no part of the help text.
if ! help=$(QT_QPA_PLATFORM=offscreen ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  "$program" --help 2>/dev/null); then
  echo "$0: $program --help failed" >&2
  exit 1
fi
if [ -z "$help" ]; then
  echo "$0: $program --help printed nothing" >&2
  exit 1
fi
# The synopsis names the program as a user types it, not by the path it was
# started from while building.
help=${help//"$program"/"$name"}

printf '%s\n' "$help" | LC_ALL=C awk -v name="$name" -v summary="$summary" \
  -v version="$version" -v date="$date" '
function escape(text) {
  gsub(/\\/, "\\e", text)
  gsub(/-/, "\\-", text)
  gsub(/\047/, "\\(aq", text)
  gsub(/`/, "\\(ga", text)
  if (text ~ /^[.]/) text = "\\&" text
  return text
}
function upper(text,    i) {
  text = toupper(text)
  for (i = 1; i <= length(cyrillic_lower); i += 2)
    gsub(substr(cyrillic_lower, i, 2), substr(cyrillic_upper, i, 2), text)
  return text
}
function close_block() {
  if (in_block) { print ".fi"; in_block = 0 }
}
function open_section(title) {
  close_block()
  print ".SH " escape(upper(title))
  in_section = 1
  paragraph_open = 0
}
BEGIN {
  cyrillic_lower = "абвгдеёжзийклмнопрстуфхцчшщъыьэюя"
  cyrillic_upper = "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"
  print "\047\\\" -*- coding: UTF-8 -*-"
  print ".\\\" Written by make_man_page.sh from \"" escape(name) " \\-\\-help\"; change the help, not this page."
  print ".TH " escape(toupper(name)) " 1 \"" date "\" \"Kurvana 3 " escape(version) "\" \"Kurvana 3\""
  print ".SH ИМЯ"
  print escape(name) " \\- " escape(summary)
  in_block = 0; in_section = 0; paragraph_open = 0; line_number = 0
}
{
  line_number++
  sub(/\r$/, "")
  sub(/[ \t]+$/, "")
  if (line_number == 1 && match($0, /^(Использование|Usage): */)) {
    open_section("ОБЗОР")
    print ".nf"
    print escape(substr($0, RLENGTH + 1))
    print ".fi"
    in_section = 0
    next
  }
  if ($0 == "") { close_block(); paragraph_open = 0; next }
  if ($0 ~ /^[^ \t]/ && $0 ~ /:$/) { open_section(substr($0, 1, length($0) - 1)); next }
  if ($0 ~ /^[^ \t]/) {
    close_block()
    if (!in_section) open_section("ОПИСАНИЕ")
    if (!paragraph_open) { print ".PP"; paragraph_open = 1 }
    print escape($0)
    next
  }
  if (!in_block) {
    if (!in_section) open_section("ОПИСАНИЕ")
    match($0, /^[ \t]*/)
    block_indent = RLENGTH
    print ".PP"
    print ".nf"
    in_block = 1
    paragraph_open = 0
  }
  text = $0
  match(text, /^[ \t]*/)
  strip = RLENGTH < block_indent ? RLENGTH : block_indent
  print escape(substr(text, strip + 1))
}
END { close_block() }
' >"$output"
