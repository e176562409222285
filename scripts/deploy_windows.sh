#!/bin/sh
# Puts a Windows program and everything it needs to run into one folder, and packs that folder into a zip:
# what windeployqt puts there, found the same way, from the DLLs each file imports.
#
# Usage: deploy_windows.sh <program.exe> <Qt prefix> <objdump> <DLL folders, colon-separated> <qtbase_de.qm>
#        <folder> <zip> <notices>
#
# The folder gets the program, the Qt platform plug-in (platforms/qwindows.dll) and style plug-in
# (styles/qwindowsvistastyle.dll; Qt 6 prints through Windows' own spooler from Qt6PrintSupport.dll, which
# needs no plug-in), Qt's German texts (translations/qtbase_de.qm), then, until nothing new turns up, every DLL that one of its files
# imports and that is found in the DLL folders (Qt's bin folder, the compiler's run-time libraries). A DLL found
# nowhere must be part of Windows; to tell, the name is looked up among the system DLLs Wine implements.
# Everything is stripped (objdump's sibling strip), as a release folder is. The notices the data's licences ask
# for (packaging/) go in as NOTICES.txt, with Windows line ends and a byte order mark, so that every editor and
# the installer's notices page read it as UTF-8.
set -eu

exe=$1 qt=$2 objdump=$3 search=$4 german=$5 folder=$6 zip=$7 notices=$8
wine_system_dlls=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows

staging="$folder.partial"
rm -rf "$staging"
mkdir -p "$staging/platforms" "$staging/styles" "$staging/translations"
cp "$exe" "$staging/"
cp "$german" "$staging/translations/"
cp "$qt/plugins/platforms/qwindows.dll" "$staging/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$staging/styles/"
# Printing to a real printer goes through Qt's Windows print support plug-in; without it only PDF works.
{ printf '\357\273\277'; sed 's/$/\r/' "$notices"; } >"$staging/NOTICES.txt"

imports_of() {
    "$objdump" -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p'
}

find_dll() {
    old_ifs=$IFS
    IFS=:
    for dir in $search; do
        IFS=$old_ifs
        found=$(find "$dir" -maxdepth 1 -iname "$1" | head -n 1)
        if [ -n "$found" ]; then
            echo "$found"
            return 0
        fi
    done
    IFS=$old_ifs
    return 1
}

missing=""
changed=yes
while [ "$changed" = yes ]; do
    changed=no
    for file in $(find "$staging" \( -iname '*.exe' -o -iname '*.dll' \)); do
        for dll in $(imports_of "$file"); do
            [ -n "$(find "$staging" -maxdepth 1 -iname "$dll")" ] && continue
            if path=$(find_dll "$dll"); then
                cp "$path" "$staging/"
                changed=yes
            elif [ -d "$wine_system_dlls" ] && [ -z "$(find "$wine_system_dlls" -maxdepth 1 -iname "$dll")" ] &&
                ! echo "$dll" | grep -qi '^api-ms-win-'; then
                case " $missing " in *" $dll "*) ;; *) missing="$missing $dll" ;; esac
            fi
        done
    done
done
if [ -n "$missing" ]; then
    echo "deploy_windows: imported but found neither here nor among the system's DLLs:$missing" >&2
    exit 1
fi

# Without their symbol tables and debugging sections: the compiler's libstdc++ alone carries 20 MB of them.
strip=${objdump%objdump}strip
find "$staging" \( -iname '*.exe' -o -iname '*.dll' \) -exec "$strip" --strip-unneeded {} +

rm -rf "$folder"
mv "$staging" "$folder"
rm -f "$zip.partial"
(cd "$(dirname "$folder")" && cmake -E tar cf "$zip.partial" --format=zip "$(basename "$folder")")
mv "$zip.partial" "$zip"
echo "deploy_windows: $zip ($(du -k "$zip" | cut -f1) KiB): $(cd "$folder" && find . -type f | sort | tr '\n' ' ')"
