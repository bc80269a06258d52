; The Windows installer: Kaleidra.scr into System32, where Windows looks for screen savers; an
; uninstaller in "Apps & features"; and, unless deselected or /KEEPSAVER is given, Kaleidra as the
; installing user's screen saver. /S runs it silently with the default choices.
; makensis -INPUTCHARSET UTF8 -DVERSION=2.03 -DSCR=Kaleidra.scr -DLICENSE=LICENSE
;          -DNOTICES=THIRD-PARTY.txt -DICON=kaleidra.ico -DOUTFILE=setup.exe kaleidra.nsi
; (scripts/package windows does this)

Unicode true
; A 64-bit installer for the 64-bit saver: $SYSDIR and the registry are then the 64-bit ones, with
; no WOW64 redirection to get around.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kaleidra"
!define DESKTOP_KEY "Control Panel\Desktop"

Name "Kaleidra ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Kaleidra"
BrandingText "Kaleidra ${VERSION}"

!define MUI_ABORTWARNING
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"

LangString SaverSection ${LANG_ENGLISH} "Kaleidra.scr"
LangString SaverSection ${LANG_JAPANESE} "Kaleidra.scr"
LangString CurrentSection ${LANG_ENGLISH} "Make it my screen saver"
LangString CurrentSection ${LANG_JAPANESE} "セーバーに設定する"
LangString SaverText ${LANG_ENGLISH} "Kaleidra.scr in the Windows system folder, and its uninstaller."
LangString SaverText ${LANG_JAPANESE} "Kaleidra.scr を Windows のシステム フォルダーに置き、アンインストーラーを登録します。"
LangString CurrentText ${LANG_ENGLISH} "Makes Kaleidra the current screen saver of this user; uninstalling gives back the one before."
LangString CurrentText ${LANG_JAPANESE} "このユーザーのスクリーンセーバーを Kaleidra にします。アンインストールすると元に戻ります。"

Section "!$(SaverSection)" SectionSaver
  SectionIn RO
  SetOutPath "$SYSDIR"
  Call MoveRunningSaverAside
  ClearErrors
  File "/oname=Kaleidra.scr" "${SCR}"
  ; A silent install ignores a file it could not write: it must not then report success.
  ${If} ${Errors}
    Abort "Kaleidra.scr could not be written to $SYSDIR."
  ${EndIf}
  SetOutPath "$INSTDIR"
  File "/oname=LICENSE.txt" "${LICENSE}"
  File "/oname=THIRD-PARTY.txt" "${NOTICES}"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Kaleidra"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Kaleidra developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$SYSDIR\Kaleidra.scr,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; In KiB, as "Apps & features" shows it: the saver and what sits in the install folder.
  ${GetSize} "$SYSDIR" "/M=Kaleidra.scr /S=0K /G=0" $0 $1 $2
  ${GetSize} "$INSTDIR" "/S=0K" $1 $2 $3
  IntOp $0 $0 + $1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "$(CurrentSection)" SectionCurrent
  ; The saver this user had, so that the uninstaller can give it back.
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${If} $0 != "$SYSDIR\Kaleidra.scr"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "PreviousScreenSaver" $0
  ${EndIf}
  WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "$SYSDIR\Kaleidra.scr"
SectionEnd

; A saver that runs now (the preview of the Screen Saver Settings, say) keeps its file from being
; written, but not from being renamed: it goes aside under a name of its own, and Windows deletes
; it at its next start, so that the next saver started is the new one.
Function MoveRunningSaverAside
  ${IfNot} ${FileExists} "$SYSDIR\Kaleidra.scr"
    Return
  ${EndIf}
  ClearErrors
  FileOpen $0 "$SYSDIR\Kaleidra.scr" a
  ${IfNot} ${Errors}
    FileClose $0
    Return
  ${EndIf}
  GetTempFileName $1 "$SYSDIR"
  Delete $1
  Rename "$SYSDIR\Kaleidra.scr" $1
  Delete /REBOOTOK $1
  ; The new saver is in place already: the old file can wait for a restart, the user need not.
  SetRebootFlag false
FunctionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionSaver} $(SaverText)
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionCurrent} $(CurrentText)
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Function .onInit
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/KEEPSAVER" $1
  ${IfNot} ${Errors}
    !insertmacro UnselectSection ${SectionCurrent}
  ${EndIf}
FunctionEnd

Section "Uninstall"
  ; The user's saver goes back to the one before, unless they have chosen another since.
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${If} $0 == "$SYSDIR\Kaleidra.scr"
    ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "PreviousScreenSaver"
    ${If} $1 == ""
      DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
    ${Else}
      WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" $1
    ${EndIf}
  ${EndIf}
  ; A saver running now keeps its file; Windows removes it at the next start.
  Delete /REBOOTOK "$SYSDIR\Kaleidra.scr"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\THIRD-PARTY.txt"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
