#include "dialogs/progress_dlg.h"

#include <objidl.h>
#include <gdiplus.h>

#include "dialogs/dialog_ids.h"
#include "dialogs/skin_text.h"
#include "framework/app.h"
#include "framework/gdi.h"
#include "layout/dialog_layout.h"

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
  const CDpiScale scale = GetScale();
  if (skinFolder_.empty()) {
    // The set drawn for the scale, or the next larger one drawn smaller.
    const std::wstring folder = ProgramFolder();
    picturePercent_ = SkinSetPercent(scale);
    auto path = [&](const char* file) {
      const std::string relative = SkinPathForPercent(file, picturePercent_);
      return folder + std::wstring(relative.begin(), relative.end());
    };
    bar_ = LoadImageFile(path(kProgressBarFile));
    fill_ = LoadImageFile(path(kProgressFillFile));
  } else {
    picturePercent_ = 100;
    bar_ = LoadImageFile(skinFolder_ + L"progress_normal.png");
    fill_ = LoadImageFile(skinFolder_ + L"progress_over.png");
  }
  if (bar_) {
    const Scale drawn = Scale::FromPercent(picturePercent_);
    const Size size = scale(Size{drawn.Unscale(static_cast<int>(bar_->GetWidth())),
                                 drawn.Unscale(static_cast<int>(bar_->GetHeight()))});
    CenterOver(ParentHandle(), size.width, size.height);
  }
  SetWindowText(L"ProgressDlg.");
  return true;
}

void CProgressDlg::Render(HDC dc, int width, int height) {
  const CDpiScale scale = GetScale();
  const RECT range = scale.ToRECT({m_fillRange.left, m_fillRange.top, m_fillRange.right, m_fillRange.bottom});
  const int edge = ProgressFillEdge(position_, m_minimum, m_maximum, range.left, range.right);
  Gdiplus::Graphics graphics(dc);
  if (bar_) graphics.DrawImage(bar_.get(), 0, 0, width, height);
  if (fill_ && edge > 0) {
    // Window pixels to picture pixels: the same where the picture was drawn for the scale.
    const int pictureWidth = static_cast<int>(fill_->GetWidth());
    const int pictureHeight = static_cast<int>(fill_->GetHeight());
    const int sourceEdge = width > 0 ? static_cast<int>(static_cast<long long>(edge) * pictureWidth / width) : edge;
    graphics.DrawImage(fill_.get(), Gdiplus::Rect(0, 0, edge, height), 0, 0, sourceEdge,
                       width == pictureWidth ? height : pictureHeight, Gdiplus::UnitPixel);
  }
  if (!text_.empty()) {
    const TextLayout at = EffectiveProgressTextLayout(layout_);
    const Rect rect{static_cast<int>(at.x), static_cast<int>(at.y), static_cast<int>(at.x + at.width),
                    static_cast<int>(at.y + at.height)};
    DrawSkinText(dc, scale, text_.c_str(), 0, 0xFF808080, rect, 8, nullptr);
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
