; Speklor's installer for 64-bit Windows, built by scripts/package-windows:
;   makensis -DPRODUCT=Product.nsh -DFILES=Files.nsh -DLICENSE=LICENSE.txt -DOUTFILE=setup.exe speklor.nsi
; PRODUCT holds the version and publisher (written by CMake), FILES the file lists of
; the staging folder (packaging/windows/write-file-lists), LICENSE the licence page.
;
; What it writes, and the uninstaller removes again:
;   $INSTDIR (Program Files\Speklor): the module, the frei0r filter with the Kdenlive
;     description and the Shotcut panel, the licence and README-WINDOWS.txt
;   Common Files\OFX\Plugins\Speklor.ofx.bundle: the OpenFX plug-in
;   Shotcut's folder: lib\frei0r-1\speklor.dll, share\shotcut\qml\filters\speklor\
;   Kdenlive's folder: bin\lib\frei0r-1\speklor.dll, bin\data\kdenlive\effects\frei0r_speklor.xml
;   the Apps & features entry, which also records the editors' folders it copied into
;     and every folder it had to create (removed again only if empty).
; No environment variable is set. Command-line options (with /S for a silent install):
;   /SHOTCUT=DIR, /KDENLIVE=DIR   the editor's install folder, instead of the one found
;                                 (spaces need no quotes; double quotes are taken off)
;   /SHOTCUT=none, /KDENLIVE=none copy nothing into that editor
;   /D=DIR                        the install folder (last, unquoted, as NSIS wants it)

!include "${PRODUCT}"
!include "${FILES}"

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include x64.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Speklor"
; Where the editors' own installers record their folders.
!define SHOTCUT_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Shotcut_is1"
!define KDENLIVE_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kdenlive"

Name "Speklor ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Speklor"
BrandingText "Speklor ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Speklor"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "Speklor ${VERSION} Setup"
VIAddVersionKey "LegalCopyright" "${PUBLISHER}"

!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Var ShotcutDir
Var KdenliveDir
Var CreatedFolders

; Fails the install with a message (shown unless silent) and exit status 2.
!macro Fail TEXT
  MessageBox MB_ICONSTOP|MB_OK "${TEXT}" /SD IDOK
  SetErrorLevel 2
  Quit
!macroend

; Creates FOLDER if it is missing, and records it so the uninstaller removes it again.
; Called parent first, so that the uninstaller's reverse order removes the deepest first.
!macro RecordedFolder FOLDER
  ${IfNot} ${FileExists} "${FOLDER}\*.*"
    CreateDirectory "${FOLDER}"
    IntOp $CreatedFolders $CreatedFolders + 1
    WriteRegStr HKLM "${UNINSTALL_KEY}" "CreatedFolder$CreatedFolders" "${FOLDER}"
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "CreatedFolders" $CreatedFolders
  ${EndIf}
!macroend

; $0 without the double quotes around it, if it has them (a quoted option value, a
; quoted command in the registry).
Function Unquote
  StrCpy $1 $0 1
  StrCpy $2 $0 1 -1
  StrLen $3 $0
  ${If} $1 == '"'
  ${AndIf} $2 == '"'
  ${AndIf} $3 >= 2
    StrCpy $0 $0 -1 1
  ${EndIf}
FunctionEnd

; $0 without a trailing backslash (Inno Setup records its folders with one).
Function TrimSlash
  StrCpy $1 $0 1 -1
  ${If} $1 == "\"
    StrCpy $0 $0 -1
  ${EndIf}
FunctionEnd

; The editor's folder in $0: OPTION from the command line if given (checked, and a
; failure if it does not hold EXE), else the first of the registry and the default
; that holds EXE, else "" (the editor is not installed).
!macro FindEditor OPTION EXE REGISTRY_VALUE DEFAULT
  ${GetParameters} $R9
  ClearErrors
  ${GetOptions} $R9 "${OPTION}" $0
  ${IfNot} ${Errors}
    Call Unquote
    ${If} $0 == "none"
      StrCpy $0 ""
    ${Else}
      Call TrimSlash
      ${IfNot} ${FileExists} "$0\${EXE}"
        !insertmacro Fail "${OPTION}$0: there is no $0\${EXE}."
      ${EndIf}
    ${EndIf}
  ${Else}
    !insertmacro ${REGISTRY_VALUE}
    Call TrimSlash
    ${If} $0 == ""
    ${OrIfNot} ${FileExists} "$0\${EXE}"
      StrCpy $0 "${DEFAULT}"
      ${IfNot} ${FileExists} "$0\${EXE}"
        StrCpy $0 ""
      ${EndIf}
    ${EndIf}
  ${EndIf}
!macroend

; Shotcut's installer (Inno Setup) records InstallLocation, machine-wide or per user.
!macro ShotcutFromRegistry
  ReadRegStr $0 HKLM "${SHOTCUT_KEY}" "InstallLocation"
  ${If} $0 == ""
    ReadRegStr $0 HKCU "${SHOTCUT_KEY}" "InstallLocation"
  ${EndIf}
!macroend

; Kdenlive's installer records only its uninstaller, "<folder>\uninstall.exe", quoted.
!macro KdenliveFromRegistry
  ReadRegStr $0 HKLM "${KDENLIVE_KEY}" "UninstallString"
  ${If} $0 == ""
    ReadRegStr $0 HKCU "${KDENLIVE_KEY}" "UninstallString"
  ${EndIf}
  Call Unquote
  ${If} $0 != ""
    ${GetParent} $0 $0
  ${EndIf}
!macroend

Function .onInit
  ${IfNot} ${RunningX64}
    !insertmacro Fail "Speklor is for 64-bit Windows."
  ${EndIf}
  SetRegView 64
  ; A reinstall goes where the last install went, unless /D says otherwise.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} $INSTDIR == "$PROGRAMFILES64\Speklor"
    StrCpy $INSTDIR $0
  ${EndIf}
  !insertmacro FindEditor "/SHOTCUT=" "shotcut.exe" ShotcutFromRegistry "$PROGRAMFILES64\Shotcut"
  StrCpy $ShotcutDir $0
  !insertmacro FindEditor "/KDENLIVE=" "bin\kdenlive.exe" KdenliveFromRegistry "$PROGRAMFILES64\kdenlive"
  StrCpy $KdenliveDir $0
FunctionEnd

Section "Speklor" SectionSpeklor
  SectionIn RO
  ; The last install is removed by its own uninstaller first, so that nothing it put
  ; anywhere (an editor since uninstalled, a file this version no longer has) stays.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} ${FileExists} "$0\uninstall.exe"
    DetailPrint "Removing the installed Speklor from $0"
    ExecWait '"$0\uninstall.exe" /S _?=$0' $1
    ${If} $1 != 0
      !insertmacro Fail "The installed Speklor in $0 could not be removed (status $1)."
    ${EndIf}
    Delete "$0\uninstall.exe"
    RMDir "$0"
  ${EndIf}
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  StrCpy $CreatedFolders 0

  !insertmacro RecordedFolder "$INSTDIR"
  !insertmacro SpeklorInstall_Own "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  !insertmacro RecordedFolder "$COMMONFILES64\OFX"
  !insertmacro RecordedFolder "$COMMONFILES64\OFX\Plugins"
  !insertmacro SpeklorInstall_Bundle "$COMMONFILES64\OFX\Plugins"

  ; MLT on Windows loads frei0r filters only from <the program's folder>\lib\frei0r-1,
  ; Shotcut reads panels from <its folder>\share\shotcut\qml\filters, and Kdenlive
  ; descriptions from <its program's folder>\data\kdenlive\effects.
  ${If} $ShotcutDir != ""
    DetailPrint "Shotcut: $ShotcutDir"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "ShotcutFolder" "$ShotcutDir"
    !insertmacro RecordedFolder "$ShotcutDir\lib"
    !insertmacro RecordedFolder "$ShotcutDir\lib\frei0r-1"
    !insertmacro SpeklorInstall_Filter "$ShotcutDir\lib\frei0r-1"
    !insertmacro RecordedFolder "$ShotcutDir\share"
    !insertmacro RecordedFolder "$ShotcutDir\share\shotcut"
    !insertmacro RecordedFolder "$ShotcutDir\share\shotcut\qml"
    !insertmacro RecordedFolder "$ShotcutDir\share\shotcut\qml\filters"
    !insertmacro SpeklorInstall_Panel "$ShotcutDir\share\shotcut\qml\filters"
  ${EndIf}
  ${If} $KdenliveDir != ""
    DetailPrint "Kdenlive: $KdenliveDir"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "KdenliveFolder" "$KdenliveDir"
    !insertmacro RecordedFolder "$KdenliveDir\bin\lib"
    !insertmacro RecordedFolder "$KdenliveDir\bin\lib\frei0r-1"
    !insertmacro SpeklorInstall_Filter "$KdenliveDir\bin\lib\frei0r-1"
    !insertmacro RecordedFolder "$KdenliveDir\bin\data"
    !insertmacro RecordedFolder "$KdenliveDir\bin\data\kdenlive"
    !insertmacro RecordedFolder "$KdenliveDir\bin\data\kdenlive\effects"
    !insertmacro SpeklorInstall_Description "$KdenliveDir\bin\data\kdenlive\effects"
  ${EndIf}

  ; The Apps & features entry.
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Speklor"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

Section "Uninstall"
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "ShotcutFolder"
  ${If} $0 != ""
    !insertmacro SpeklorRemove_Filter "$0\lib\frei0r-1"
    !insertmacro SpeklorRemove_Panel "$0\share\shotcut\qml\filters"
  ${EndIf}
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "KdenliveFolder"
  ${If} $0 != ""
    !insertmacro SpeklorRemove_Filter "$0\bin\lib\frei0r-1"
    !insertmacro SpeklorRemove_Description "$0\bin\data\kdenlive\effects"
  ${EndIf}
  !insertmacro SpeklorRemove_Bundle "$COMMONFILES64\OFX\Plugins"
  !insertmacro SpeklorRemove_Own "$INSTDIR"
  ; Run in place (_?=), the uninstaller cannot delete itself; its caller does.
  Delete "$INSTDIR\uninstall.exe"

  ; The folders the install created, deepest first, each only if it is empty now.
  ReadRegDWORD $1 HKLM "${UNINSTALL_KEY}" "CreatedFolders"
  ${While} $1 > 0
    ReadRegStr $2 HKLM "${UNINSTALL_KEY}" "CreatedFolder$1"
    ${If} $2 != ""
      RMDir "$2"
    ${EndIf}
    IntOp $1 $1 - 1
  ${EndWhile}
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
