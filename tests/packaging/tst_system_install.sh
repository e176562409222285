#!/usr/bin/env bash
# The package as a user installs it: `apt install ./file.deb` into this very
# system, the program started from its menu entry, then `dpkg -r`, after which
# nothing of it is left. The package is removed again however the test ends.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/common.sh"
source "$here/package_common.sh"
cpack=$1 build=$2 app_id=$3

[ "$(id -u)" = 0 ] || skip "installing into the system needs root; tst_package_tree checks the unpacked package"
command -v apt-get >/dev/null || skip "apt-get is not available"
status() { dpkg-query -W -f='${Status}' tafelweiser 2>/dev/null || true; }
present() {
    case "$(status)" in
        "" | *" not-installed") return 1 ;;
    esac
}
! present ||
    skip "a tafelweiser package is already here ($(status)); the test leaves it alone"

deb=$(build_package "$cpack" "$build")
# Only the package itself may come in: no downloads, no other package changed.
plan=$(apt-get install -s "$deb" 2>&1) || fail "apt would not install the package: $plan"
others=$(echo "$plan" | awk '/^(Inst|Remv|Conf)/ && $2 != "tafelweiser" {print $2}' | paste -sd' ' -)
[ -z "$others" ] || skip "installing would also change: $others"

# Directories the package brings that the system does not have yet must go with it.
dpkg-deb -c "$deb" | awk '{print substr($6, 2)}' >"$scratch/entries"
while read -r entry; do
    [ -e "$entry" ] || echo "$entry"
done <"$scratch/entries" >"$scratch/new_entries"

# Another package manager (a build beside the tests installing its packages) may hold the lock for minutes;
# only a lock held past the cap is a fault.
lock_cap=600
dpkg_retry() {
    local deadline=$((SECONDS + lock_cap))
    until "$@" >"$scratch/dpkg.log" 2>&1; do
        grep -q 'lock' "$scratch/dpkg.log" && [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 1
    done
}
installed=0
remove_package() {
    if [ "$installed" = 1 ] && present; then
        dpkg_retry dpkg -r tafelweiser || echo "could not remove tafelweiser: $(cat "$scratch/dpkg.log")" >&2
    fi
    cleanup
}
trap remove_package EXIT

installed=1
dpkg_retry env DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o DPkg::Lock::Timeout="$lock_cap" "$deb" ||
    fail "apt-get install $deb failed: $(cat "$scratch/dpkg.log")"
[ "$(status)" = "install ok installed" ] || fail "after apt-get install the package is '$(status)'"

desktop="/usr/share/applications/$app_id.desktop"
validate_desktop_data "$desktop" "/usr/share/metainfo/$app_id.metainfo.xml"

# The menu's command on the system's PATH, with /usr/bin ahead of any local install.
exec_line=$(desktop_key "$desktop" Exec)
[ "$(PATH="/usr/bin:$PATH" command -v "${exec_line%% *}")" = /usr/bin/tafelweiser ] ||
    fail "Exec=$exec_line does not run /usr/bin/tafelweiser"
start_display
# shellcheck disable=SC2086 # the command line splits into words, as the menu splits it
start_program env PATH="/usr/bin:$PATH" $exec_line
close_and_check_exit "$app" "$window"

dpkg_retry dpkg -r tafelweiser || fail "dpkg -r tafelweiser failed: $(cat "$scratch/dpkg.log")"
! present || fail "after dpkg -r the package is '$(status)'"
left=$(while read -r entry; do [ ! -e "$entry" ] || echo "$entry"; done <"$scratch/new_entries" | paste -sd' ' -)
[ -z "$left" ] || fail "dpkg -r left behind: $left"
echo "PASSED: apt installed $(basename "$deb") alone, its menu command showed the window and ended with 0, dpkg -r removed all of it"
