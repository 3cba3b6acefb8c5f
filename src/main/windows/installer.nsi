; The Windows installer of Molvane, made on Linux by scripts/package-windows.sh:
;   makensis -DVERSION=<x.y> -DSTAGE=<folder> -DOUTPUT=<setup.exe> installer.nsi
; STAGE holds molvane.exe, molvane-vault.exe, README.txt,
; molvane-installed.txt and molvane.ico. A 64-bit installer: Wine here has
; no 32-bit side, and the programs are 64-bit anyway. /S installs and
; uninstalls without a question.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "FileFunc.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Molvane"
!define REGISTER "%APPDATA%\Molvane\RegInfo.dat"
!define KEEPS_REGISTER "卸载不会删除您的注册信息文件 ${REGISTER}，以及它的备份。"

Name "Molvane"
OutFile "${OUTPUT}"
InstallDir "$PROGRAMFILES64\Molvane"
BrandingText "Molvane ${VERSION}"

!define MUI_ICON "${STAGE}\molvane.ico"
!define MUI_UNICON "${STAGE}\molvane.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\molvane.exe"
!define MUI_UNCONFIRMPAGE_TEXT_TOP "${KEEPS_REGISTER}"

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductName" "Molvane"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "CompanyName" "Molvane"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileDescription" "Molvane ${VERSION} 安装程序"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "LegalCopyright" "The Molvane developers"

Section "Molvane"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File "${STAGE}\molvane.exe"
  File "${STAGE}\molvane-vault.exe"
  File "${STAGE}\README.txt"
  ; Marks this copy as installed: molvane.exe keeps its register in the
  ; user's application data, not in Program Files.
  File "${STAGE}\molvane-installed.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Molvane.lnk" "$INSTDIR\molvane.exe"

  ; The entry of Apps & Features.
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Molvane"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Molvane developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\molvane.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Removes the program, its shortcut and its entry; the user's register and
; its backups stay where they are, and the uninstaller says so.
Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\Molvane.lnk"
  Delete "$INSTDIR\molvane.exe"
  Delete "$INSTDIR\molvane-vault.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\molvane-installed.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DetailPrint "${KEEPS_REGISTER}"
SectionEnd
