#!/usr/bin/env bash
# Regenerates the seed corpora fuzz/corpus/<target>/ from the program's own
# output: function files saved by kurvana3-cli, expressions as its
# preparation rewrites them, and texts in the form the program writes.
# Needs the release build (./test.sh builds it). Each seed is laid out as its
# target's header comment describes.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cli="$root/build/release/cli/kurvana3-cli"
corpus="$root/fuzz/corpus"
if [ ! -x "$cli" ]; then
  echo "$cli is missing: run ./test.sh first" >&2
  exit 1
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# seed TARGET NAME: the seed's bytes come from standard input.
seed() {
  mkdir -p "$corpus/$1"
  cat > "$corpus/$1/$2"
}

# engine_fuzzer: options byte, the abscissa as a little-endian double, text.
one='\x00\x00\x00\x00\x00\x00\xf0\x3f'    # 1
half='\x00\x00\x00\x00\x00\x00\xe0\x3f'   # 0.5
minus='\x00\x00\x00\x00\x00\x00\x04\xc0'  # -2.5
pi='\x18\x2d\x44\x54\xfb\x21\x09\x40'     # 3.14159...
n=0
for case in "$one|sin(x)+2*x^2" "$half|arcsin(x)*arccos(x)/arctg(x)" "$minus||x|:ln(x" \
            "$pi|tg(x)-ctg(x)^3" "$one|exp(lg(x)+10^5)" "$minus|(((x-1)*(x+1)" \
            "$half|abs(x)^0.5-pi" "$one|arcctg(x)/(x-1)"; do
  x="${case%%|*}" text="${case#*|}"
  n=$((n + 1))
  # As typed, prepared by the evaluator, and with "," as the separator.
  printf "\x00$x%s" "$text" | seed engine_fuzzer "typed-$n"
  prepared="$("$cli" --separator . eval "$text" 0 2>/dev/null | sed -n 's/^prepared: //p')"
  printf "\x02$x%s" "$prepared" | seed engine_fuzzer "prepared-$n"
  comma="$("$cli" --separator , eval "${text//./,}" 0 2>/dev/null | sed -n 's/^prepared: //p')"
  printf "\x03$x%s" "$comma" | seed engine_fuzzer "prepared-comma-$n"
done

# function_file_fuzzer: the number of entries already listed, then the file.
"$cli" render --size 100x100 -f "sin(x);clRed;3" -f "x^2" -f "ln(x);\$00FF8000;20" \
  --save-fif "$work/three.fif" -o "$work/three.png" >/dev/null 2>&1
"$cli" render --size 100x100 -f "$(printf 'x+%.0s' {1..40})1" \
  --save-fif "$work/long.fif" -o "$work/long.png" >/dev/null 2>&1
{ printf '\x00'; cat "$work/three.fif"; } | seed function_file_fuzzer three-into-empty
{ printf '\xfe'; cat "$work/three.fif"; } | seed function_file_fuzzer three-into-nearly-full
{ printf '\x05'; head -c 500 "$work/three.fif"; } | seed function_file_fuzzer two-and-a-tail
{ printf '\x00'; cat "$work/long.fif"; } | seed function_file_fuzzer long-expression

# Settings files in the form the program writes them, and as people edit them.
written='[SAVEOPTIONS]\nSAVE=1\n[OPTIONS]\nEDIN=20\nZENA=1\nPOLECOLOR=clMedGray\nPOLESTYLE=1\nHEIGHT=2000\nWIDTH=2000\n'
edited='; mine\r\n[saveoptions]\r\nsave=1\r\n\r\n[Options]\r\n  edin = 0x28 \r\nZeNa=$3\r\npolecolor="$00FF0000"\r\nPOLESTYLE=3\r\n'
switched_off='[SAVEOPTIONS]\nSAVE=0\n[OPTIONS]\nEDIN=40\nPOLECOLOR=clSkyBlue\n'
odd='[OPTIONS]\nPOLECOLOR=garbage\nEDIN=abc\n[OPTIONS]\nEDIN=99\n[SAVEOPTIONS\nSAVE=2'

# profile_fuzzer: the lengths of a section, a key and a value, those, then the file.
printf "\x07\x04\x02OPTIONSEDIN40$written" | seed profile_fuzzer set-edin
printf "\x0b\x04\x01SAVEOPTIONSSAVE0$edited" | seed profile_fuzzer switch-off-edited
printf "\x03\x01\x01NEWKV$odd" | seed profile_fuzzer new-section
printf "\x07\x09\x09OPTIONSPOLECOLORclSkyBlue$switched_off" | seed profile_fuzzer colour

# settings_fuzzer: a colour value, then the file.
printf "\xa0\xa0\xa4\x00$written" | seed settings_fuzzer as-written
printf "\x00\x00\xff\x00$edited" | seed settings_fuzzer edited
printf "\x0f\x00\x00\xff$switched_off" | seed settings_fuzzer switched-off
printf "\xff\xff\xff\x1f$odd" | seed settings_fuzzer odd

# cli_arguments_fuzzer: the arguments, separated by zero bytes.
args() { printf '%s\0' "$@"; }
args eval "sin(x)" 0 0.5 -1 | seed cli_arguments_fuzzer eval
args --separator , crossings "sin(x)" "cos(x)" | seed cli_arguments_fuzzer crossings
args --edin 40 --size 800x600 readout -f "x^2" 400 300 | seed cli_arguments_fuzzer readout
args render --grid-style 2 --grid-color clSkyBlue --fif in.fif -f "x;clRed;3" \
  --save-fif out.fif -o out.png | seed cli_arguments_fuzzer render
args --size=0x100x0x80 --zena=\$10 eval -- --x 1 | seed cli_arguments_fuzzer odd

# replace_file_fuzzer: the situation, the size of the new contents, their pattern.
printf '\x00\x10\x00\x00new' | seed replace_file_fuzzer new-file
printf '\x02\x00\x00\x01old and new' | seed replace_file_fuzzer over-an-old-file
printf '\x47\x00\x04\x00through a link' | seed replace_file_fuzzer through-a-link-named
printf '\x38\x05\x00\x00x' | seed replace_file_fuzzer folder-with-leftovers
printf '\x32\x00\x00\x00' | seed replace_file_fuzzer empty-with-leftovers

echo "seeds in $corpus"
