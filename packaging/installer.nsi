; The Windows installer: installs the program folder for the current user, without administrator rights,
; into %LOCALAPPDATA%\Programs\Tafelweiser, with a Start menu entry, a desktop shortcut if the user ticks it,
; and an entry under installed apps. scripts/make_installer.sh runs makensis on it with the defines below,
; and with the lists of the folder's files it generates, so the uninstaller removes exactly those.
;
;   VERSION          the project version (1.0.0)
;   CREDIT           the maker's credit line, shown as the publisher
;   FOLDER           the program folder, as it is zipped (with NOTICES.txt)
;   ICON             the program's icon (.ico)
;   INSTALL_FILES    the generated File commands
;   UNINSTALL_FILES  the generated Delete and RMDir commands
;   OUTFILE          the installer to write
;
; Signing would go here: !finalize and !uninstfinalize run a signing command on the installer and on the
; uninstaller it carries once makensis has written them (docs/windows.md says how, under "The zip and the
; installer, built here").

Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include MUI2.nsh
!include FileFunc.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tafelweiser"

Name "Tafelweiser"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Tafelweiser"
; A second installation goes where the first one went.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Tafelweiser ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC

!define MUI_WELCOMEPAGE_TEXT "Dieser Assistent installiert Tafelweiser ${VERSION} für Ihr Benutzerkonto; dazu sind keine Administratorrechte nötig.$\r$\n$\r$\nKlicken Sie auf Weiter, um fortzufahren."
!insertmacro MUI_PAGE_WELCOME
; The notices the data's licences ask for: to read, not to accept.
!define MUI_PAGE_HEADER_TEXT "Lizenz und Herkunft der Daten"
!define MUI_PAGE_HEADER_SUBTEXT "Woher die Daten von Tafelweiser stammen und unter welchen Lizenzen sie stehen."
!define MUI_LICENSEPAGE_TEXT_TOP "Diese Hinweise liegen auch als NOTICES.txt im Programmordner."
!define MUI_LICENSEPAGE_TEXT_BOTTOM "Klicken Sie auf Weiter, um fortzufahren."
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "${FOLDER}/NOTICES.txt"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\tafelweiser.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Tafelweiser starten"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "German"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_GERMAN} "ProductName" "Tafelweiser"
VIAddVersionKey /LANG=${LANG_GERMAN} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_GERMAN} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_GERMAN} "CompanyName" "${CREDIT}"
VIAddVersionKey /LANG=${LANG_GERMAN} "LegalCopyright" "${CREDIT}"
VIAddVersionKey /LANG=${LANG_GERMAN} "FileDescription" "Tafelweiser ${VERSION} installieren"

; Removes the folders from $0 up to and including $1, each only if empty; with $1 empty, $0 alone.
!macro RemoveCreatedFolders un
Function ${un}RemoveCreatedFolders
    ${un}remove_next:
    RMDir "$0"
    StrCmp "$1" "" ${un}removed
    StrCmp "$0" "$1" ${un}removed
    ${GetParent} "$0" $0
    StrCmp "$0" "" ${un}removed ${un}remove_next
    ${un}removed:
FunctionEnd
!macroend
!insertmacro RemoveCreatedFolders ""
!insertmacro RemoveCreatedFolders "un."

; Installing over an installed version first runs its uninstaller, where it is, and waits for it, so that
; no file of the old version stays behind. Run in place (_?=) it cannot delete itself and the folder it
; lies in; that is done here.
Function RemovePrevious
    ReadRegStr $2 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "CreatedFolder"
    StrCmp "$2" "" previous_done
    IfFileExists "$2\uninstall.exe" 0 previous_done
    ExecWait '"$2\uninstall.exe" /S _?=$2'
    Delete "$2\uninstall.exe"
    StrCpy $0 "$2"
    Call RemoveCreatedFolders
    previous_done:
FunctionEnd

Section "Tafelweiser" SectionProgram
    SectionIn RO
    Call RemovePrevious
    ; The outermost folder of the installation folder that does not exist yet: the uninstaller removes
    ; the folders up to it, and no folder that was there before.
    StrCpy $0 "$INSTDIR"
    StrCpy $1 ""
    created_next:
    IfFileExists "$0\*.*" created_found
    StrCpy $1 "$0"
    ${GetParent} "$0" $0
    StrCmp "$0" "" created_found created_next
    created_found:

    !include "${INSTALL_FILES}"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\Tafelweiser.lnk" "$INSTDIR\tafelweiser.exe"

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Tafelweiser"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${CREDIT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tafelweiser.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    ; The installed folder's size, the uninstaller included, for the entry under installed apps.
    ${GetSize} "$INSTDIR" "/S=0K" $2 $3 $4
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $2
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    StrCmp "$1" "" +2
    WriteRegStr HKCU "${UNINSTALL_KEY}" "CreatedFolder" "$1"
SectionEnd

Section /o "Verknüpfung auf dem Desktop" SectionDesktop
    CreateShortcut "$DESKTOP\Tafelweiser.lnk" "$INSTDIR\tafelweiser.exe"
    ; The uninstaller removes the desktop shortcut only if this installer made it.
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DesktopShortcut" "$DESKTOP\Tafelweiser.lnk"
SectionEnd

Section "Uninstall"
    !include "${UNINSTALL_FILES}"
    Delete "$INSTDIR\uninstall.exe"
    Delete "$SMPROGRAMS\Tafelweiser.lnk"
    ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "DesktopShortcut"
    StrCmp "$0" "" +2
    Delete "$0"
    ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "CreatedFolder"
    StrCpy $0 "$INSTDIR"
    Call un.RemoveCreatedFolders
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
