#pragma once

// Dialog templates and controls of the configuration program's shell (shell.rc).
#define IDD_MAIN_WINDOW 102
#define IDD_KEYBOARD_PAGE 131
#define IDC_PROFILE_TEXT 1000
#define IDC_LANGUAGE_PICTURE 1007
