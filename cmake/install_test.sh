#!/bin/sh
# What `cmake --install` puts in place: every program, a compressed manual
# page for each that man can format without a warning, and the bash
# completions, which load and complete. Run by CTest: install_test.sh BUILD-DIR SCRATCH-DIR.
set -eu
build=$1
prefix=$2/install-prefix
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

status=0
fail() { echo "install: $*" >&2; status=1; }

programs="kovdir kovgc kovhub kovnet"
[ -e "$build/nib/nib" ] && programs="$programs nib"
for program in $programs; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program missing"
  page=$prefix/share/man/man1/$program.1.gz
  [ -f "$page" ] || { fail "man1/$program.1.gz missing"; continue; }
  zcat "$page" | grep -q '@[A-Z_]*@' && fail "$program.1 has an unfilled @VARIABLE@"
  if command -v groff >/dev/null 2>&1; then
    warnings=$(zcat "$page" | groff -man -Tutf8 -ww -z 2>&1) || fail "$program.1 does not format"
    [ -z "$warnings" ] || fail "$program.1: $warnings"
  fi
done
# --help and --version answer before anything else starts (kovgc needs no display for them).
for program in $programs; do
  version=$("$prefix/bin/$program" --version) || fail "$program --version failed"
  case $version in "$program (Kov suite) "[0-9]*) ;; *) fail "$program --version: $version" ;; esac
  "$prefix/bin/$program" --help | grep -q -- --version || fail "$program --help does not name --version"
done

for program in $programs; do
  script=$prefix/share/bash-completion/completions/$program
  [ -f "$script" ] || { fail "completion for $program missing"; continue; }
done
completed=$(bash -c '
  for script in "$1"/share/bash-completion/completions/*; do . "$script"; done
  COMP_WORDS=(kovdir /NOHEA); COMP_CWORD=1; _kovdir; echo "${COMPREPLY[*]}"
  COMP_WORDS=(kovnet --port 2 pu); COMP_CWORD=3; _kovnet; echo "${COMPREPLY[*]}"
  COMP_WORDS=(kovnet ping "\;" dir x --d); COMP_CWORD=5; _kovnet; echo "${COMPREPLY[*]}"
  COMP_WORDS=(kovhub --set acc); COMP_CWORD=2; _kovhub; echo "${COMPREPLY[*]}"
  COMP_WORDS=(kovhub --he); COMP_CWORD=1; _kovhub; echo "${COMPREPLY[*]}"
  COMP_WORDS=(kovgc --te); COMP_CWORD=1; _kovgc; echo "${COMPREPLY[*]}"
  if type _nib >/dev/null 2>&1; then COMP_WORDS=(nib /noj); COMP_CWORD=1; _nib; echo "${COMPREPLY[*]}"; fi
' completion "$prefix")
expected="/NOHEADER
put
--default --directories
accounting=on accounting=off
--headless --help
--telnet"
[ -e "$build/nib/nib" ] && expected="$expected
/NOJOURNAL"
[ "$completed" = "$expected" ] || fail "completions gave: $completed"

# The editor: its program, help file, first initialisation file and desktop entry.
if [ -e "$build/nib/nib" ]; then
  for file in bin/nib share/kov/nib/nib.hlp share/kov/nib/nib.in0 share/applications/nib.desktop \
      share/icons/hicolor/scalable/apps/nib.svg; do
    [ -e "$prefix/$file" ] || fail "$file missing"
  done
fi

rm -rf "$prefix"

exit $status
