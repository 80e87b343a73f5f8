#include "dialogs/progress_dlg.h"

#include <objidl.h>
#include <gdiplus.h>

#include "dialogs/dialog_ids.h"
#include "dialogs/skin_text.h"
#include "framework/app.h"
#include "framework/gdi.h"

namespace {

std::unique_ptr<Gdiplus::Image> LoadImageFile(const std::wstring& path) {
  // Decode into memory of our own so the file is not held open for the dialog's life.
  Gdiplus::Bitmap file(path.c_str());
  if (file.GetLastStatus() != Gdiplus::Ok) return nullptr;
  std::unique_ptr<Gdiplus::Image> copy(file.Clone(0, 0, static_cast<INT>(file.GetWidth()),
                                                  static_cast<INT>(file.GetHeight()), PixelFormat32bppARGB));
  if (!copy || copy->GetLastStatus() != Gdiplus::Ok) return nullptr;
  return copy;
}

}  // namespace

CProgressDlg::CProgressDlg(CWnd* parent) : CDialog(IDD_PROGRESS, parent) {}

CProgressDlg::~CProgressDlg() = default;

void CProgressDlg::SetProgressText(const wchar_t* text) { text_ = text != nullptr ? text : L""; }

void CProgressDlg::SetProgressText(const wchar_t* text, int left, int top, int right, int bottom) {
  SetProgressText(text);
  layout_ = TextLayoutFromRect(left, top, right, bottom);
}

bool CProgressDlg::OnInitDialog() {
  const std::wstring folder = skinFolder_.empty() ? ProgramFolder() + L"skins\\" : skinFolder_;
  bar_ = LoadImageFile(folder + L"progress_normal.png");
  fill_ = LoadImageFile(folder + L"progress_over.png");
  if (bar_) {
    CenterOver(ParentHandle(), static_cast<int>(bar_->GetWidth()), static_cast<int>(bar_->GetHeight()));
  }
  SetWindowText(L"ProgressDlg.");
  return true;
}

void CProgressDlg::Render(HDC dc, int width, int height) {
  const int edge = ProgressFillEdge(position_, m_minimum, m_maximum, m_fillRange.left, m_fillRange.right);
  Gdiplus::Graphics graphics(dc);
  if (bar_) graphics.DrawImage(bar_.get(), 0, 0, width, height);
  if (fill_ && edge > 0) {
    graphics.DrawImage(fill_.get(), Gdiplus::Rect(0, 0, edge, height), 0, 0, edge, height, Gdiplus::UnitPixel);
  }
  if (!text_.empty()) {
    const TextLayout at = EffectiveProgressTextLayout(layout_);
    DrawSkinText(dc, text_.c_str(), 0, 0xFF808080, at.x, at.y, at.width, at.height, 8, nullptr);
  }
}

LRESULT CProgressDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kMessageProgress:
      position_ = ProgressPositionFor(static_cast<long long>(static_cast<INT_PTR>(wParam)), m_minimum, m_maximum);
      ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      return 1;
    case WM_PAINT: {
      CPaintDC dc(m_hWnd);
      const RECT window = GetWindowRect();
      const int width = window.right - window.left;
      const int height = window.bottom - window.top;
      CMemoryDC memoryDC(dc);
      CBitmap bitmap(::CreateCompatibleBitmap(dc, width, height));
      CSelectObject select(memoryDC, bitmap);
      Render(memoryDC, width, height);
      ::BitBlt(dc, 0, 0, width, height, memoryDC, 0, 0, SRCCOPY);
      return 0;
    }
    case WM_ERASEBKGND:
      return TRUE;
    case WM_LBUTTONDOWN:
      BeginDragMove(m_hWnd, lParam);
      return Default();
    case WM_CLOSE:
      bar_.reset();
      fill_.reset();
      return Default();
    default:
      return CDialog::WindowProc(message, wParam, lParam);
  }
}
