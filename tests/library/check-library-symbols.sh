#!/usr/bin/env bash
# Checks the built library's dynamic symbol table and start-up code:
#  - the marker is exported under its undecorated name;
#  - every other exported symbol belongs to an exported class of the library (no internal helper);
#  - no static initialiser exists (no code runs when the module is loaded).
set -euo pipefail
lib="$1"
fail=0
# grep reads all of nm's output (no -q): an early exit would kill nm with SIGPIPE under pipefail.
nm -D --defined-only "$lib" | grep ' T BRELLOX_ZIRA2_INTERNAL_KEPTQVGenericCmd$' >/dev/null ||
  { echo "the undecorated marker is not exported"; fail=1; }
# Instances of the standard library's templates, which a compiler may emit as weak symbols with the
# standard library's default visibility (clang does at -O0), are no helpers of ours.
strays=$(nm -D --defined-only "$lib" |
  awk '!($2 ~ /^[WV]$/ && $3 ~ /^_ZN?K?(St|S[abdios]|9__gnu_cxx)/) { print $3 }' | c++filt |
  grep -v -E '^BRELLOX_ZIRA2_INTERNAL_KEPTQVGenericCmd$|^(vtable for |typeinfo for |typeinfo name for )?KEPVALGeneric[A-Za-z_]*(::|$)' |
  grep -v -E '^(_init|_fini|__bss_start|_edata|_end|__odr_asan\..*)$' || true)
if [ -n "$strays" ]; then echo "symbols exported that belong to no exported class:"; echo "$strays"; fail=1; fi
if nm "$lib" | grep '_GLOBAL__sub_I' >/dev/null; then
  echo "the library has static initialisers:"; nm -C "$lib" | grep '_GLOBAL__sub_I'; fail=1
fi
[ "$fail" -eq 0 ] && echo "library symbols: marker exported, no internal helper, no static initialiser"
exit "$fail"
