#!/usr/bin/env bash
# Fails when an executable statically imports a DLL outside the allow-list.
#
#   check-imports.sh EXE...
#
# Vantrel runs elevated, often from a Downloads folder. Static imports are
# resolved by the loader before WinMain can restrict the DLL search, so each
# one must be a DLL that cannot be planted beside the exe:
#   kernel32 user32 gdi32 advapi32 comdlg32 shell32 ole32
#             Known DLLs: Windows maps them from its KnownDLLs section and
#             never searches the exe's folder for them.
#   msvcrt    A Known DLL as well. MinGW-w64 links libgcc, libstdc++ and
#             winpthreads statically, but its C runtime is always the
#             system's msvcrt.dll.
# comctl32 is not a Known DLL and is not allowed: Vantrel delay-loads it
# (cmake/windows-delayload.cmake), so it is loaded after WinMain has limited
# the search to the system folder, and the manifest's activation context
# still gives version 6. Loaded at start, it would keep the unrestricted
# search for the DLLs it loads itself (uxtheme.dll under Wine).
# Anything else must be loaded at run time, after that restriction.
#
# It then checks that every import slot the code calls through is filled in
# the file (scripts/check-import-slots.py): a delay-loaded function whose
# thunk the linker dropped would leave its slot zero and crash on first use.
set -euo pipefail

allowed="kernel32.dll user32.dll gdi32.dll advapi32.dll comdlg32.dll shell32.dll ole32.dll msvcrt.dll"

objdump_tool=objdump
if command -v x86_64-w64-mingw32-objdump >/dev/null; then
  objdump_tool=x86_64-w64-mingw32-objdump
fi

checked=0
failed=0
for exe in "$@"; do
  if [ ! -f "$exe" ]; then
    echo "missing: $exe" >&2
    failed=1
    continue
  fi
  imports=$("$objdump_tool" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name:[[:space:]]*//p' |
    tr "[:upper:]" "[:lower:]" | sort -u) || imports=""
  if [ -z "$imports" ]; then
    echo "no imports found, not a PE executable? $exe" >&2
    failed=1
    continue
  fi
  checked=$((checked + 1))
  echo "$exe imports: ${imports//$'\n'/ }"
  for dll in $imports; do
    case " $allowed " in
      *" $dll "*) ;;
      *)
        echo "  not allowed: $dll" >&2
        failed=1
        ;;
    esac
  done
done

if [ "$checked" -eq 0 ] && [ "$failed" -eq 0 ]; then
  echo "nothing checked" >&2
  exit 1
fi
python3 "$(dirname "${BASH_SOURCE[0]}")/check-import-slots.py" "$@" || failed=1
exit "$failed"
