#include "controls/popup.h"
#include "framework/own_messages.h"

#include <objidl.h>
#include <gdiplus.h>

#include <cstring>

#include "layout/resource_ids.h"

namespace {

Gdiplus::Rect ToGdiplus(const Rect& r) { return Gdiplus::Rect(r.left, r.top, r.Width(), r.Height()); }

}  // namespace

std::unique_ptr<Gdiplus::Image> LoadPngResource(UINT id) {
  HMODULE module = ::GetModuleHandleW(nullptr);
  HRSRC resource = ::FindResourceW(module, MAKEINTRESOURCEW(id), L"PNG");
  if (resource == nullptr) return nullptr;
  const DWORD size = ::SizeofResource(module, resource);
  HGLOBAL loaded = ::LoadResource(module, resource);
  const void* data = loaded ? ::LockResource(loaded) : nullptr;
  if (data == nullptr || size == 0) return nullptr;
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, size);
  if (block == nullptr) return nullptr;
  std::memcpy(::GlobalLock(block), data, size);
  ::GlobalUnlock(block);
  IStream* stream = nullptr;
  if (FAILED(::CreateStreamOnHGlobal(block, TRUE, &stream))) {
    ::GlobalFree(block);
    return nullptr;
  }
  // Decode into a bitmap of our own so the image does not depend on the stream.
  std::unique_ptr<Gdiplus::Bitmap> decoded(Gdiplus::Bitmap::FromStream(stream));
  std::unique_ptr<Gdiplus::Image> image;
  if (decoded && decoded->GetLastStatus() == Gdiplus::Ok) {
    image.reset(decoded->Clone(0, 0, static_cast<INT>(decoded->GetWidth()), static_cast<INT>(decoded->GetHeight()),
                               PixelFormat32bppARGB));
  }
  decoded.reset();
  stream->Release();
  if (image && image->GetLastStatus() != Gdiplus::Ok) image.reset();
  return image;
}

std::unique_ptr<Gdiplus::Image> LoadPngResource(UINT id, const Scale& scale, int* drawnPercent) {
  int percent = SkinSetPercent(scale);
  std::unique_ptr<Gdiplus::Image> image = LoadPngResource(static_cast<UINT>(ScaledResourceId(static_cast<int>(id), percent)));
  if (!image && percent != 100) {
    percent = 100;
    image = LoadPngResource(id);
  }
  if (drawnPercent != nullptr) *drawnPercent = percent;
  return image;
}

CWndPopup::CWndPopup() { scale_ = GetScale(); }

CWndPopup::~CWndPopup() = default;

void CWndPopup::SetBackground(std::unique_ptr<Gdiplus::Image> picture) {
  background_ = std::move(picture);
  backgroundWidth_ = background_ ? static_cast<int>(background_->GetWidth()) : 0;
  backgroundHeight_ = background_ ? static_cast<int>(background_->GetHeight()) : 0;
}

bool CWndPopup::CreatePopup(CWnd* owner, const RECT& rect) {
  position_ = {rect.left, rect.top};
  if (owner != nullptr) scale_ = owner->GetScale();
  // Not antialiased: the texts are drawn over magenta that is keyed out afterwards, and
  // blended edge pixels would keep a magenta fringe.
  font_.Attach(scale_.MakeFont(kPopupFontHeight, 0, L"Arial", 134, NONANTIALIASED_QUALITY, FF_SWISS));
  notifyMessage_ = kMessagePopupNotify;
  owner_ = owner != nullptr ? owner->m_hWnd : nullptr;
  return CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, nullptr, L"", WS_POPUP, rect, owner_, 0);
}

POINT CWndPopup::CursorInClient() const {
  POINT cursor{};
  ::GetCursorPos(&cursor);
  ::ScreenToClient(m_hWnd, &cursor);
  return cursor;
}

void CWndPopup::DrawNineSlice(Gdiplus::Graphics& graphics, const RECT& destination) {
  if (!background_) return;
  // The picture's corners are a third of it at whatever scale it was drawn.
  const int sourceEdge = backgroundWidth_ * kPopupSliceEdge / kPopupBackgroundSize.width;
  for (const SlicePiece& piece : NineSlicePieces(
           backgroundWidth_, backgroundHeight_,
           {destination.left, destination.top, destination.right, destination.bottom}, sourceEdge,
           scale_(kPopupSliceEdge))) {
    if (piece.destination.Width() <= 0 || piece.destination.Height() <= 0) continue;
    graphics.DrawImage(background_.get(), ToGdiplus(piece.destination), piece.source.left, piece.source.top,
                       piece.source.Width(), piece.source.Height(), Gdiplus::UnitPixel);
  }
}

void CWndPopup::RenderPopup() {
  if (m_hWnd == nullptr) return;
  const RECT client = GetClientRect();
  const int width = client.right;
  const int height = client.bottom;
  if (width <= 0 || height <= 0) return;
  CClientDC windowDC(m_hWnd);

  // Picture A is a DIB section so that the background's own transparency is kept.
  CDibSection a;
  if (!a.Create(width, height)) return;
  CMemoryDC aDC(windowDC);
  CSelectObject selectA(aDC, a.bitmap);
  ::SetBkMode(aDC, TRANSPARENT);
  if (background_) {
    Gdiplus::Bitmap target(width, height, width * 4, PixelFormat32bppPARGB, reinterpret_cast<BYTE*>(a.pixels));
    Gdiplus::Graphics graphics(&target);
    DrawNineSlice(graphics, client);
  } else {
    CBrush border(::CreateSolidBrush(RGB(0, 147, 209)));
    ::FillRect(aDC, &client, border);
    RECT inner{1, 1, width - 1, height - 1};
    ::FillRect(aDC, &inner, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  }

  // Picture B: the texts over magenta, which becomes transparent.
  CDibSection b;
  if (!b.Create(width, height)) return;
  CMemoryDC bDC(windowDC);
  CSelectObject selectB(bDC, b.bitmap);
  CBrush magenta(::CreateSolidBrush(RGB(255, 0, 255)));
  ::FillRect(bDC, &client, magenta);
  ::SetBkMode(bDC, TRANSPARENT);
  DrawItemTexts(bDC, client);
  ::GdiFlush();
  MakeMagentaTransparent(reinterpret_cast<std::uint32_t*>(b.pixels), static_cast<size_t>(width) * height);

  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ::GdiAlphaBlend(aDC, 0, 0, width, height, bDC, 0, 0, width, height, blend);
  DrawItemPictures(aDC, client);
  ::GdiFlush();
  KeepBlackVisible(reinterpret_cast<std::uint32_t*>(a.pixels), static_cast<size_t>(width) * height);

  ModifyStyleEx(0, WS_EX_LAYERED);
  RECT window = GetWindowRect();
  POINT screenAt{window.left, window.top};
  SIZE size{width, height};
  POINT origin{0, 0};
  if (background_) {
    BLENDFUNCTION layered{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::UpdateLayeredWindow(m_hWnd, windowDC, &screenAt, &size, aDC, &origin, 0, &layered, ULW_ALPHA);
  } else {
    AlphaFromBlackKey(reinterpret_cast<std::uint32_t*>(a.pixels), static_cast<size_t>(width) * height);
    ::UpdateLayeredWindow(m_hWnd, windowDC, &screenAt, &size, aDC, &origin, RGB(0, 0, 0), nullptr, ULW_COLORKEY);
  }
  composed_.Create(width, height);
  std::memcpy(composed_.pixels, a.pixels, static_cast<size_t>(width) * height * 4);
}

LRESULT CWndPopup::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      ModifyStyle(0x00C00000, 0x060C0000);
      ::SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, WS_EX_TOOLWINDOW);
      FillItems();
      RenderPopup();
      ::SetWindowPos(m_hWnd, nullptr, position_.x, position_.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      ::ShowWindow(m_hWnd, SW_SHOW);
      return 0;
    }
    case WM_NCCALCSIZE:
      return 0;  // the whole window is client area
    case WM_NCHITTEST:
      return HTCLIENT;
    case WM_ERASEBKGND:
      return TRUE;
    case WM_MOUSEMOVE: {
      if (!trackingMouse_) {
        TRACKMOUSEEVENT track{sizeof track, TME_HOVER | TME_LEAVE, m_hWnd, 50};
        trackingMouse_ = ::TrackMouseEvent(&track) != FALSE;
      }
      const POINT p = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      if (!buttonHeld_ && UpdateHover(p.x, p.y)) RenderPopup();
      return 0;
    }
    case WM_MOUSEHOVER: {
      const POINT p = CursorInClient();
      UpdateHover(p.x, p.y);
      return 0;
    }
    case WM_MOUSELEAVE: {
      trackingMouse_ = false;
      if (!buttonHeld_) {
        const POINT p = CursorInClient();
        UpdateHover(p.x, p.y);
      }
      return 0;
    }
    case WM_LBUTTONDOWN: {
      buttonHeld_ = true;
      ::SetCapture(m_hWnd);
      captured_ = true;
      if (OnItemPress(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)))) {
        RenderPopup();
        return 0;
      }
      return Default();
    }
    case WM_LBUTTONUP: {
      if (captured_) {
        ::ReleaseCapture();
        captured_ = false;
      }
      buttonHeld_ = false;
      if (OnItemRelease(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)))) RenderPopup();
      return Default();
    }
    case WM_NCACTIVATE:
      if (wParam == FALSE) PostMessage(WM_CLOSE);
      return TRUE;
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) {
        PostMessage(WM_CLOSE);
        return 0;
      }
      if (OnKey(wParam)) return 0;
      return Default();
    case WM_CLOSE:
      if (HWND parent = GetParent() != nullptr ? GetParent() : owner_; parent != nullptr) {
        SendOwnMessage(parent, notifyMessage_, 0, 0);
      }
      return Default();
    default:
      return CWnd::WindowProc(message, wParam, lParam);
  }
}

bool CWndPopup::DescribeAccessible(long child, AccessibleInfo& info) {
  if (child != CHILDID_SELF) return false;
  info.kind = AccessibleKind::Menu;
  return true;
}

std::vector<bool> CMenuEx::Separators() const {
  std::vector<bool> separators;
  for (const Item& item : items_) separators.push_back(item.separator != 0);
  return separators;
}

void CMenuEx::Layout() {
  layout_ = LayoutPopupList(Separators(), scale_);
  for (size_t i = 0; i < items_.size(); ++i) {
    const Rect& r = layout_.items[i];
    items_[i].rect = RECT{r.left, r.top, r.right, r.bottom};
  }
  if (m_hWnd != nullptr) {
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, layout_.width, layout_.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

int CMenuEx::AddItem(const wchar_t* text, UINT pngResourceId, int value) {
  int drawn = 100;
  std::unique_ptr<Gdiplus::Image> picture = LoadPngResource(pngResourceId, scale_, &drawn);
  const int count = AddItem(text, std::move(picture), value);
  // A picture of another set is drawn at the size it has at the popup's scale.
  Item& item = items_.back();
  const Scale drawnScale = Scale::FromPercent(drawn);
  item.pictureWidth = scale_(drawnScale.Unscale(item.pictureWidth));
  item.pictureHeight = scale_(drawnScale.Unscale(item.pictureHeight));
  return count;
}

int CMenuEx::AddItem(const wchar_t* text, std::unique_ptr<Gdiplus::Image> picture, int value) {
  Item item;
  item.value = value;
  item.text = text != nullptr ? text : L"";
  if (picture) {
    item.pictureWidth = static_cast<int>(picture->GetWidth());
    item.pictureHeight = static_cast<int>(picture->GetHeight());
    item.picture = std::move(picture);
  }
  items_.push_back(std::move(item));
  Layout();
  return static_cast<int>(items_.size());
}

int CMenuEx::AddSeparator() {
  Item item;
  item.separator = 1;
  items_.push_back(std::move(item));
  Layout();
  return static_cast<int>(items_.size());
}

void CMenuEx::DrawItemTexts(HDC dc, const RECT&) {
  HGDIOBJ previousFont = ::SelectObject(dc, font_);
  const COLORREF previousColour = ::SetTextColor(dc, RGB(5, 5, 5));
  for (size_t i = 0; i < items_.size(); ++i) {
    Item& item = items_[i];
    if (item.separator != 0) {
      CBrush brush(::CreateSolidBrush(RGB(245, 245, 245)));
      ::FillRect(dc, &item.rect, brush);
      continue;
    }
    RECT textRect{item.rect.left + scale_(kPopupTextLeft), item.rect.top, item.rect.left + scale_(kPopupTextRight),
                  item.rect.bottom};
    if (static_cast<int>(i) == hover_) {
      CBrush brush(::CreateSolidBrush(RGB(0, 147, 209)));
      ::FillRect(dc, &item.rect, brush);
      ::SetTextColor(dc, RGB(245, 245, 245));
      ::DrawTextW(dc, item.text.c_str(), -1, &textRect, 0x40024);
      ::SetTextColor(dc, RGB(5, 5, 5));
    } else {
      ::DrawTextW(dc, item.text.c_str(), -1, &textRect, 0x40024);
    }
  }
  ::SetTextColor(dc, previousColour);
  ::SelectObject(dc, previousFont);
}

void CMenuEx::DrawItemPictures(HDC dc, const RECT&) {
  Gdiplus::Graphics graphics(dc);
  for (const Item& item : items_) {
    if (item.separator != 0 || !item.picture) continue;
    const int x = item.rect.left + (scale_(kPopupPictureColumn) - item.pictureWidth) / 2;
    const int y = item.rect.top + (item.rect.bottom - item.rect.top - item.pictureHeight) / 2;
    graphics.DrawImage(item.picture.get(), x, y, item.pictureWidth, item.pictureHeight);
  }
}

bool CMenuEx::UpdateHover(int x, int y) {
  const HoverChange change = UpdatePopupHover(layout_, Separators(), hover_, x, y);
  hover_ = change.hover;
  return change.changed;
}

bool CMenuEx::OnItemRelease(int x, int y) {
  if (hover_ < 0 || hover_ >= static_cast<int>(items_.size())) return false;
  const Item& item = items_[static_cast<size_t>(hover_)];
  if (!::PtInRect(&item.rect, POINT{x, y})) {
    hover_ = -1;
    return true;
  }
  SendOwnMessage(owner_, notifyMessage_, 0, item.value);
  return false;
}

int CMenuEx::ItemOfChild(long child) const {
  long counted = 0;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].separator == 0 && ++counted == child) return static_cast<int>(i);
  }
  return -1;
}

long CMenuEx::ChildOfItem(int index) const {
  if (index < 0 || index >= static_cast<int>(items_.size()) || items_[static_cast<size_t>(index)].separator != 0) {
    return CHILDID_SELF;
  }
  long child = 0;
  for (int i = 0; i <= index; ++i) child += items_[static_cast<size_t>(i)].separator == 0 ? 1 : 0;
  return child;
}

long CMenuEx::AccessibleChildCount() {
  long count = 0;
  for (const Item& item : items_) count += item.separator == 0 ? 1 : 0;
  return count;
}

long CMenuEx::AccessibleFocusedChild() { return ChildOfItem(hover_); }

bool CMenuEx::DescribeAccessible(long child, AccessibleInfo& info) {
  if (child == CHILDID_SELF) return CWndPopup::DescribeAccessible(child, info);
  const int index = ItemOfChild(child);
  if (index < 0) return false;
  const Item& item = items_[static_cast<size_t>(index)];
  info.kind = AccessibleKind::MenuItem;
  info.name = item.text;
  info.flags.hot = index == hover_;
  info.location = item.rect;
  return true;
}

void CMenuEx::Choose(int index) {
  if (index < 0 || index >= static_cast<int>(items_.size()) || items_[static_cast<size_t>(index)].separator != 0) return;
  SendOwnMessage(owner_, notifyMessage_, 0, items_[static_cast<size_t>(index)].value);
}

bool CMenuEx::DoAccessibleDefaultAction(long child) {
  const int index = ItemOfChild(child);
  if (index < 0) return false;
  Choose(index);
  return true;
}

bool CMenuEx::OnKey(WPARAM key) {
  const int count = static_cast<int>(items_.size());
  if (count == 0) return false;
  if (key == VK_RETURN || key == VK_SPACE) {
    Choose(hover_);
    return true;
  }
  int step = 0;
  int at = hover_;
  switch (key) {
    case VK_DOWN: step = 1; break;
    case VK_UP: step = -1; break;
    case VK_HOME: step = 1; at = -1; break;
    case VK_END: step = -1; at = count; break;
    default: return false;
  }
  if (at < -1 || at > count || (hover_ < 0 && key != VK_HOME && key != VK_END)) at = step > 0 ? -1 : count;
  // The next item that is not a separator, round the end.
  for (int tried = 0; tried < count; ++tried) {
    at += step;
    if (at < 0) at = count - 1;
    if (at >= count) at = 0;
    if (items_[static_cast<size_t>(at)].separator != 0) continue;
    hover_ = at;
    RenderPopup();
    RaiseAccessibleFocus(m_hWnd, ChildOfItem(at));
    return true;
  }
  return true;
}
