; Setup program of the Tavix Z38 keyboard software, built by build-installer.sh with
;   ARCH     x86 or amd64                 VERSION, VERSION_QUAD  "1.0" and "1.0.0.0"
;   STAGE    the staged files             OUTFILE  the setup program to write
;   ICON     the program's icon           DRIVER   defined when STAGE holds the keyboard driver
; Command line: the setup takes /S (silent) and /D=folder; the uninstaller takes /S and
; /REMOVEDATA (also remove the profiles, macros and settings, which are kept otherwise).

Unicode true
Target ${ARCH}-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WordFunc.nsh
!include StrFunc.nsh
!include nsDialogs.nsh
${StrStr}

!define PRODUCT "Tavix Z38 Keyboard"
!define PUBLISHER "Tavix"
!define PROGRAM "TavixZ38Config.exe"
!define MAIN_WINDOW_TITLE "Tavix Z38 Keybord Driver Program"
!define MESSAGE_EXIT 0x700
!define SHORTCUT_FOLDER "$SMPROGRAMS\Tavix Z38"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\TavixZ38Config"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define RUN_VALUE "TavixZ38Config"
!define TASK_NAME "Tavix Z38 Keyboard"
!define DATA_KEY "Software\TAVIX"
!define DRIVER_SERVICE "kvdrvx"
!define DRIVER_FILE "$SYSDIR\drivers\kvdrvx.sys"
!define SETUP_MUTEX "TavixZ38Setup"
; What Program Files gives the programs in it: Local System and Administrators may change
; them, Users may read and run them, nothing comes from the folder above. The folder is owned
; by Administrators, as an owner may always change who has access.
!define FOLDER_SECURITY "O:BAD:PAI(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)"
!define SYNCHRONIZE_AND_QUERY 0x00101000 ; SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION
!define CSTR_EQUAL 2

Name "${PRODUCT}"
OutFile "${OUTFILE}"
!if ${ARCH} == amd64
  InstallDir "$PROGRAMFILES64\Tavix Z38"
!else
  InstallDir "$PROGRAMFILES\Tavix Z38"
!endif
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION_QUAD}"
VIFileVersion "${VERSION_QUAD}"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!ifdef DRIVER
  !define CONTENTS "the keyboard's libraries and the simulated keyboard's driver"
!else
  !define CONTENTS "the keyboard's libraries"
!endif
!define MUI_WELCOMEPAGE_TEXT "This installs the Tavix Z38 keyboard program with its screen capture tool, ${CONTENTS}.$\r$\n$\r$\nThe keyboard program starts at every logon. If it is running now, setup ends it before replacing its files; your profiles, macros and settings are kept.$\r$\n$\r$\n$_CLICK"
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Start the Tavix Z38 keyboard program now"
!define MUI_FINISHPAGE_RUN_FUNCTION StartProgram
!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryPageLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

UninstPage custom un.UninstallPage un.UninstallPageLeave
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; One setup or uninstall at a time, run by an administrator: the program and its data
; live in Program Files and under HKEY_LOCAL_MACHINE.
!macro CheckSetupMayRun
  System::Call 'kernel32::CreateMutexW(p 0, i 0, t "${SETUP_MUTEX}") p .r0 ?e'
  Pop $1
  ${If} $1 = 183
    MessageBox MB_ICONEXCLAMATION "Setup of the ${PRODUCT} software is already running." /SD IDOK
    SetErrorLevel 1
    Quit
  ${EndIf}
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 != "Admin"
    MessageBox MB_ICONSTOP "Setup needs administrator rights." /SD IDOK
    SetErrorLevel 740
    Quit
  ${EndIf}
!macroend

; The main window of the program installed in $INSTDIR: $R0 the window (0: none) and $R2 a
; handle of its process. Any program may show a window of the program's title; only a window
; of a process running $INSTDIR's program file is the program's, and it need not be the
; first window of that title.
!macro FindInstalledProgramFunction un
Function ${un}FindInstalledProgram
  System::Call 'kernel32::GetFullPathNameW(w "$INSTDIR\${PROGRAM}", i ${NSIS_MAX_STRLEN}, w .R5, p 0)'
  System::Call 'kernel32::GetLongPathNameW(w R5, w .R6, i ${NSIS_MAX_STRLEN}) i .R4'
  ${If} $R4 <> 0
    StrCpy $R5 $R6
  ${EndIf}
  StrCpy $R0 0
  ${Do}
    FindWindow $R0 "" "${MAIN_WINDOW_TITLE}" "" $R0
    ${If} $R0 == 0
      ${Break}
    ${EndIf}
    StrCpy $R1 0
    System::Call 'user32::GetWindowThreadProcessId(p R0, *i .R1)'
    System::Call 'kernel32::OpenProcess(i ${SYNCHRONIZE_AND_QUERY}, i 0, i R1) p .R2'
    ${If} $R2 P<> 0
      System::Call 'kernel32::QueryFullProcessImageNameW(p R2, i 0, w .R3, *i ${NSIS_MAX_STRLEN}) i .R4'
      ${If} $R4 <> 0
        ; The file system's rule for names: ordinal, case ignored.
        System::Call 'kernel32::CompareStringOrdinal(w R3, i -1, w R5, i -1, i 1) i .R4'
        ${If} $R4 = ${CSTR_EQUAL}
          Return
        ${EndIf}
      ${EndIf}
      System::Call 'kernel32::CloseHandle(p R2)'
    ${EndIf}
  ${Loop}
  StrCpy $R2 0
FunctionEnd
!macroend
!insertmacro FindInstalledProgramFunction ""
!insertmacro FindInstalledProgramFunction "un."

; Ends a running program the way it is meant to be ended, with its exit message, and waits
; for its process (not only its window) so that its files are free. A program that does not
; end stops the setup: its files cannot be replaced or removed.
!macro EndRunningProgramFunction un
Function ${un}EndRunningProgram
  ${Do}
    Call ${un}FindInstalledProgram
    ${If} $R0 == 0
      ${Break}
    ${EndIf}
    DetailPrint "Ending the running keyboard program"
    System::Call 'user32::PostMessageW(p R0, i ${MESSAGE_EXIT}, p 0, p 0)'
    System::Call 'kernel32::WaitForSingleObject(p R2, i 15000) i .R3'
    System::Call 'kernel32::CloseHandle(p R2)'
    ${If} $R3 != 0
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "The Tavix Z38 keyboard program does not end. End it from its menu in the notification area, then choose Retry." /SD IDCANCEL IDRETRY +3
      DetailPrint "The keyboard program did not end; nothing was changed"
      Abort
    ${EndIf}
  ${Loop}
FunctionEnd
!macroend
!insertmacro EndRunningProgramFunction ""
!insertmacro EndRunningProgramFunction "un."

!macro StopDriverFunction un
Function ${un}StopDriver
  nsExec::ExecToStack '"$SYSDIR\sc.exe" stop ${DRIVER_SERVICE}'
  Pop $0
  Pop $0
FunctionEnd
!macroend

!ifdef DRIVER
!insertmacro StopDriverFunction ""
!insertmacro StopDriverFunction "un."

; The simulated keyboard: a kernel driver that starts with the system, and now.
Function InstallDriver
  nsExec::ExecToStack '"$SYSDIR\sc.exe" query ${DRIVER_SERVICE}'
  Pop $0
  Pop $1
  ${If} $0 == 0
    nsExec::ExecToStack '"$SYSDIR\sc.exe" config ${DRIVER_SERVICE} type= kernel start= auto binPath= "${DRIVER_FILE}"'
  ${Else}
    nsExec::ExecToStack '"$SYSDIR\sc.exe" create ${DRIVER_SERVICE} type= kernel start= auto binPath= "${DRIVER_FILE}" DisplayName= "Tavix Z38 keyboard (simulated)"'
  ${EndIf}
  Pop $0
  Pop $1
  ${If} $0 != 0
    DetailPrint "The keyboard driver could not be registered (error $0)"
    Return
  ${EndIf}
  nsExec::ExecToStack '"$SYSDIR\sc.exe" start ${DRIVER_SERVICE}'
  Pop $0
  Pop $1
  ${If} $0 == 0
    DetailPrint "Keyboard driver started"
  ${Else}
    DetailPrint "The keyboard driver did not start (error $0); it starts with the next logon"
  ${EndIf}
FunctionEnd

Function un.RemoveDriver
  Call un.StopDriver
  nsExec::ExecToStack '"$SYSDIR\sc.exe" delete ${DRIVER_SERVICE}'
  Pop $0
  Pop $0
  Delete "${DRIVER_FILE}"
FunctionEnd
!endif

; A scheduled task with the highest privileges starts the program at logon without an
; elevation prompt, which a Run entry cannot do for a program that asks for administrator
; rights. It is the Administrators group's, whose members alone can run the program. The
; task is read back: a scheduler that does not keep its logon trigger (Wine's keeps neither
; triggers nor actions) gets the Run entry instead, never both.
Function RegisterStartAtLogon
  DeleteRegValue HKLM "${RUN_KEY}" "${RUN_VALUE}"
  ${WordReplace} "$INSTDIR" "&" "&amp;" "+" $R0
  InitPluginsDir
  FileOpen $0 "$PLUGINSDIR\task.xml" w
  FileWriteWord $0 0xFEFF
  FileWriteUTF16LE $0 '<?xml version="1.0" encoding="UTF-16"?>$\r$\n'
  FileWriteUTF16LE $0 '<Task version="1.2" xmlns="http://schemas.microsoft.com/windows/2004/02/mit/task">$\r$\n'
  FileWriteUTF16LE $0 '  <RegistrationInfo><Description>Starts the Tavix Z38 keyboard program at logon.</Description></RegistrationInfo>$\r$\n'
  FileWriteUTF16LE $0 '  <Triggers><LogonTrigger><Enabled>true</Enabled></LogonTrigger></Triggers>$\r$\n'
  FileWriteUTF16LE $0 '  <Principals><Principal id="Administrators"><GroupId>S-1-5-32-544</GroupId><RunLevel>HighestAvailable</RunLevel></Principal></Principals>$\r$\n'
  FileWriteUTF16LE $0 '  <Settings>$\r$\n'
  FileWriteUTF16LE $0 '    <MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>$\r$\n'
  FileWriteUTF16LE $0 '    <DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>$\r$\n'
  FileWriteUTF16LE $0 '    <StopIfGoingOnBatteries>false</StopIfGoingOnBatteries>$\r$\n'
  FileWriteUTF16LE $0 '    <ExecutionTimeLimit>PT0S</ExecutionTimeLimit>$\r$\n'
  FileWriteUTF16LE $0 '    <Priority>4</Priority>$\r$\n'
  FileWriteUTF16LE $0 '  </Settings>$\r$\n'
  FileWriteUTF16LE $0 '  <Actions Context="Administrators"><Exec><Command>$R0\${PROGRAM}</Command><WorkingDirectory>$R0</WorkingDirectory></Exec></Actions>$\r$\n'
  FileWriteUTF16LE $0 '</Task>$\r$\n'
  FileClose $0
  nsExec::ExecToStack '"$SYSDIR\schtasks.exe" /Create /F /TN "${TASK_NAME}" /XML "$PLUGINSDIR\task.xml"'
  Pop $0
  Pop $1
  ${If} $0 == 0
    nsExec::ExecToStack '"$SYSDIR\schtasks.exe" /Query /TN "${TASK_NAME}" /XML ONE'
    Pop $0
    Pop $1
    ${StrStr} $2 $1 "<LogonTrigger"
    ${If} $0 == 0
    ${AndIf} $2 != ""
      DetailPrint "Start at logon: scheduled task $\"${TASK_NAME}$\""
      Return
    ${EndIf}
    nsExec::ExecToStack '"$SYSDIR\schtasks.exe" /Delete /F /TN "${TASK_NAME}"'
    Pop $0
    Pop $0
  ${EndIf}
  DetailPrint "Start at logon: the task scheduler keeps no logon task here; using the Run key"
  WriteRegStr HKLM "${RUN_KEY}" "${RUN_VALUE}" '"$INSTDIR\${PROGRAM}"'
FunctionEnd

; The install folder, as a full path, in $R0.
Function GetInstallFolder
  System::Call 'kernel32::GetFullPathNameW(w "$INSTDIR", i ${NSIS_MAX_STRLEN}, w .R0, p 0) i .R1'
  ${If} $R1 = 0
    StrCpy $R0 "$INSTDIR"
  ${EndIf}
FunctionEnd

; Whether the full path in $R0 lies inside the folder $R1: $R2 1 or 0.
Function IsInsideFolder
  StrCpy $R1 "$R1\"
  StrLen $R2 $R1
  StrCpy $R3 $R0 $R2
  System::Call 'kernel32::CompareStringOrdinal(w R3, i -1, w R1, i -1, i 1) i .R2'
  ${If} $R2 = ${CSTR_EQUAL}
    StrCpy $R2 1
  ${Else}
    StrCpy $R2 0
  ${EndIf}
FunctionEnd

; The program runs with administrator rights, so only administrators may change its folder.
; Inside Program Files the folder has that already. Elsewhere setup gives it the same
; protection, and so takes only a folder that holds nothing but what setup put there: a new
; or empty folder, or this program's earlier installation. $R0: the folder's full path;
; $R4: "outside" when it needs the protection, "refused" when setup cannot take it.
Function CheckInstallFolder
  Call GetInstallFolder
  StrCpy $R4 ""
  StrCpy $R1 "$PROGRAMFILES64"
  Call IsInsideFolder
  StrCpy $R5 $R2
  StrCpy $R1 "$PROGRAMFILES32"
  Call IsInsideFolder
  ${If} $R2 = 1
  ${OrIf} $R5 = 1
    Return
  ${EndIf}
  StrCpy $R4 "outside"
  ReadRegStr $R1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $R1 != ""
    System::Call 'kernel32::GetFullPathNameW(w R1, i ${NSIS_MAX_STRLEN}, w .R1, p 0)'
    System::Call 'kernel32::CompareStringOrdinal(w R0, i -1, w R1, i -1, i 1) i .R2'
    ${If} $R2 = ${CSTR_EQUAL}
      Return
    ${EndIf}
  ${EndIf}
  FindFirst $R1 $R2 "$R0\*.*"
  ${DoWhile} $R2 != ""
    ${If} $R2 != "."
    ${AndIf} $R2 != ".."
      StrCpy $R4 "refused"
      ${Break}
    ${EndIf}
    FindNext $R1 $R2
  ${Loop}
  FindClose $R1
FunctionEnd

!define FOLDER_REFUSED "Setup installs outside Program Files only into a new or empty folder, which it then protects like Program Files so that only administrators can change the program: it runs with administrator rights.$\r$\n$\r$\n$R0 already holds other files. Choose a new folder."

Function DirectoryPageLeave
  Call CheckInstallFolder
  ${If} $R4 == "refused"
    MessageBox MB_ICONEXCLAMATION "${FOLDER_REFUSED}"
    Abort
  ${EndIf}
FunctionEnd

; Gives the folder $R7 the protection of Program Files; $R1 is 0 when it has it, else the
; error that kept it from it.
Function ProtectFolder
  System::Call 'advapi32::ConvertStringSecurityDescriptorToSecurityDescriptorW(w "${FOLDER_SECURITY}", i 1, *p .R2, p 0) i .R1 ?e'
  Pop $R5
  ${If} $R1 = 0
    StrCpy $R1 $R5
    Return
  ${EndIf}
  System::Call 'advapi32::GetSecurityDescriptorOwner(p R2, *p .R3, *i .R5)'
  System::Call 'advapi32::GetSecurityDescriptorDacl(p R2, *i .R5, *p .R4, *i .R5)'
  ; This passes the protection on to what the folder holds already (an earlier installation).
  System::Call 'advapi32::SetNamedSecurityInfoW(w R7, i 1, i 0x80000005, p R3, p 0, p R4, p 0) i .R1'
  ${If} $R1 = 0
    ; Wine's SetNamedSecurityInfo keeps the folder above's entries in spite of the protection:
    ; the descriptor as it is, once more.
    System::Call 'advapi32::SetFileSecurityW(w R7, i 5, p R2) i .R1 ?e'
    Pop $R5
    ${If} $R1 = 0
      StrCpy $R1 $R5
    ${Else}
      StrCpy $R1 0
    ${EndIf}
  ${EndIf}
  System::Call 'kernel32::LocalFree(p R2)'
FunctionEnd

; Before anything is changed: a folder setup cannot take or protect ends the setup.
Function PrepareInstallFolder
  Call CheckInstallFolder
  ${If} $R4 == "refused"
    MessageBox MB_ICONSTOP "${FOLDER_REFUSED}" /SD IDOK
    DetailPrint "The folder $R0 holds other files; nothing was installed"
    Abort
  ${EndIf}
  ${If} $R4 == "outside"
    ; The folders setup creates on the way get the protection too: whoever may rename one
    ; of them may put another folder in the install folder's place.
    StrCpy $R8 0
    ${IfNot} ${FileExists} "$R0\*.*"
      StrCpy $R8 1
    ${EndIf}
    StrCpy $R6 $R0
    ${Do}
      ${GetParent} $R6 $R7
      ${If} $R7 == ""
      ${OrIf} ${FileExists} "$R7\*.*"
        ${Break}
      ${EndIf}
      StrCpy $R6 $R7
    ${Loop}
    CreateDirectory "$R0"
    StrCpy $R7 $R0
    ${Do}
      Call ProtectFolder
      ${If} $R1 <> 0
      ${OrIf} $R7 == $R6
        ${Break}
      ${EndIf}
      ${GetParent} $R7 $R7
    ${Loop}
    ${If} $R1 <> 0
    ${AndIf} $R8 = 1
      StrCpy $R7 $R0
      ${Do}
        RMDir "$R7"
        ${If} $R7 == $R6
          ${Break}
        ${EndIf}
        ${GetParent} $R7 $R7
      ${Loop}
    ${EndIf}
    ${If} $R1 <> 0
      MessageBox MB_ICONSTOP "Setup could not protect the folder $R0 like Program Files (error $R1), and does not install the program, which runs with administrator rights, where others could change it. Choose a folder on a local drive, or inside Program Files." /SD IDOK
      DetailPrint "The folder $R0 could not be protected (error $R1); nothing was installed"
      Abort
    ${EndIf}
    DetailPrint "Protected the folder $R0 like Program Files"
  ${EndIf}
FunctionEnd

Function WriteUninstallEntry
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM},0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
FunctionEnd

Function StartProgram
  SetOutPath "$INSTDIR"
  Exec '"$INSTDIR\${PROGRAM}"'
FunctionEnd

Function .onInit
  !insertmacro CheckSetupMayRun
FunctionEnd

Section "-Program"
  SetShellVarContext all
  Call PrepareInstallFolder
  Call EndRunningProgram
!ifdef DRIVER
  Call StopDriver
!endif
  SetOutPath "$INSTDIR"
  File /r "${STAGE}/files/*.*"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
!ifdef DRIVER
  SetOutPath "$SYSDIR\drivers"
  File "${STAGE}/driver/kvdrvx.sys"
  Call InstallDriver
!endif
  SetOutPath "$INSTDIR"
  CreateDirectory "${SHORTCUT_FOLDER}"
  CreateShortcut "${SHORTCUT_FOLDER}\Tavix Z38 Keyboard.lnk" "$INSTDIR\${PROGRAM}"
  CreateShortcut "${SHORTCUT_FOLDER}\Uninstall Tavix Z38 Keyboard.lnk" "$INSTDIR\Uninstall.exe"
  Call RegisterStartAtLogon
  Call WriteUninstallEntry
SectionEnd

!include "${STAGE}/installed_files.nsh"

Section "-un.Programs"
  SetShellVarContext all
  Call un.EndRunningProgram
  nsExec::ExecToStack '"$SYSDIR\schtasks.exe" /Delete /F /TN "${TASK_NAME}"'
  Pop $0
  Pop $0
  DeleteRegValue HKLM "${RUN_KEY}" "${RUN_VALUE}"
!ifdef DRIVER
  Call un.RemoveDriver
!endif
  Delete "${SHORTCUT_FOLDER}\Tavix Z38 Keyboard.lnk"
  Delete "${SHORTCUT_FOLDER}\Uninstall Tavix Z38 Keyboard.lnk"
  RMDir "${SHORTCUT_FOLDER}"
  !insertmacro RemoveInstalledFiles
  Delete "$INSTDIR\Uninstall.exe"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd

Section /o "-un.User data" SectionUserData
  RMDir /r "$INSTDIR\profile"
  Delete "$INSTDIR\skins\languagetype.ini"
  RMDir "$INSTDIR\skins"
  DeleteRegKey HKLM "${DATA_KEY}"
SectionEnd

Section "-un.Folder"
  RMDir "$INSTDIR"
SectionEnd

; The one choice of the uninstaller: the user's data stay unless the box is ticked.
Var RemoveDataBox

Function un.UninstallPage
  !insertmacro MUI_HEADER_TEXT "Uninstall ${PRODUCT}" "Remove ${PRODUCT} from your computer."
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateLabel} 0 0 100% 24u "The programs and all that setup put into $INSTDIR are removed, with the shortcuts and the start at logon."
  Pop $0
  ${NSD_CreateLabel} 0 32u 100% 24u "Your profiles, macros, program links and the language you chose stay on this computer, so that a later installation finds them again."
  Pop $0
  ${NSD_CreateCheckbox} 0 66u 100% 12u "&Also remove my profiles, macros and settings"
  Pop $RemoveDataBox
  ${If} ${SectionIsSelected} ${SectionUserData}
    ${NSD_Check} $RemoveDataBox
  ${EndIf}
  GetDlgItem $0 $HWNDPARENT 1
  SendMessage $0 ${WM_SETTEXT} 0 "STR:$(^UninstallBtn)"
  nsDialogs::Show
FunctionEnd

Function un.UninstallPageLeave
  ${NSD_GetState} $RemoveDataBox $0
  ${If} $0 == ${BST_CHECKED}
    !insertmacro SelectSection ${SectionUserData}
  ${Else}
    !insertmacro UnselectSection ${SectionUserData}
  ${EndIf}
FunctionEnd

Function un.onInit
  !insertmacro CheckSetupMayRun
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVEDATA" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SectionUserData}
  ${EndIf}
FunctionEnd
