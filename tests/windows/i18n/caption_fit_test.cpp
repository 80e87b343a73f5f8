// Every caption and label of the language files, measured by GDI with the font and in the
// rectangle its window draws it with, at every display scale the pictures are drawn for.
// The places come from the layout tables the windows use, so a rectangle, a font or a
// translation that changes is measured as it is shown.
#include <gtest/gtest.h>

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <string>
#include <vector>

#include "controls/button_looks.h"
#include "controls/list_item_data.h"
#include "dialogs/key_editor_rules.h"
#include "dialogs/skin_text.h"
#include "framework/dpi_scale.h"
#include "i18n/language.h"
#include "i18n/text_table.h"
#include "layout/dialog_layout.h"
#include "layout/key_setting_layout.h"
#include "layout/macro_page_layout.h"
#include "layout/main_window_layout.h"
#include "layout/resource_ids.h"

namespace {

// How a window turns its layout rectangle into the box its text is drawn in.
enum class Box {
  Text,           // the rectangle itself
  Button,         // a picture button's caption: the button's margins (CaptionRect)
  ButtonOwnRect,  // a picture button with a caption rectangle of its own inside it
};

struct Place {
  std::string where;
  std::vector<StringId> texts;
  Rect rect;  // 100 %
  const FontRequest* font;
  unsigned flags;
  Box box = Box::Text;
  Rect ownCaptionRect{};  // 100 %, inside the button (ButtonOwnRect)
};

Place TextAt(std::string where, const TextPlace& place) {
  return {std::move(where), {place.text}, place.rect, place.font, place.flags};
}

Place ButtonAt(std::string where, const CaptionedButton& button) {
  return {std::move(where), {button.caption}, button.rect, button.font, 0, Box::Button};
}

// Every place that shows a text of the language files.
std::vector<Place> CaptionPlaces() {
  std::vector<Place> places;
  const char* const settingButtons[] = {"key setting close", "key setting OK", "key setting restore",
                                        "key setting tab 1", "key setting tab 2", "key setting tab 3",
                                        "key setting tab 4", "key setting disable"};
  for (std::size_t i = 0; i < kKeySettingButtonPlaces.size(); ++i) {
    if (kKeySettingButtonPlaces[i].hasCaption) places.push_back(ButtonAt(settingButtons[i], kKeySettingButtonPlaces[i].button));
  }
  places.push_back(TextAt("key setting title", kKeySettingTexts[kKeySettingTitle]));
  places.push_back(TextAt("key setting current function", kKeySettingTexts[kKeySettingCurrentFunction]));
  places.push_back(TextAt("key setting disable label", kKeySettingTexts[kKeySettingDisableText]));
  for (std::size_t i = 0; i < kAdvancedRows.size(); ++i) {
    places.push_back({"advanced editor row " + std::to_string(i + 1), {kAdvancedRowTexts[i]}, kAdvancedRows[i].label,
                      kAdvancedRowFont, kAdvancedRowFlags});
    places.push_back(ButtonAt("advanced editor open " + std::to_string(i + 1),
                              {kAdvancedRows[i].openButton, kAdvancedOpenCaption, kAdvancedOpenFont}));
  }
  // The base editor's function list: rows of plain text right of the picture column, left of
  // the skinned scroll bar.
  {
    Place row{"base editor list", {}, {kListPictureLeft, 0, kEditorFunctionList.Width() - kScrollBarCell, kBaseListRowHeight},
              &kListRowFont, kListRowFlags};
    for (const BasicFunction& function : kBasicFunctions) row.texts.push_back(function.text);
    places.push_back(row);
  }
  for (const TextPlace& label : kMacroLabels) places.push_back(TextAt("macro page label", label));
  for (const TextPlace& status : kMacroStatusTexts) places.push_back(TextAt("macro page status", status));
  places.push_back(ButtonAt("macro page record", kMacroRecordCaption));
  places.push_back(ButtonAt("macro page stop", kMacroStopCaption));
  places.push_back(ButtonAt("macro page OK", kMacroOkCaption));
  {
    Place toggle = ButtonAt("macro page pause toggle", kMacroPauseToggleCaptioned);
    toggle.box = Box::ButtonOwnRect;
    toggle.ownCaptionRect = kMacroPauseToggleCaption;
    places.push_back(toggle);
  }
  for (const CaptionedButton& button : kSupportButtonCaptions) places.push_back(ButtonAt("support page button", button));
  places.push_back(ButtonAt("message box OK", kMessageBoxOkCaption));
  for (std::size_t i = 0; i < kMainTabs.size(); ++i) {
    Rect box = kMainTabs[i].BoundingBox();
    box.left += kMainTabCaptionInset;
    box.right -= kMainTabCaptionInset;
    // The selected tab's bold font is the wider one.
    places.push_back({"main window tab " + std::to_string(i + 1), {kMainTabCaptions[i]}, box, &kMainTabSelectedFont,
                      kMainTabCaptionFlags});
  }
  for (StringId item : kTrayMenuCaptions) {
    places.push_back({"tray menu", {item}, kTrayMenuCaptionRect, &kTrayMenuFont, kTrayMenuCaptionFlags});
  }
  return places;
}

std::u16string ProgramFolder() { return std::filesystem::current_path().u16string() + u"\\"; }

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
  return out;
}

struct Misfit {
  std::string where;
  std::string language;
  int percent;
  std::wstring text;
  SIZE needed;
  SIZE available;
};

// Measures texts in a memory context with GDI, as the windows draw them.
class Measurer {
 public:
  Measurer() : dc_(::CreateCompatibleDC(nullptr)) {}
  ~Measurer() { ::DeleteDC(dc_); }
  Measurer(const Measurer&) = delete;
  Measurer& operator=(const Measurer&) = delete;

  // The box the text gets and the size it needs, in device pixels at the scale.
  void Measure(const Place& place, const std::wstring& text, const CDpiScale& scale, SIZE& needed, SIZE& available) {
    HFONT font = scale.MakeFont(*place.font);
    HGDIOBJ previous = ::SelectObject(dc_, font);
    const bool singleLine = place.box != Box::Text || (place.flags & DT_SINGLELINE) != 0;
    RECT box = scale.ToRECT(place.rect);
    const int clientWidth = box.right - box.left;
    const int clientHeight = box.bottom - box.top;
    if (place.box != Box::Text) {
      SIZE extent{};
      ::GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &extent);
      CaptionPlacement placement;
      placement.ownRect = place.box == Box::ButtonOwnRect;
      const RECT own = scale.ToRECT(place.ownCaptionRect);
      placement.rect = {own.left, own.top, own.right, own.bottom};
      // The button scales its margins with the rest of its layout.
      placement.leftMargin = scale(placement.leftMargin);
      placement.sideMargin = scale(placement.sideMargin);
      const Rect at = CaptionRect({0, 0, clientWidth, clientHeight}, extent.cy, placement, false);
      // The caption is drawn into the button's own picture: what lies outside it is cut off.
      box = RECT{std::max(at.left, 0), std::max(at.top, 0), std::min<LONG>(at.right, clientWidth),
                 std::min<LONG>(placement.ownRect ? at.bottom : clientHeight, clientHeight)};
      if (!placement.ownRect) box.top = 0;  // centred in the whole button
    }
    available = {box.right - box.left, box.bottom - box.top};
    // Measured without the ellipsis, which would shorten the text to the box.
    UINT flags = DT_CALCRECT | (singleLine ? DT_SINGLELINE : DT_WORDBREAK);
    if ((place.flags & DT_NOPREFIX) != 0) flags |= DT_NOPREFIX;
    RECT calc{0, 0, available.cx, 0};
    ::DrawTextW(dc_, text.c_str(), static_cast<int>(text.size()), &calc, flags);
    needed = {calc.right - calc.left, calc.bottom - calc.top};
    ::SelectObject(dc_, previous);
    ::DeleteObject(font);
  }

  std::wstring FaceOf(const FontRequest& request) {
    HFONT font = CDpiScale().MakeFont(request);
    HGDIOBJ previous = ::SelectObject(dc_, font);
    wchar_t face[LF_FACESIZE]{};
    ::GetTextFaceW(dc_, LF_FACESIZE, face);
    ::SelectObject(dc_, previous);
    ::DeleteObject(font);
    return face;
  }

 private:
  HDC dc_;
};

bool Fits(const SIZE& needed, const SIZE& available) {
  return needed.cx <= available.cx && needed.cy <= available.cy;
}

std::string LanguageName(const LanguageRow& row) {
  const std::u16string file(row.file);
  return std::string(file.begin(), file.end());
}

TEST(CaptionFit, EveryTextFitsItsPlaceInEveryLanguageAtEveryScale) {
  const std::vector<Place> places = CaptionPlaces();
  Measurer measurer;
  std::vector<Misfit> misfits;
  int checked = 0;
  for (const LanguageRow& row : LanguageTable()) {
    ClearTexts();
    ASSERT_TRUE(LoadLanguageFile(LanguageFilePath(ProgramFolder(), row.index))) << LanguageName(row);
    // The language's tightest fit: the largest share of its box's width a text needs.
    Misfit tightest{"", LanguageName(row), 0, L"", {0, 0}, {1, 1}};
    for (const Place& place : places) {
      for (StringId id : place.texts) {
        const std::u16string& text = GetText(id);
        ASSERT_FALSE(text.empty()) << StringIdName(id) << " in " << LanguageName(row);
        const std::wstring wide(text.begin(), text.end());
        for (int percent : kSkinSetPercents) {
          SIZE needed{};
          SIZE available{};
          measurer.Measure(place, wide, CDpiScale(Scale::FromPercent(percent)), needed, available);
          ++checked;
          if (!Fits(needed, available)) misfits.push_back({place.where, LanguageName(row), percent, wide, needed, available});
          if (available.cx > 0 && needed.cx * tightest.available.cx > tightest.needed.cx * available.cx)
            tightest = {place.where, LanguageName(row), percent, wide, needed, available};
        }
      }
    }
    std::printf("  %-20s tightest: %-32s %3d %%  needs %3ld of %3ld pixels  %s\n", tightest.language.c_str(),
                tightest.where.c_str(), tightest.percent, tightest.needed.cx, tightest.available.cx,
                Utf8(tightest.text).c_str());
  }
  std::printf("caption fit: %d texts x scales checked, %zu do not fit\n", checked, misfits.size());
  for (const Misfit& misfit : misfits) {
    std::printf("  %-32s %-20s %3d %%  needs %3ldx%-3ld has %3ldx%-3ld  %s\n", misfit.where.c_str(),
                misfit.language.c_str(), misfit.percent, misfit.needed.cx, misfit.needed.cy, misfit.available.cx,
                misfit.available.cy, Utf8(misfit.text).c_str());
  }
  EXPECT_TRUE(misfits.empty()) << misfits.size() << " texts do not fit (listed above)";
  EXPECT_EQ(checked, [&] {
    std::size_t texts = 0;
    for (const Place& place : places) texts += place.texts.size();
    return static_cast<int>(texts * kLanguageCount * kSkinSetPercents.size());
  }());
}

// Where the glyphs of a text come from in a font: its own face, or a face the system links to
// it for the characters it lacks (the SystemLink list, the way Windows links its UI faces to
// its Chinese and Korean ones). A character no face has is drawn as a box, and measured as one.
class GlyphSources {
 public:
  GlyphSources() : dc_(::CreateCompatibleDC(nullptr)) {}
  ~GlyphSources() { ::DeleteDC(dc_); }
  GlyphSources(const GlyphSources&) = delete;
  GlyphSources& operator=(const GlyphSources&) = delete;

  // The face that draws the character in the font; empty when none has it.
  std::wstring FaceFor(const FontRequest& request, wchar_t character) {
    const std::wstring own = FaceOf(request, nullptr);
    if (Has(request, nullptr, character)) return own;
    for (const std::wstring& linked : LinkedFaces(own.empty() ? request.face : own.c_str())) {
      if (Has(request, linked.c_str(), character)) return linked;
    }
    return {};
  }

 private:
  // The font of the request, or of its size and weight in another face.
  HFONT Make(const FontRequest& request, const wchar_t* face) {
    FontRequest other = request;
    if (face != nullptr) other.face = face;
    return CDpiScale().MakeFont(other);
  }

  std::wstring FaceOf(const FontRequest& request, const wchar_t* face) {
    HFONT font = Make(request, face);
    HGDIOBJ previous = ::SelectObject(dc_, font);
    wchar_t name[LF_FACESIZE]{};
    ::GetTextFaceW(dc_, LF_FACESIZE, name);
    ::SelectObject(dc_, previous);
    ::DeleteObject(font);
    return name;
  }

  bool Has(const FontRequest& request, const wchar_t* face, wchar_t character) {
    HFONT font = Make(request, face);
    HGDIOBJ previous = ::SelectObject(dc_, font);
    WORD glyph = 0xFFFF;
    // Only the face itself answers here: the links are followed by the caller.
    const bool found = ::GetGlyphIndicesW(dc_, &character, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS) == 1 &&
                       glyph != 0xFFFF;
    ::SelectObject(dc_, previous);
    ::DeleteObject(font);
    // A face asked for by name that is not installed resolves to another one: not a source.
    return found && (face == nullptr || FaceOf(request, face) == face);
  }

  static std::vector<std::wstring> LinkedFaces(const wchar_t* face) {
    wchar_t list[4096]{};
    DWORD size = sizeof list - sizeof(wchar_t);
    if (::RegGetValueW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink",
                       face, RRF_RT_REG_MULTI_SZ, nullptr, list, &size) != ERROR_SUCCESS)
      return {};
    std::vector<std::wstring> faces;
    for (const wchar_t* entry = list; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
      // "file,face[,scaling]"; a bare file name names no face of its own.
      std::wstring text = entry;
      const std::size_t comma = text.find(L',');
      if (comma == std::wstring::npos) continue;
      text = text.substr(comma + 1);
      faces.push_back(text.substr(0, text.find(L',')));
    }
    return faces;
  }

  HDC dc_;
};

bool IsCjk(wchar_t character) {
  return (character >= 0x1100 && character <= 0x11FF) || (character >= 0x2E80 && character <= 0x9FFF) ||
         (character >= 0xAC00 && character <= 0xD7AF) || (character >= 0xF900 && character <= 0xFAFF) ||
         (character >= 0xFF00 && character <= 0xFFEF);
}

// The Chinese and Korean texts are measured above with the faces that really draw their
// characters: every character of every caption has a glyph in its font or in a face linked
// to it (none is a box), and the faces are named for the record.
TEST(CaptionFit, ChineseAndKoreanCaptionsAreDrawnWithACjkFace) {
  const std::vector<Place> places = CaptionPlaces();
  GlyphSources sources;
  int cjkLanguages = 0;
  for (const LanguageRow& row : LanguageTable()) {
    ClearTexts();
    ASSERT_TRUE(LoadLanguageFile(LanguageFilePath(ProgramFolder(), row.index))) << LanguageName(row);
    std::vector<std::wstring> faces;
    std::vector<std::string> boxes;
    int cjkCharacters = 0;
    for (const Place& place : places) {
      for (StringId id : place.texts) {
        for (char16_t unit : GetText(id)) {
          const wchar_t character = static_cast<wchar_t>(unit);
          if (!IsCjk(character)) continue;
          ++cjkCharacters;
          const std::wstring face = sources.FaceFor(*place.font, character);
          if (face.empty()) {
            boxes.push_back(place.where + " " + std::string(StringIdName(id)));
          } else if (std::find(faces.begin(), faces.end(), face) == faces.end()) {
            faces.push_back(face);
          }
        }
      }
    }
    if (cjkCharacters == 0) continue;
    ++cjkLanguages;
    std::wstring named;
    for (const std::wstring& face : faces) named += (named.empty() ? L"" : L", ") + face;
    std::printf("%s: %d Chinese or Korean characters in captions, drawn with %s; %zu without a glyph\n",
                LanguageName(row).c_str(), cjkCharacters, Utf8(named).c_str(), boxes.size());
    EXPECT_TRUE(boxes.empty()) << LanguageName(row) << ": " << boxes.size() << " characters have no glyph, first in "
                               << boxes.front() << " (is a CJK font installed and linked?)";
  }
  // Simplified and traditional Chinese, Korean.
  EXPECT_EQ(cjkLanguages, 3);
}

// The reports and questions of the language files that the message box shows, wrapped by
// GDI+ into its text rectangle.
constexpr StringId kMessageBoxTexts[] = {
    StringId::str_device_prompt,     StringId::str_relate_prompt,     StringId::str_macrolimit,
    StringId::str_macro_msg,         StringId::str_macro_msg2,        StringId::str_macro_msg3,
    StringId::str_msg5,              StringId::str_backup_writefailed, StringId::str_backup_unreadable,
    StringId::str_backup_notbackup,
};

class GdiplusSession {
 public:
  GdiplusSession() {
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token_, &input, nullptr);
  }
  ~GdiplusSession() { Gdiplus::GdiplusShutdown(token_); }

 private:
  ULONG_PTR token_ = 0;
};

TEST(CaptionFit, MessagesFitTheMessageBoxInEveryLanguageAtEveryScale) {
  GdiplusSession gdiplus;
  HDC dc = ::CreateCompatibleDC(nullptr);
  int checked = 0;
  int misfits = 0;
  for (const LanguageRow& row : LanguageTable()) {
    ClearTexts();
    ASSERT_TRUE(LoadLanguageFile(LanguageFilePath(ProgramFolder(), row.index))) << LanguageName(row);
    for (StringId id : kMessageBoxTexts) {
      const std::u16string& text = GetText(id);
      const std::wstring wide(text.begin(), text.end());
      for (int percent : kSkinSetPercents) {
        // The box at a scale: its rectangle scaled, its point size drawn at the scale's DPI
        // (the memory context is a 96-DPI one).
        const Scale scale = Scale::FromPercent(percent);
        const Rect box = scale(kMessageBoxText);
        float width = 0;
        float height = 0;
        bool whole = false;
        ASSERT_TRUE(MeasureSkinText(dc, wide.c_str(), static_cast<float>(box.Width()),
                                    kMessageBoxTextPoints * static_cast<float>(scale.Factor()), width, height, whole));
        ++checked;
        if (!whole || width > box.Width() || height > box.Height()) {
          ++misfits;
          std::printf("  message box %-20s %3d %%  needs %.0fx%.0f has %dx%d  %s\n", LanguageName(row).c_str(), percent,
                      width, height, box.Width(), box.Height(), Utf8(wide).c_str());
        }
      }
    }
  }
  // A message far too long for the box is measured as such.
  std::wstring tooLong;
  for (int i = 0; i < 60; ++i) tooLong += L"keyboard ";
  float width = 0;
  float height = 0;
  bool whole = false;
  ASSERT_TRUE(MeasureSkinText(dc, tooLong.c_str(), static_cast<float>(kMessageBoxText.Width()), kMessageBoxTextPoints,
                              width, height, whole));
  EXPECT_GT(height, kMessageBoxText.Height());
  EXPECT_LE(width, kMessageBoxText.Width());
  ::DeleteDC(dc);
  std::printf("message box: %d texts x scales checked, %d do not fit\n", checked, misfits);
  EXPECT_EQ(misfits, 0);
}

// The measurement itself: a text too long for a place is reported, and the same text fits
// once the place is wide enough; a wrapped text needs more lines in a narrower box.
TEST(CaptionFit, MeasurementReportsTextsThatDoNotFit) {
  Measurer measurer;
  const std::wstring longText = L"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
  struct Case {
    Place place;
    bool fits;
  };
  const Case cases[] = {
      {{"narrow text", {}, {0, 0, 40, 20}, &kCaptionFont, kLeftTextFlags}, false},
      {{"wide text", {}, {0, 0, 600, 20}, &kCaptionFont, kLeftTextFlags}, true},
      {{"narrow button", {}, {0, 0, 60, 27}, &kCaptionFont, 0, Box::Button}, false},
      {{"wide button", {}, {0, 0, 600, 27}, &kCaptionFont, 0, Box::Button}, true},
      {{"own caption rect", {}, {0, 0, 600, 15}, &kCaptionFont, 0, Box::ButtonOwnRect, {10, 0, 60, 18}}, false},
      {{"short wrapped box", {}, {0, 0, 120, 20}, &kCaptionFont, DT_WORDBREAK}, false},
  };
  const std::wstring wrapped = L"WWWW WWWW WWWW WWWW WWWW";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place.where);
    for (int percent : kSkinSetPercents) {
      SIZE needed{};
      SIZE available{};
      measurer.Measure(c.place, c.place.flags == DT_WORDBREAK ? wrapped : longText, CDpiScale(Scale::FromPercent(percent)),
                       needed, available);
      EXPECT_EQ(Fits(needed, available), c.fits) << percent << " %: needs " << needed.cx << "x" << needed.cy
                                                  << ", has " << available.cx << "x" << available.cy;
    }
  }
}

// A larger scale asks for a larger font: the same caption needs more pixels at 200 % than at
// 100 %, about twice as many.
TEST(CaptionFit, FontsGrowWithTheScale) {
  Measurer measurer;
  const Place place{"wide text", {}, {0, 0, 2000, 100}, &kCaptionFont, kLeftTextFlags};
  SIZE at100{}, at200{}, available{};
  measurer.Measure(place, L"Key combination", CDpiScale(Scale::FromPercent(100)), at100, available);
  measurer.Measure(place, L"Key combination", CDpiScale(Scale::FromPercent(200)), at200, available);
  EXPECT_GT(at200.cx, at100.cx * 17 / 10);
  EXPECT_LT(at200.cx, at100.cx * 23 / 10);
}

// The faces the windows ask for resolve to installed fonts (the dialog font through the
// system's substitution), so the measurement uses what the windows show.
TEST(CaptionFit, RequestedFacesResolveToInstalledFonts) {
  Measurer measurer;
  for (const FontRequest* request : {&kCaptionFont, &kSmallCaptionFont, &kMainTabFont, &kListRowFont, &kTrayMenuFont}) {
    const std::wstring face = measurer.FaceOf(*request);
    std::printf("%ls (height %d, weight %d) is drawn with %ls\n", request->face, request->height, request->weight,
                face.c_str());
    EXPECT_FALSE(face.empty()) << Utf8(request->face);
  }
}

}  // namespace
