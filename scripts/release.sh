#!/usr/bin/env bash
# Makes the release of the checked-out commit in build/release:
# Vantrel-<version>-win64.zip, Vantrel-<version>-win32.zip and SHA256SUMS.
#
# Each edition is built twice, from two clean copies of the commit in two
# unrelated folders; the two Vantrel.exe must be byte-identical, or nothing
# is released. (This check lives here rather than in scripts/test.sh: four
# more clean builds would roughly double the test command's time.) Each
# packed Vantrel.exe is then started under Wine from an unpacking of its own
# zip, on an Xvfb display of its own and in the prefix build/release-wine: the
# started process must show its main window, and no other window (a message
# box at start), and close cleanly on the close command, or nothing is
# released: every failing path deletes the zips.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
# shellcheck source=scripts/wine-env.sh
source scripts/wine-env.sh
# A prefix of its own, so that closing the started program by its name never
# reaches one that scripts/run.sh started in build/wine.
vantrel_use_prefix "$PWD/build/release-wine"

out=$PWD/build/release
second_root=
making=
released=
started_wine=
# Every way out but the last line leaves no zip and no SHA256SUMS behind.
finish() {
  trap '' INT TERM  # a signal to the whole group must not cut the cleanup short
  if [ -n "$making" ] && [ -z "$released" ]; then
    rm -f "$out"/Vantrel-*.zip "$out/SHA256SUMS"
    echo "release: failed or interrupted; no zip is released" >&2
  fi
  [ -z "$started_wine" ] || vantrel_end_wine
  vantrel_stop_xvfb
  [ -z "$second_root" ] || rm -rf "$second_root"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Status 3: only 32-bit programs could not be set up; the i686 steps say so.
scripts/setup.sh || [ $? -eq 3 ]

jobs=$(nproc)
commit=$(git rev-parse HEAD)
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "release: uncommitted changes are left out; releasing commit ${commit:0:12}" >&2
fi

making=1
rm -rf "$out"
mkdir -p "$out"
second_root=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-release.XXXXXX")
first=$out/source
second=$second_root/another/folder/vantrel
for copy in "$first" "$second"; do
  mkdir -p "$copy"
  git archive "$commit" | tar -x -C "$copy"
done

for edition in win64 win32; do
  echo "== $edition: two clean builds"
  for copy in "$first" "$second"; do
    (cd "$copy" && cmake --preset "$edition" >/dev/null &&
      cmake --build --preset "$edition" -j"$jobs" --target Vantrel >/dev/null)
  done
  if ! cmp "$first/build/$edition/Vantrel.exe" "$second/build/$edition/Vantrel.exe"; then
    echo "release: the two $edition builds of Vantrel.exe differ" >&2
    exit 1
  fi
  echo "the two builds of $edition Vantrel.exe are byte-identical"
  (cd "$first" && cpack --preset "$edition" >/dev/null)
  mv "$first/build/$edition/release/"Vantrel-*-"$edition".zip "$out/"
done

echo "== each packed Vantrel.exe shows its main window and closes"
if ! vantrel_runs_32bit; then
  echo "release: the i686 edition cannot be started here: $(vantrel_32bit_refusal)" >&2
  exit 1
fi
vantrel_start_xvfb
started_wine=1
vantrel_init_prefix
for zip in "$out"/Vantrel-*.zip; do
  unpacked=$second_root/started/$(basename "$zip" .zip)
  mkdir -p "$unpacked"
  python3 -m zipfile -e "$zip" "$unpacked"
  exe=$(find "$unpacked" -name Vantrel.exe -print -quit)
  if [ -z "$exe" ] || ! vantrel_show_then_close "$exe"; then
    echo "release: $(basename "$zip") is not released: its Vantrel.exe did not start and close cleanly" >&2
    exit 1
  fi
  echo "$(basename "$zip"): Vantrel.exe started, showed its main window alone and closed"
done

(cd "$out" && sha256sum Vantrel-*.zip >SHA256SUMS && rm -rf source)
released=1
echo "Release in $out:"
ls -l "$out"
