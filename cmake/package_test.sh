#!/bin/sh
# The Debian packages `make package` builds: they build; lintian finds no
# error and no warning in them; each holds the files of the table below and
# no other; and each program, unpacked into a scratch root, answers
# --version there. With KOV_INSTALL_PACKAGES=1 (CI, on a throwaway machine,
# as root) they are also installed for real with apt-get, run from
# /usr/bin, the kovhub unit is checked by systemd-analyze, and they are
# purged again.
# Run by CTest: package_test.sh SOURCE-DIR SCRATCH-DIR.
set -eu
source=$1
scratch=$(realpath -m "$2")/packages
rm -rf "$scratch"
mkdir -p "$scratch"

status=0
fail() { echo "packages: $*" >&2; status=1; }

"$source/scripts/package.sh" "$scratch/debs" >/dev/null || { echo "packages: the build failed" >&2; exit 1; }
version=$(sed -n 's/^project(kov VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")

# Each package's files, without the folders that hold them.
expected_kovgc="
/usr/bin/kovgc
/usr/share/applications/kovgc.desktop
/usr/share/bash-completion/completions/kovgc
/usr/share/doc/kovgc/changelog.gz
/usr/share/doc/kovgc/copyright
/usr/share/icons/hicolor/scalable/apps/kovgc.svg
/usr/share/kov/kovgc/Kov-Term
/usr/share/man/man1/kovgc.1.gz
/usr/share/metainfo/com.pellmor.kov.kovgc.metainfo.xml"
expected_kovhub="
/usr/bin/kovhub
/usr/bin/kovnet
/usr/lib/systemd/system/kovhub.service
/usr/lib/sysusers.d/kovhub.conf
/usr/share/applications/kovhub.desktop
/usr/share/bash-completion/completions/kovhub
/usr/share/bash-completion/completions/kovnet
/usr/share/doc/kovhub/changelog.gz
/usr/share/doc/kovhub/copyright
/usr/share/icons/hicolor/scalable/apps/kovhub.svg
/usr/share/man/man1/kovhub.1.gz
/usr/share/man/man1/kovnet.1.gz"
expected_nib="
/usr/bin/nib
/usr/share/applications/nib.desktop
/usr/share/bash-completion/completions/nib
/usr/share/doc/nib/changelog.gz
/usr/share/doc/nib/copyright
/usr/share/icons/hicolor/scalable/apps/nib.svg
/usr/share/kov/nib/nib.hlp
/usr/share/kov/nib/nib.in0
/usr/share/man/man1/nib.1.gz
/usr/share/metainfo/com.pellmor.kov.nib.metainfo.xml"
expected_kovdir="
/usr/bin/kovdir
/usr/share/bash-completion/completions/kovdir
/usr/share/doc/kovdir/changelog.gz
/usr/share/doc/kovdir/copyright
/usr/share/man/man1/kovdir.1.gz"
programs_kovgc="kovgc" programs_kovhub="kovhub kovnet" programs_nib="nib" programs_kovdir="kovdir"

packages="kovgc kovhub nib kovdir"
for package in $packages; do
  deb=$scratch/debs/${package}_${version}_$(dpkg --print-architecture).deb
  [ -f "$deb" ] || { fail "$package: no $(basename "$deb")"; continue; }
  # dpkg-shlibdeps named what the programs link against.
  depends=$(dpkg-deb -f "$deb" Depends)
  case $depends in *libc6*) ;; *) fail "$package depends on: $depends" ;; esac

  eval expected=\$expected_$package
  files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' | sort)
  [ "$files" = "$(echo "$expected" | sed '/^$/d')" ] || fail "$package holds:
$files"

  root=$scratch/root-$package
  dpkg-deb -x "$deb" "$root"
  # The changelog's latest entry is this version's.
  zcat "$root/usr/share/doc/$package/changelog.gz" | head -n 1 | grep -q "^kov ($version) " ||
    fail "$package: the changelog does not begin with version $version"
  eval programs=\$programs_$package
  for program in $programs; do
    answer=$("$root/usr/bin/$program" --version 2>&1) || fail "$program --version failed: $answer"
    [ "$answer" = "$program (Kov suite) $version" ] || fail "$program --version: $answer"
  done
done

# Lintian: no error and no warning (its whole report when there is one).
if ! lintian --fail-on error,warning "$scratch"/debs/*.deb >"$scratch/lintian" 2>&1; then
  fail "lintian:
$(cat "$scratch/lintian")"
fi

if [ "${KOV_INSTALL_PACKAGES:-}" = 1 ]; then
  echo "installing the packages for real"
  export DEBIAN_FRONTEND=noninteractive
  if apt-get install -y -q --no-install-recommends "$scratch"/debs/*.deb >"$scratch/apt" 2>&1; then
    for program in kovgc kovhub kovnet nib kovdir; do
      answer=$("/usr/bin/$program" --version 2>&1) || fail "/usr/bin/$program --version failed: $answer"
      [ "$answer" = "$program (Kov suite) $version" ] || fail "/usr/bin/$program --version: $answer"
    done
    getent passwd kovhub >/dev/null || fail "no system user kovhub"
    [ "$(systemctl is-enabled kovhub.service 2>&1)" = enabled ] || fail "kovhub.service is not enabled"
    systemd-analyze verify /usr/lib/systemd/system/kovhub.service >"$scratch/verify" 2>&1 ||
      fail "systemd-analyze verify: $(cat "$scratch/verify")"
    apt-get purge -y -q $packages >"$scratch/apt" 2>&1 || fail "apt-get purge: $(cat "$scratch/apt")"
    for program in kovgc kovhub kovnet nib kovdir; do
      [ ! -e "/usr/bin/$program" ] || fail "/usr/bin/$program is left after the purge"
    done
  else
    fail "apt-get install: $(cat "$scratch/apt")"
  fi
fi

[ "$status" -ne 0 ] || rm -rf "$scratch"
exit $status
