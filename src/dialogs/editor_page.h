#pragma once

#include <string>

#include "dialogs/key_editor_rules.h"
#include "framework/dialog.h"
#include "framework/gdi.h"
#include "layout/geometry.h"
#include "layout/text_layout.h"

// What the four key-function editors share: a borderless child dialog from its
// own empty template, three skin pictures (normal = background, down, over) from files
// under the program folder, a window text of its own, and the result record of the key
// setting dialog, whose key index the editors read and whose code and text they fill.
class CEditorPage : public CDialog {
 public:
  CEditorPage(UINT templateId, CWnd* parent, KeySettingResult& result, const SkinFiles& skins,
              const wchar_t* windowText);

  // Fills the result record from the editor's current choice.
  virtual void Fill(KeySettingResult& result) { (void)result; }

 protected:
  bool OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Creates the editor's controls once its pictures are loaded.
  virtual void CreateControls() {}
  // Draws over the background picture.
  virtual void PaintOver(HDC dc) { (void)dc; }

  KeySettingResult& result_;
  CBitmap normal_;
  CBitmap down_;
  CBitmap over_;

 private:
  SkinFiles skins_;
  const wchar_t* windowText_;
};

// The font of the editors' and the dialog's own texts.
HFONT CreateEditorFont(const CDpiScale& scale);
// Draws a text transparently, in a layout rectangle at the scale of the window the context
// paints.
void DrawEditorText(HDC dc, const std::wstring& text, const Rect& rect, COLORREF colour, UINT flags = kLeftTextFlags,
                    const FontRequest& font = kCaptionFont);
void DrawEditorText(HDC dc, const std::wstring& text, const TextPlace& place, COLORREF colour);
std::wstring WideText(std::u16string_view text);
RECT ToRect(const Rect& rect);
