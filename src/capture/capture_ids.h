#pragma once
// Dialog templates and private messages of the capture tool (also read by the resource
// compiler, hence plain defines).
#define IDD_CLIPCAM_HOST 102
#define IDD_CAPTURE_OVERLAY 130
#define IDD_CAPTURE_MAGNIFIER 135
#define IDD_CAPTURE_SAVE_BAR 142
#define IDC_CAPTURE_ZOOM 1001

// Posted by the host dialog to itself once it is initialised: run the capture.
#define WM_CLIPCAM_START (WM_USER + 87)
