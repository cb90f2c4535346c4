; SPDX-License-Identifier: GPL-3.0-or-later
; The Windows installer of Korvel-Vistrel (NSIS 3, built on Debian by makensis):
;   makensis -DVERSION=2.1-rc.2 -DSTAGE=<folder with the files> -DFILES=<files.nsh>
;            -DOUTFILE=<setup.exe> packaging/windows/korvel-vistrel.nsi
; For the current user, without administrator rights, unless /AllUsers is given (then for every
; user, in Program Files, after elevation). Silent with /S. The file lists (files.nsh: the
; FILES_INSTALL and FILES_UNINSTALL macros) are made from the staged folder, so the uninstaller
; removes exactly what was installed and leaves anything the user put beside it. The user's
; settings (HKCU\Software\OrvaneZeb\Korvel-Vistrel) and documents are never touched.
; 64-bit, as the programs it installs (and Wine64, which runs it in the tests).
Target amd64-unicode
SetCompressor /SOLID lzma

!define PRODUCT "Korvel-Vistrel"
!define PUBLISHER "Korvel-Vistrel"
!define EXE "korvel-vistrel.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define PROGID_PROJECT "KorvelVistrel.Project"
!define PROGID_CSV "KorvelVistrel.CSV"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_INSTALLMODE_DEFAULT_CURRENTUSER
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT}"
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include "${FILES}"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"

!define MUI_ICON "${STAGE}\ico1.ico"
!define MUI_UNICON "${STAGE}\ico1.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\${EXE}"
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Spanish"
!insertmacro MUI_LANGUAGE "English"

LangString DESC_PROJECT ${LANG_SPANISH} "Proyecto Korvel-Vistrel"
LangString DESC_PROJECT ${LANG_ENGLISH} "Korvel-Vistrel project"
LangString DESC_CSV ${LANG_SPANISH} "Datos de ensayo (CSV)"
LangString DESC_CSV ${LANG_ENGLISH} "Test data (CSV)"

VIProductVersion "2.1.0.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${PRODUCT} installer"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "GPL-3.0-or-later"

Function .onInit
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

; Tells Explorer that file associations changed (SHCNE_ASSOCCHANGED).
!macro NotifyAssociations
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
!macroend

Section "Install"
  SetOutPath "$INSTDIR"
  !insertmacro FILES_INSTALL
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0

  ; Projects open with the program; CSV files offer it under "Open with" without taking them.
  WriteRegStr SHCTX "Software\Classes\.kvproj" "" "${PROGID_PROJECT}"
  WriteRegStr SHCTX "Software\Classes\${PROGID_PROJECT}" "" "$(DESC_PROJECT)"
  WriteRegStr SHCTX "Software\Classes\${PROGID_PROJECT}\DefaultIcon" "" "$INSTDIR\${EXE},0"
  WriteRegStr SHCTX "Software\Classes\${PROGID_PROJECT}\shell\open\command" "" '"$INSTDIR\${EXE}" "%1"'
  WriteRegStr SHCTX "Software\Classes\${PROGID_CSV}" "" "$(DESC_CSV)"
  WriteRegStr SHCTX "Software\Classes\${PROGID_CSV}\DefaultIcon" "" "$INSTDIR\${EXE},0"
  WriteRegStr SHCTX "Software\Classes\${PROGID_CSV}\shell\open\command" "" '"$INSTDIR\${EXE}" "%1"'
  WriteRegStr SHCTX "Software\Classes\.csv\OpenWithProgids" "${PROGID_CSV}" ""
  WriteRegStr SHCTX "Software\Classes\Applications\${EXE}" "FriendlyAppName" "${PRODUCT}"
  WriteRegStr SHCTX "Software\Classes\Applications\${EXE}\SupportedTypes" ".csv" ""
  WriteRegStr SHCTX "Software\Classes\Applications\${EXE}\SupportedTypes" ".kvproj" ""
  WriteRegStr SHCTX "Software\Classes\Applications\${EXE}\shell\open\command" "" '"$INSTDIR\${EXE}" "%1"'

  ; "Apps & features": the uninstaller is told which kind of install it removes.
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${EXE},0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" "$0"
  !insertmacro NotifyAssociations
SectionEnd

; Deletes a key only when nothing else is left in it (no value, no subkey): keys such as .csv
; may hold other programs' entries.
!macro DeleteKeyIfEmpty KEY
  ClearErrors
  EnumRegValue $0 SHCTX "${KEY}" 0
  EnumRegKey $1 SHCTX "${KEY}" 0
  ReadRegStr $2 SHCTX "${KEY}" ""
  ${If} $0 == ""
  ${AndIf} $1 == ""
  ${AndIf} $2 == ""
    DeleteRegKey SHCTX "${KEY}"
  ${EndIf}
!macroend

Section "Uninstall"
  !insertmacro FILES_UNINSTALL
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"

  ; .kvproj is ours only while it still names our program type.
  ReadRegStr $0 SHCTX "Software\Classes\.kvproj" ""
  ${If} $0 == "${PROGID_PROJECT}"
    DeleteRegValue SHCTX "Software\Classes\.kvproj" ""
  ${EndIf}
  !insertmacro DeleteKeyIfEmpty "Software\Classes\.kvproj"
  DeleteRegKey SHCTX "Software\Classes\${PROGID_PROJECT}"
  DeleteRegKey SHCTX "Software\Classes\${PROGID_CSV}"
  DeleteRegValue SHCTX "Software\Classes\.csv\OpenWithProgids" "${PROGID_CSV}"
  !insertmacro DeleteKeyIfEmpty "Software\Classes\.csv\OpenWithProgids"
  !insertmacro DeleteKeyIfEmpty "Software\Classes\.csv"
  DeleteRegKey SHCTX "Software\Classes\Applications\${EXE}"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  !insertmacro NotifyAssociations
SectionEnd
