#!/bin/sh
# A Windows program runs alone on a clean Windows when it needs no library beyond the
# system's own: fails when the program imports any other DLL.
#   check_imports.sh OBJDUMP PROGRAM.exe
set -eu
objdump=$1
program=$2
imports=$("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p')
if [ -z "$imports" ]; then
    echo "no imports found in $program" >&2
    exit 1
fi
status=0
for dll in $imports; do
    case $(echo "$dll" | tr '[:upper:]' '[:lower:]') in
    kernel32.dll | msvcrt.dll | shell32.dll) ;;
    *) echo "$program needs $dll, which a clean Windows lacks" >&2; status=1 ;;
    esac
done
exit $status
