#pragma once

// Dialog templates of the shared dialogs (dialogs.rc).
#define IDD_MESSAGE_BOX 130
#define IDD_PROGRESS 149
