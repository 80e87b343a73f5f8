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

; The program runs with administrator rights at every logon, so only administrators may
; change the folder it runs from, and the folders on the way to it: whoever may delete or
; rename one of those may put another folder, with other programs, in its place. Inside
; Program Files all that holds already. Elsewhere setup installs only
;  - into a folder it creates itself, with Program Files' protection given at creation: a
;    folder made before, even an empty one, may be held open by a program that opened it
;    while it was open to all, and protecting it later does not close that handle. The one
;    folder taken that exists is this program's earlier installation as the uninstall entry
;    records it, when it is still protected so;
;  - through folders none of which is a link to another place (a junction, a symbolic link,
;    a mounted drive), and none of which anybody but administrators may delete or rename or
;    empty (DELETE on the folder, FILE_DELETE_CHILD on the folder above), or give themselves
;    such rights (WRITE_DAC, WRITE_OWNER, GENERIC_ALL; an owner may always do that, so an
;    owner must be an administrator too). Others may create folders there, as all users may
;    in the root of the system drive: a folder of the name setup was about to create, made
;    by someone else, stops the setup.
;  - on a drive of this computer: who may change a share is for its server to say.
!define FILE_ATTRIBUTE_REPARSE_POINT 0x400
!define ERROR_FILE_NOT_FOUND 2
!define ERROR_PATH_NOT_FOUND 3
!define ERROR_ALREADY_EXISTS 183
!define DRIVE_REMOTE 4
!define SE_FILE_OBJECT 1
!define OWNER_AND_DACL_SECURITY_INFORMATION 5
!define SE_DACL_PROTECTED 0x1000
!define INHERIT_ONLY_ACE 0x08
!define INHERITED_ACE 0x10
!define TOKEN_QUERY 0x8
!define TokenUser 1
!define TokenElevationType 18
!define TokenLinkedToken 19
!define TokenElevationTypeDefault 1
!define TokenElevationTypeFull 2
; DELETE | WRITE_DAC | WRITE_OWNER | FILE_DELETE_CHILD | GENERIC_ALL
!define RIGHTS_OVER_THE_WAY 0x100D0040
; Those, and any change of what the folder holds: FILE_ADD_FILE, FILE_ADD_SUBDIRECTORY,
; FILE_WRITE_EA, FILE_WRITE_ATTRIBUTES, GENERIC_WRITE.
!define RIGHTS_OVER_THE_FOLDER 0x500D0156
!define TRUSTED_INSTALLER "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464"

; Who is an administrator in an access list: Local System, the Administrators group, the
; Trusted Installer service (owner of the system's own folders), the stand-ins for a
; folder's creator and owner (no one by themselves; the owner is judged on its own), and
; the account running setup when every token of it holds the Administrators group: when it
; has no lesser token (no user account control, or the built-in Administrator), or its
; lesser token keeps the group (Wine's does). With user account control the account's
; everyday programs run without administrator rights, so an entry for it is no
; administrator's. (Wine keeps no access lists: it shows a folder's Unix permissions as one,
; owned by the account running it, with entries for Local System, the account and
; Everyone. There the rules judge what Everyone may do.)
Var AccountSid   ; the account running setup when it counts as an administrator, else 0
Var InstallerSid ; the Trusted Installer service

Function FindAdministrators
  StrCpy $AccountSid 0
  System::Call 'advapi32::ConvertStringSidToSidW(w "${TRUSTED_INSTALLER}", *p .r0) i .r1'
  ${If} $1 = 0
    StrCpy $0 0
  ${EndIf}
  StrCpy $InstallerSid $0
  System::Call 'kernel32::GetCurrentProcess() p .r0'
  System::Call 'advapi32::OpenProcessToken(p r0, i ${TOKEN_QUERY}, *p .r1) i .r0'
  ${If} $0 = 0
    Return
  ${EndIf}
  StrCpy $2 0
  System::Call 'advapi32::GetTokenInformation(p r1, i ${TokenElevationType}, *i .r2, i 4, *i .r3)'
  StrCpy $4 0
  ${If} $2 = ${TokenElevationTypeDefault}
    StrCpy $4 1
  ${ElseIf} $2 = ${TokenElevationTypeFull}
    StrCpy $5 0
    System::Call 'advapi32::GetTokenInformation(p r1, i ${TokenLinkedToken}, *p .r5, i ${NSIS_PTR_SIZE}, *i .r3)'
    ${If} $5 P<> 0
      System::Alloc 68 ; SECURITY_MAX_SID_SIZE
      Pop $6
      System::Call 'advapi32::CreateWellKnownSid(i 26, p 0, p r6, *i 68) i .r0'
      ${If} $0 <> 0
        System::Call 'advapi32::CheckTokenMembership(p r5, p r6, *i .r4)'
      ${EndIf}
      System::Free $6
      System::Call 'kernel32::CloseHandle(p r5)'
    ${EndIf}
  ${EndIf}
  ${If} $4 <> 0
    ; Kept for the run of the setup.
    System::Alloc 256
    Pop $6
    System::Call 'advapi32::GetTokenInformation(p r1, i ${TokenUser}, p r6, i 256, *i .r3) i .r0'
    ${If} $0 <> 0
      System::Call '*$6(p .s)'
      Pop $AccountSid
    ${EndIf}
  ${EndIf}
  System::Call 'kernel32::CloseHandle(p r1)'
FunctionEnd

!macro IsWellKnownAdministrator type
  ${If} $5 = 0
    System::Call 'advapi32::IsWellKnownSid(p r4, i ${type}) i .r5'
  ${EndIf}
!macroend

; Whether the principal $4 is an administrator: $5 1 or 0.
Function IsAdministrator
  StrCpy $5 0
  ${If} $4 P= 0
    Return
  ${EndIf}
  !insertmacro IsWellKnownAdministrator 22 ; Local System
  !insertmacro IsWellKnownAdministrator 26 ; Administrators
  !insertmacro IsWellKnownAdministrator 3  ; Creator Owner
  !insertmacro IsWellKnownAdministrator 4  ; Creator Group
  !insertmacro IsWellKnownAdministrator 71 ; Owner Rights
  ${If} $5 = 0
  ${AndIf} $InstallerSid P<> 0
    System::Call 'advapi32::EqualSid(p r4, p $InstallerSid) i .r5'
  ${EndIf}
  ${If} $5 = 0
  ${AndIf} $AccountSid P<> 0
    System::Call 'advapi32::EqualSid(p r4, p $AccountSid) i .r5'
  ${EndIf}
  ${If} $5 <> 0
    StrCpy $5 1
  ${EndIf}
FunctionEnd

; Whether only administrators may make the changes $CheckRights to the folder $CheckPath:
; its owner is an administrator and no entry of its access list gives anybody else any of
; them. Entries that only pass on to what the folder will hold count when $CheckAll is 1,
; and so do the entries the folder takes from the folder above, which are refused then
; unless the list is protected (Wine shows neither). Deny entries are passed over: without them the judgement
; errs only on the safe side. $CheckResult: "" or what is wrong, in words.
Var CheckPath
Var CheckRights
Var CheckAll
Var CheckResult

Function CheckWhoMayChange
  StrCpy $CheckResult ""
  StrCpy $0 $CheckPath
  System::Call 'advapi32::GetNamedSecurityInfoW(w r0, i ${SE_FILE_OBJECT}, i ${OWNER_AND_DACL_SECURITY_INFORMATION}, *p .r1, p 0, *p .r2, p 0, *p .r3) i .r0'
  ${If} $0 <> 0
    StrCpy $CheckResult "who may change it could not be read (error $0)"
    Return
  ${EndIf}
  StrCpy $4 $1
  Call IsAdministrator
  ${If} $5 = 0
    StrCpy $CheckResult "it belongs to someone who is not an administrator, and an owner may always say who has access"
  ${ElseIf} $2 P= 0
    StrCpy $CheckResult "it has no access list, which lets everybody change it"
  ${Else}
    StrCpy $6 0
    System::Call 'advapi32::GetSecurityDescriptorControl(p r3, *i .r6, *i .r7)'
    IntOp $6 $6 & ${SE_DACL_PROTECTED}
    StrCpy $7 0
    System::Call '*$2(&i1, &i1, &i2, &i2 .r7)'
    StrCpy $8 0
    ${DoWhile} $8 < $7
      System::Call 'advapi32::GetAce(p r2, i r8, *p .r9)'
      IntOp $8 $8 + 1
      System::Call '*$9(&i1 .r0, &i1 .r1, &i2, i .r4)'
      IntOp $5 $1 & ${INHERITED_ACE}
      ${If} $CheckAll = 1
      ${AndIf} $6 = 0
      ${AndIf} $5 <> 0
        StrCpy $CheckResult "it takes who may change it from the folder above"
        ${Break}
      ${EndIf}
      ; Deny entries: plain, object and callback ones.
      ${If} $0 = 1
      ${OrIf} $0 = 6
      ${OrIf} $0 = 10
      ${OrIf} $0 = 12
        ${Continue}
      ${EndIf}
      IntOp $1 $1 & ${INHERIT_ONLY_ACE}
      ${If} $CheckAll = 0
      ${AndIf} $1 <> 0
        ${Continue}
      ${EndIf}
      IntOp $4 $4 & $CheckRights
      ${If} $4 = 0
        ${Continue}
      ${EndIf}
      ; Plain and callback allow entries hold the principal right after the rights; whom
      ; other kinds name is not looked into.
      StrCpy $5 0
      ${If} $0 = 0
      ${OrIf} $0 = 9
        IntPtrOp $4 $9 + 8
        Call IsAdministrator
      ${EndIf}
      ${If} $5 = 0
      ${AndIf} $CheckAll = 1
        StrCpy $CheckResult "users other than administrators may change it or what it holds, or say who may"
        ${Break}
      ${ElseIf} $5 = 0
        StrCpy $CheckResult "users other than administrators may delete or rename it or what it holds, or say who may"
        ${Break}
      ${EndIf}
    ${Loop}
  ${EndIf}
  System::Call 'kernel32::LocalFree(p r3)'
FunctionEnd

Var FolderPath    ; the install folder, as a full path
Var FolderKind    ; "" inside Program Files; elsewhere "new", "earlier" or "refused"
Var FolderProblem ; why setup does not install there, for the user; "" when it does
Var NewFolder     ; the topmost folder setup creates on the way (kind "new")
Var Walk          ; a folder on the way, from the install folder up to its drive's root

!define REFUSAL_HEAD "The Tavix Z38 keyboard program runs with administrator rights at every logon, so outside Program Files setup installs it only where nobody but administrators can change it.$\r$\n$\r$\n"
!define REFUSAL_TAIL "$\r$\n$\r$\nChoose a new folder on a drive of this computer, or the folder setup proposes in Program Files."

; The folder above $Walk, in $Walk; "" above a drive's root.
Function WalkUp
  StrLen $0 $Walk
  ${If} $0 <= 3
    StrCpy $Walk ""
    Return
  ${EndIf}
  ${GetParent} $Walk $Walk
  StrLen $0 $Walk
  ${If} $0 = 2
    StrCpy $Walk "$Walk\"
  ${EndIf}
FunctionEnd

; The existing install folder is taken when it is this program's earlier installation,
; still protected like Program Files.
Function CheckEarlierInstallation
  ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  StrCpy $2 0
  ${If} $1 != ""
    System::Call 'kernel32::GetFullPathNameW(w r1, i ${NSIS_MAX_STRLEN}, w .r1, p 0)'
    StrCpy $0 $FolderPath
    System::Call 'kernel32::CompareStringOrdinal(w r0, i -1, w r1, i -1, i 1) i .r2'
  ${EndIf}
  ${If} $2 <> ${CSTR_EQUAL}
    StrCpy $FolderProblem "${REFUSAL_HEAD}$FolderPath exists already. Setup installs only into a folder it creates itself, closed to others from the start: a folder made before may still be open to a program that opened it then.${REFUSAL_TAIL}"
    Return
  ${EndIf}
  StrCpy $CheckPath $FolderPath
  StrCpy $CheckRights ${RIGHTS_OVER_THE_FOLDER}
  StrCpy $CheckAll 1
  Call CheckWhoMayChange
  ${If} $CheckResult != ""
    StrCpy $FolderProblem "${REFUSAL_HEAD}$FolderPath holds an earlier installation of the program that is not protected like Program Files: $CheckResult. Uninstall it, then install anew.${REFUSAL_TAIL}"
  ${EndIf}
FunctionEnd

; Judges the install folder: $FolderPath, $FolderKind, $FolderProblem and $NewFolder.
Function CheckInstallFolder
  Call GetInstallFolder
  StrCpy $FolderPath $R0
  StrCpy $FolderKind ""
  StrCpy $FolderProblem ""
  StrCpy $R1 "$PROGRAMFILES64"
  Call IsInsideFolder
  StrCpy $R5 $R2
  StrCpy $R1 "$PROGRAMFILES32"
  Call IsInsideFolder
  ${If} $R2 = 1
  ${OrIf} $R5 = 1
    Return
  ${EndIf}
  StrCpy $FolderKind "refused"
  StrLen $1 $FolderPath
  StrCpy $0 $FolderPath "" -1
  ${If} $0 == "\"
  ${AndIf} $1 > 3
    StrCpy $FolderPath $FolderPath -1
  ${EndIf}
  StrCpy $0 $FolderPath 1 1
  StrCpy $1 $FolderPath 1 2
  StrCpy $2 $FolderPath 3
  System::Call 'kernel32::GetDriveTypeW(w r2) i .r3'
  ${If} $0 != ":"
  ${OrIf} $1 != "\"
  ${OrIf} $3 = ${DRIVE_REMOTE}
    StrCpy $FolderProblem "${REFUSAL_HEAD}$FolderPath is not on a drive of this computer: who may change it is for another computer to say.${REFUSAL_TAIL}"
    Return
  ${EndIf}
  StrCpy $NewFolder ""
  StrCpy $Walk $FolderPath
  ${Do}
    StrCpy $0 $Walk
    System::Call 'kernel32::GetFileAttributesW(w r0) i .r0 ?e'
    Pop $1
    ${If} $0 = -1
      ${If} $1 <> ${ERROR_FILE_NOT_FOUND}
      ${AndIf} $1 <> ${ERROR_PATH_NOT_FOUND}
        StrCpy $FolderProblem "${REFUSAL_HEAD}Setup could not look at $Walk (error $1).${REFUSAL_TAIL}"
        Return
      ${EndIf}
      StrCpy $NewFolder $Walk
    ${Else}
      IntOp $0 $0 & ${FILE_ATTRIBUTE_REPARSE_POINT}
      ${If} $0 <> 0
        StrCpy $FolderProblem "${REFUSAL_HEAD}$Walk is a link to another place (a junction, a symbolic link or a mounted drive): what is installed would not stay where it was put.${REFUSAL_TAIL}"
        Return
      ${EndIf}
      ${If} $Walk == $FolderPath
        Call CheckEarlierInstallation
      ${Else}
        StrCpy $CheckPath $Walk
        StrCpy $CheckRights ${RIGHTS_OVER_THE_WAY}
        StrCpy $CheckAll 0
        Call CheckWhoMayChange
        ${If} $CheckResult != ""
          StrCpy $FolderProblem "${REFUSAL_HEAD}Setup does not install below $Walk: $CheckResult. Whoever may delete or rename a folder on the way can put another folder, with other programs, in the install folder's place.${REFUSAL_TAIL}"
        ${EndIf}
      ${EndIf}
      ${If} $FolderProblem != ""
        Return
      ${EndIf}
    ${EndIf}
    Call WalkUp
  ${LoopUntil} $Walk == ""
  ${If} $NewFolder == ""
    StrCpy $FolderKind "earlier"
  ${Else}
    StrCpy $FolderKind "new"
  ${EndIf}
FunctionEnd

Function DirectoryPageLeave
  Call CheckInstallFolder
  ${If} $FolderProblem != ""
    MessageBox MB_ICONEXCLAMATION "$FolderProblem"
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

; Creates the install folder and the folders on the way to it, from $NewFolder down, each
; with Program Files' protection from its first moment, and reads the protection back; sets
; $FolderProblem, having taken back what it created, when it cannot.
Var Created ; the deepest folder created so far
Function CreateProtectedFolders
  StrCpy $Created ""
  System::Call 'advapi32::ConvertStringSecurityDescriptorToSecurityDescriptorW(w "${FOLDER_SECURITY}", i 1, *p .r8, p 0) i .r0 ?e'
  Pop $1
  ${If} $0 = 0
    StrCpy $FolderProblem "${REFUSAL_HEAD}Setup could not make the protection of Program Files (error $1).${REFUSAL_TAIL}"
    Return
  ${EndIf}
  ; SECURITY_ATTRIBUTES, with the padding of the target.
!if ${NSIS_PTR_SIZE} > 4
  System::Call '*(i 24, i 0, p r8, i 0, i 0) p .r9'
!else
  System::Call '*(i 12, p r8, i 0) p .r9'
!endif
  ; The folders to create, topmost on top of the stack.
  StrCpy $3 0
  StrCpy $Walk $FolderPath
  ${Do}
    Push $Walk
    IntOp $3 $3 + 1
    ${If} $Walk == $NewFolder
    ${OrIf} $Walk == ""
      ${Break}
    ${EndIf}
    Call WalkUp
  ${Loop}
  StrCpy $7 0
  ${DoWhile} $3 > 0
    Pop $2
    IntOp $3 $3 - 1
    ${If} $7 = 0
      System::Call 'kernel32::CreateDirectoryW(w r2, p r9) i .r0 ?e'
      Pop $1
      ${If} $0 = 0
        StrCpy $7 $1
        StrCpy $5 $2
      ${Else}
        StrCpy $Created $2
      ${EndIf}
    ${EndIf}
  ${Loop}
  System::Free $9
  System::Call 'kernel32::LocalFree(p r8)'
  ${If} $7 = ${ERROR_ALREADY_EXISTS}
    StrCpy $FolderProblem "${REFUSAL_HEAD}The folder $5 was made by someone else while setup was about to make it.${REFUSAL_TAIL}"
  ${ElseIf} $7 <> 0
    StrCpy $FolderProblem "${REFUSAL_HEAD}Setup could not create the folder $5 (error $7).${REFUSAL_TAIL}"
  ${Else}
    StrCpy $CheckPath $FolderPath
    StrCpy $CheckRights ${RIGHTS_OVER_THE_FOLDER}
    StrCpy $CheckAll 1
    Call CheckWhoMayChange
    ${If} $CheckResult != ""
      StrCpy $FolderProblem "${REFUSAL_HEAD}$FolderPath does not keep the protection setup gave it: $CheckResult. Its drive may keep no access lists, as FAT drives do not.${REFUSAL_TAIL}"
    ${EndIf}
  ${EndIf}
  ${If} $FolderProblem != ""
  ${AndIf} $Created != ""
    StrCpy $Walk $Created
    ${Do}
      RMDir $Walk
      ${If} $Walk == $NewFolder
        ${Break}
      ${EndIf}
      Call WalkUp
    ${LoopUntil} $Walk == ""
  ${EndIf}
FunctionEnd

; Before anything is changed: a folder setup cannot take or protect ends the setup.
Function PrepareInstallFolder
  Call CheckInstallFolder
  ${If} $FolderKind == "new"
    Call CreateProtectedFolders
  ${ElseIf} $FolderKind == "earlier"
    ; Renewed, for what the earlier installation holds.
    StrCpy $R7 $FolderPath
    Call ProtectFolder
    ${If} $R1 <> 0
      StrCpy $FolderProblem "${REFUSAL_HEAD}Setup could not renew the protection of $FolderPath (error $R1).${REFUSAL_TAIL}"
    ${EndIf}
  ${EndIf}
  ${If} $FolderProblem != ""
    MessageBox MB_ICONSTOP "$FolderProblem" /SD IDOK
    DetailPrint "Nothing was installed: setup does not install into $FolderPath"
    SetErrorLevel 2
    Abort
  ${EndIf}
  ${If} $FolderKind != ""
    DetailPrint "The folder $FolderPath is protected like Program Files"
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
  Call FindAdministrators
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
