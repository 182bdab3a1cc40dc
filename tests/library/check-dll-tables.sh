#!/usr/bin/env bash
# Checks the Windows DLL's export and import tables, read with the toolchain's objdump, and the
# library's objects:
#  - the marker is exported under its undecorated name;
#  - every other export belongs to an exported class of the library (no internal helper);
#  - the DLL imports only from the system and the host framework: the compiler's runtime (libgcc,
#    libstdc++, winpthread) is linked into it, so no runtime DLL must be shipped beside it;
#  - DisableThreadLibraryCalls is not imported: MinGW's default entry point, unlike the runtime the
#    library was written for, leaves the per-thread attach and detach notices on; we take this as
#    the toolchain's and add no entry point of our own to change it;
#  - no object of the library defines an entry point or a static initialiser.
# Usage: check-dll-tables.sh OBJDUMP NM DLL HOST_DLL_NAME "OBJECT;OBJECT;..."
set -euo pipefail
objdump="$1" nm="$2" dll="$3" host_dll="$4"
IFS=';' read -r -a objects <<<"$5"
cxxfilt="${objdump%objdump}c++filt"
marker=BRELLOX_ZIRA2_INTERNAL_KEPTQVGenericCmd
system_dlls='KERNEL32.dll|msvcrt.dll'
fail=0

tables=$("$objdump" -p "$dll")
exports=$(awk '/^\[Ordinal\/Name Pointer\] Table/ {on = 1; next} on && /^[ \t]*\[/ {print $NF; next} on {on = 0}' <<<"$tables")
imports=$(awk '/^The Import Tables/ {on = 1} /^(There is an export table|The Export Tables|The Function Table)/ {on = 0} on' <<<"$tables")

grep -qx "$marker" <<<"$exports" || { echo "the undecorated marker is not exported"; fail=1; }
strays=$("$cxxfilt" <<<"$exports" |
  grep -v -E "^$marker\$|^(vtable for |typeinfo for |typeinfo name for )?KEPVALGeneric[A-Za-z_]*(::|\$)" || true)
if [ -n "$strays" ]; then echo "exports that belong to no exported class:"; echo "$strays"; fail=1; fi

dlls=$(awk '/DLL Name:/ {print $3}' <<<"$imports")
others=$(grep -v -x -E "$system_dlls|$host_dll" <<<"$dlls" || true)
if [ -n "$others" ]; then echo "DLLs imported beyond the system and $host_dll:"; echo "$others"; fail=1; fi
if grep -qw DisableThreadLibraryCalls <<<"$imports"; then
  echo "DisableThreadLibraryCalls is imported: the entry point has changed; see docs/windows.md"; fail=1
fi

for object in "${objects[@]}"; do
  own=$("$nm" "$object" | grep -E ' [TD] (DllMain|DllEntryPoint|_?DllMainCRTStartup)$| _GLOBAL__sub_I' || true)
  if [ -n "$own" ]; then echo "$(basename "$object") brings start-up code of its own:"; echo "$own"; fail=1; fi
done

[ "$fail" -eq 0 ] && echo "DLL tables: marker exported undecorated, no internal helper, imports only" \
  "$(tr '\n' ' ' <<<"$dlls")(no DisableThreadLibraryCalls), no start-up code of our own"
exit "$fail"
