#include "macro_page/macro_key_filter.h"

#include <cwchar>

#include "framework/own_messages.h"

namespace {

HHOOK g_keyFilter = nullptr;
HWND g_filteredPage = nullptr;
UINT g_repeatEditId = 0;
UINT g_valueEditId = 0;
// While the page captures one key, every key belongs to the capture: the hook library reports it
// to the page, and whether the keystroke itself also goes on is the library's business (and a
// matter of timing). Whatever comes on is dropped here before it reaches a control of the page;
// the value edit would otherwise show the typed character beside the captured key's name, in
// front of it or behind it depending on which of the two arrived first.
bool g_pageCapturesKey = false;

bool IsEdit(HWND window) {
  wchar_t className[16] = {};
  ::GetClassNameW(window, className, 16);
  return ::_wcsicmp(className, L"Edit") == 0;
}

bool IsTypingEdit(HWND window) {
  if (g_filteredPage == nullptr || ::GetParent(window) != g_filteredPage) return false;
  const int id = ::GetDlgCtrlID(window);
  return id == static_cast<int>(g_repeatEditId) || id == static_cast<int>(g_valueEditId);
}

bool OnPage(HWND window) {
  return g_filteredPage != nullptr && (window == g_filteredPage || ::IsChild(g_filteredPage, window));
}

LRESULT CALLBACK KeyFilterProc(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && wParam == PM_REMOVE) {
    MSG* message = reinterpret_cast<MSG*>(lParam);
    const bool key = message->message == WM_KEYDOWN || message->message == WM_KEYUP;
    const WPARAM vk = message->wParam;
    if (g_pageCapturesKey && message->message >= WM_KEYFIRST && message->message <= WM_KEYLAST &&
        OnPage(message->hwnd)) {
      message->message = WM_NULL;
      return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    if (key && vk == VK_ESCAPE && IsTypingEdit(message->hwnd)) {
      if (message->message == WM_KEYDOWN)
        PostOwnMessage(g_filteredPage, kMessageCancelTyping, static_cast<WPARAM>(::GetDlgCtrlID(message->hwnd)), 0);
      message->message = WM_NULL;
    }
    if (key && (vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_SPACE || vk == VK_F1) && OnPage(message->hwnd) &&
        !IsEdit(message->hwnd)) {
      message->message = WM_NULL;
    }
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

void InstallMacroKeyFilter(HWND page, UINT repeatEditId, UINT valueEditId) {
  g_filteredPage = page;
  g_repeatEditId = repeatEditId;
  g_valueEditId = valueEditId;
  g_pageCapturesKey = false;
  if (g_keyFilter == nullptr)
    g_keyFilter = ::SetWindowsHookExW(WH_GETMESSAGE, KeyFilterProc, nullptr, ::GetCurrentThreadId());
}

void RemoveMacroKeyFilter(HWND page) {
  if (page == nullptr || g_filteredPage != page) return;
  g_filteredPage = nullptr;
  g_pageCapturesKey = false;
  if (g_keyFilter != nullptr) ::UnhookWindowsHookEx(g_keyFilter);
  g_keyFilter = nullptr;
}

void SetMacroKeyFilterCapture(HWND page, bool capturing) {
  if (page != nullptr && page == g_filteredPage) g_pageCapturesKey = capturing;
}
