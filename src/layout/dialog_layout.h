#pragma once

#include <array>

#include "layout/geometry.h"
#include "layout/text_layout.h"

// Message box.
inline constexpr Size kMessageBoxSize{332, 172};
inline constexpr SkinFiles kMessageBoxSkins{"skins\\messagebox\\Message_Normal.bmp",
                                            "skins\\messagebox\\Message_Down.bmp",
                                            "skins\\messagebox\\Message_Over.bmp"};
inline constexpr Rect kMessageBoxClose{301, 0, 329, 25};
inline constexpr Rect kMessageBoxOk{241, 128, 305, 158};
inline constexpr Rect kMessageBoxText{82, 72, 82 + 240, 72 + 98};
inline constexpr float kMessageBoxTextPoints = 8;
inline constexpr Rect kMessageBoxTitle{10, 7, 10 + 100, 7 + 20};
inline constexpr CaptionedButton kMessageBoxOkCaption{kMessageBoxOk, StringId::str_OK};

// Progress dialog: the window takes the bar picture's size; the fill picture shows from the
// left edge up to a point that moves between the fill range's left and right.
inline constexpr Size kProgressSize{340, 100};
inline constexpr const char* kProgressBarFile = "skins\\progress_normal.png";
inline constexpr const char* kProgressFillFile = "skins\\progress_over.png";
inline constexpr Rect kProgressText{35, 20, 280, 50};
inline constexpr Rect kProgressFillRange{59, 67, 298, 76};

// Support page. The page is placed 20 pixels lower than its picture is high, so every
// control must lie within that.
inline constexpr Size kSupportPageSize{938, 470};
inline constexpr SkinFiles kSupportPageSkins{"skins\\support_normal.bmp", "skins\\support_down.bmp",
                                             "skins\\support_over.bmp"};
inline constexpr Rect kSupportVisitButton{708, 261, 827, 295};
inline constexpr Rect kSupportRestoreButton{779, 388, 875, 420};
inline constexpr Rect kSupportImportButton{132, 387, 224, 421};
inline constexpr Rect kSupportExportButton{232, 388, 324, 420};
inline constexpr std::array<Rect, 4> kSupportButtons = {kSupportVisitButton, kSupportRestoreButton,
                                                        kSupportImportButton, kSupportExportButton};
inline constexpr std::array<CaptionedButton, 4> kSupportButtonCaptions = {{
    {kSupportVisitButton, StringId::str_visit_tavix},
    {kSupportRestoreButton, StringId::str_restore},
    {kSupportImportButton, StringId::str_emport},
    {kSupportExportButton, StringId::str_export},
}};
// Layout rectangles of the two fixed texts.
inline constexpr Rect kSupportNoticeText{425, 169, 425 + 500, 169 + 192};
inline constexpr Rect kSupportVersionText{124, 169, 124 + 252, 169 + 192};
