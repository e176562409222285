#!/usr/bin/env bash
# The Windows installer under Wine, in a fresh prefix of its own: a silent install for the current user, the
# Start menu entry and what it points at, the installed program's main window started from it, the entry under
# installed apps, a second install over the first, and a silent uninstall after which the prefix holds what it
# held before. Everything started here ends with the test, the prefix's wineserver included.
#
# Usage: tst_wine_installer.sh <setup.exe> <version> <publisher> <link_target.exe> <installer.nsi> <icon.ico>
#
# An older version to install over is made here from the installer's script with a folder of three files,
# one of which the current version does not have.
#
# Where Wine is not Windows, and what the checks do because of it:
# - Every Wine user may do what an administrator may, so a need for administrator rights would go unnoticed.
#   The test checks its signs instead: the installer's manifest asks for none (asInvoker), and nothing outside
#   the user's profile, on the disk or in the machine's registry (HKEY_LOCAL_MACHINE), changes.
# - Wine links a new prefix's Desktop and Documents to the Linux user's own folders, and its menu builder turns
#   Start menu shortcuts into Linux menu entries. The test gives Wine a home of its own and turns the menu
#   builder off, so that nothing reaches the machine's user.
# - An NSIS uninstaller copies itself to the temporary folder and runs from there, so the process started ends
#   at once; as on Windows, the test waits for the copy, here by waiting for the prefix's last process. The
#   copy is left in the temporary folder, so the temporary folders are left out of the comparison.
# - The uninstall entry is read with Wine's reg.exe; Windows' "Apps" list shows the same values.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/common.sh"
source "$here/wine_common.sh"
setup=$(realpath "$1") version=$2 publisher=$3 link_target=$(realpath "$4") nsi=$(realpath "$5") icon=$(realpath "$6")
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tafelweiser'

[ -f "$setup" ] || fail "$setup is missing; build the windows_package target first"
for tool in wine wineserver; do
    command -v "$tool" >/dev/null || fail "$tool is missing; run scripts/install_deps.sh windows"
done

fail() {
    echo "FAILED: $*" >&2
    [ -s "$scratch/program.log" ] && { echo "--- program.log:" >&2; tail -n 20 "$scratch/program.log" >&2; }
    exit 1
}

export HOME="$scratch/home"
mkdir -p "$HOME"
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_DESKTOP_DIR
cleanup_first+=(wine_session_end)
wine_session_begin "$scratch/prefix"
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
drive="$WINEPREFIX/drive_c"
profile=$(cd "$drive/users" && find . -mindepth 1 -maxdepth 1 -type d ! -name Public | sed 's|^\./||' | head -n 1)
[ -n "$profile" ] || fail "the prefix has no user profile under drive_c/users"
folder="$drive/users/$profile/AppData/Local/Programs/Tafelweiser"
start_menu="$drive/users/$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
shortcut="$start_menu/Tafelweiser.lnk"

# Every file and folder of drive C: but the temporary ones (Wine's %TEMP% is users\<user>\Temp), one a line.
disk_listing() {
    (cd "$drive" && find . \( -ipath './windows/temp' -o -ipath "./users/$profile/Temp" \
        -o -ipath "./users/$profile/AppData/Local/Temp" \) -prune -o -print | LC_ALL=C sort)
}
# The registry as Wine keeps it (user.reg, system.reg), written out by stopping the prefix's wineserver.
registry_mentions() {
    wineserver -k 2>/dev/null || true
    wineserver -w
    grep -il tafelweiser "$WINEPREFIX"/*.reg | xargs -r -n 1 basename || true
}
# A value of the uninstall entry, as reg.exe prints it; nothing when the entry or value does not exist.
uninstall_value() {
    wine reg query "$uninstall_key" /v "$1" 2>/dev/null | tr -d '\r' |
        sed -nE "s/^ +$1 +REG_[A-Z_]+ +(.*)$/\1/p"
}
run_silently() {
    local rc=0
    wine "$@" >>"$scratch/wine.log" 2>&1 || rc=$?
    # The uninstaller's copy outlives the process started; the prefix's last process is the end of it.
    wineserver -w
    return "$rc"
}

# The manifest Windows reads before it starts the installer: no elevation asked for.
grep -aq 'level="asInvoker"' "$setup" ||
    fail "the installer's manifest asks for more than the user's rights: $(grep -ao 'level="[A-Za-z]*"' "$setup")"

# A bystander in each place the installer writes to, which it must leave alone.
mkdir -p "$drive/users/$profile/AppData/Local/Programs/Andere" "$start_menu"
echo keep >"$drive/users/$profile/AppData/Local/Programs/Andere/keep.txt"
echo keep >"$start_menu/Andere.lnk"
before_disk=$(disk_listing)
[ -z "$(registry_mentions)" ] || fail "the fresh prefix already mentions Tafelweiser: $(registry_mentions)"

# --- An older version, then this one over it, silently, for the current user.
old="$scratch/tafelweiser-0.9.0-win64"
mkdir -p "$old"
cp "$link_target" "$old/tafelweiser.exe"
echo notices >"$old/NOTICES.txt"
echo "only in 0.9.0" >"$old/old-only.txt"
"$here/../../scripts/make_installer.sh" "$nsi" "$old" 0.9.0 "$publisher" "$icon" "$scratch/old-setup.exe" \
    >"$scratch/old-setup.log" 2>&1 || fail "the older installer did not build: $(cat "$scratch/old-setup.log")"
run_silently "$scratch/old-setup.exe" /S || fail "the older version's silent install ended with $?"
[ -f "$folder/old-only.txt" ] && [ "$(uninstall_value DisplayVersion)" = 0.9.0 ] ||
    fail "the older version did not install: $(ls "$folder" 2>&1), version '$(uninstall_value DisplayVersion)'"
run_silently "$setup" /S || fail "the silent install ended with $?: $(tail -n 5 "$scratch/wine.log")"
[ ! -e "$folder/old-only.txt" ] || fail "installing over the older version left its file old-only.txt"
[ -f "$folder/tafelweiser.exe" ] || fail "no tafelweiser.exe in %LOCALAPPDATA%\\Programs\\Tafelweiser"
[ -f "$folder/NOTICES.txt" ] || fail "the installed folder lacks NOTICES.txt, the data's notices"
outside=$(comm -13 <(echo "$before_disk") <(disk_listing) | grep -v "^\./users/$profile/" || true)
[ -z "$outside" ] || fail "the install wrote outside the user's profile: $outside"
[ -z "$(find "$drive/users" -iname 'Tafelweiser*.lnk' ! -path "$shortcut")" ] ||
    fail "the silent install made a shortcut beside the Start menu's: $(find "$drive/users" -iname 'Tafelweiser*.lnk')"

# The Start menu entry points, as the shell reads it, at the installed program, in its folder.
[ -f "$shortcut" ] || fail "no Start menu entry Tafelweiser: $(ls "$start_menu")"
mapfile -t link < <(wine "$link_target" "$(windows_path "$shortcut")" 2>>"$scratch/wine.log" | tr -d '\r')
windows_folder="C:\\users\\$profile\\AppData\\Local\\Programs\\Tafelweiser"
[ "${link[0],,}" = "${windows_folder,,}\\tafelweiser.exe" ] ||
    fail "the Start menu entry points at '${link[0]:-nothing}', not $windows_folder\\tafelweiser.exe"
[ "${link[1],,}" = "${windows_folder,,}" ] || fail "the Start menu entry starts in '${link[1]:-nothing}'"

# The entry under installed apps.
[ "$(uninstall_value DisplayName)" = Tafelweiser ] || fail "the uninstall entry's name is '$(uninstall_value DisplayName)'"
[ "$(uninstall_value DisplayVersion)" = "$version" ] ||
    fail "the uninstall entry's version is '$(uninstall_value DisplayVersion)', the installer's $version"
[ "$(uninstall_value Publisher)" = "$publisher" ] || fail "the uninstall entry's publisher is '$(uninstall_value Publisher)'"
[ "$(uninstall_value DisplayIcon)" = "$windows_folder\\tafelweiser.exe,0" ] ||
    fail "the uninstall entry's icon is '$(uninstall_value DisplayIcon)'"
[ "$(uninstall_value UninstallString)" = "\"$windows_folder\\uninstall.exe\"" ] ||
    fail "the uninstall entry's uninstaller is '$(uninstall_value UninstallString)'"
[ "$(uninstall_value QuietUninstallString)" = "\"$windows_folder\\uninstall.exe\" /S" ] ||
    fail "the uninstall entry's silent uninstaller is '$(uninstall_value QuietUninstallString)'"
[ -f "$folder/uninstall.exe" ] || fail "the uninstaller the entry names is missing"
# reg.exe prints a DWORD in hexadecimal; the size is the bytes of the installed folder, within 10 %.
size=$(($(uninstall_value EstimatedSize)))
actual=$(du -sk --apparent-size "$folder" | cut -f1)
[ $((size * 10)) -ge $((actual * 9)) ] && [ $((size * 10)) -le $((actual * 11)) ] ||
    fail "the uninstall entry gives $size KiB, the folder holds $actual KiB"
machine=$(registry_mentions | grep -v '^user\.reg$' || true)
[ -z "$machine" ] || fail "the install wrote to the machine's registry: $machine"

# --- The installed program, started from its Start menu entry as the shell starts it: its main window.
run_installed_program() {
    local deadline=$((SECONDS + wait_cap))
    start_program wine start /wait /unix "$shortcut"
    # Wine may size the window after it maps it.
    until has_size "$window" 440 65; do
        [ "$SECONDS" -lt "$deadline" ] ||
            fail "$1: the main window is $(geometry_of "$window" | cut -d' ' -f3-4 | tr ' ' x), expected 440x65"
        sleep 0.05
    done
    close_with_alt_f4 "$window" "$app" || fail "$1: Alt+F4 did not end the program"
    wait_for_exit "$app"
    [ "$exit_code" = 0 ] || fail "$1: the program ended with $exit_code after Alt+F4"
    wineserver -w
}
start_display
run_installed_program "installed"

# --- Installing again over the same version repairs it: a damaged program file is replaced.
checksums=$(cd "$folder" && find . -type f ! -name uninstall.exe -exec md5sum {} + | LC_ALL=C sort -k 2)
echo damaged >"$folder/tafelweiser.exe"
run_silently "$setup" /S || fail "installing over the installed program ended with $?"
[ "$(cd "$folder" && find . -type f ! -name uninstall.exe -exec md5sum {} + | LC_ALL=C sort -k 2)" = "$checksums" ] ||
    fail "installing over it did not restore the installed files"
[ "$(uninstall_value DisplayVersion)" = "$version" ] || fail "after installing over it the entry's version is '$(uninstall_value DisplayVersion)'"
run_installed_program "installed over itself"

# --- Silent uninstall: every file, folder, shortcut and registry value gone, the bystanders kept, and the
# user's collection of seen codes (in %APPDATA%\Tafelweiser, the user's own data) left where it is.
collection="$drive/users/$profile/AppData/Roaming/Tafelweiser/gesehen.txt"
mkdir -p "$(dirname "$collection")"
printf 'Tafelweiser-Sammlung 1\nKS 2026-12-17 2026-12-17T18:30:12.345Z\n' >"$collection"
kept=$(md5sum <"$collection")
run_silently "$folder/uninstall.exe" /S || fail "the silent uninstall ended with $?"
[ -f "$collection" ] && [ "$(md5sum <"$collection")" = "$kept" ] ||
    fail "the uninstall removed or changed the user's collection in %APPDATA%\\Tafelweiser"
rm -r "$(dirname "$collection")"
after_disk=$(disk_listing)
[ "$after_disk" = "$before_disk" ] ||
    fail "after the uninstall the disk differs from before the install:"$'\n'"$(diff <(echo "$before_disk") <(echo "$after_disk"))"
left=$(registry_mentions)
[ -z "$left" ] || fail "after the uninstall the registry still mentions Tafelweiser: $left: $(grep -i -B 3 tafelweiser "$WINEPREFIX/$left" | head -n 20)"

# --- Where %LOCALAPPDATA%\Programs did not exist, the installer made it, and the uninstaller removes it again.
programs="$drive/users/$profile/AppData/Local/Programs"
rm -r "$programs"
run_silently "$setup" /S || fail "the silent install without a Programs folder ended with $?"
[ -f "$folder/tafelweiser.exe" ] || fail "without a Programs folder nothing was installed"
run_silently "$folder/uninstall.exe" /S || fail "the silent uninstall ended with $? (no Programs folder before)"
[ ! -e "$programs" ] || fail "the uninstaller left the Programs folder the installer made: $(find "$programs")"

echo "PASSED: under Wine the installer ($(du -k "$setup" | cut -f1) KiB) installed $version silently for the user" \
    "alone, the Start menu entry starts the installed program (440x65 main window), the uninstall entry names" \
    "version, publisher, icon, size and uninstaller; it replaced an older version and repaired itself; the" \
    "silent uninstall left the prefix as it was, down to the Programs folder where the installer made it"
