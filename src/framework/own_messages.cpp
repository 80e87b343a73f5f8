#include "framework/own_messages.h"

#include "framework/message_ledger.h"

namespace {

// Never destroyed: a transfer left running at exit may still post while the program's
// statics go.
MessageLedger& Ledger() {
  static MessageLedger* ledger = new MessageLedger;
  return *ledger;
}

// The message this thread is sending through SendOwnMessage: a send is synchronous, so it
// is received (or not) before the call returns, and never needs the shared ledger.
thread_local const MessageLedger::Entry* g_sending = nullptr;

bool SameEntry(const MessageLedger::Entry& a, const MessageLedger::Entry& b) {
  return a.window == b.window && a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam;
}

MessageLedger::Entry EntryOf(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return {reinterpret_cast<std::uintptr_t>(window), message, static_cast<std::uintptr_t>(wParam),
          static_cast<std::intptr_t>(lParam)};
}

}  // namespace

bool PostOwnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == nullptr) return false;
  const MessageLedger::Entry entry = EntryOf(window, message, wParam, lParam);
  // Recorded before it is posted: the window's thread may receive it at once.
  if (!Ledger().Record(entry)) return false;
  if (::PostMessageW(window, message, wParam, lParam)) return true;
  Ledger().Take(entry);
  return false;
}

LRESULT SendOwnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == nullptr) return 0;
  const MessageLedger::Entry entry = EntryOf(window, message, wParam, lParam);
  const MessageLedger::Entry* outer = g_sending;
  g_sending = &entry;
  const LRESULT result = ::SendMessageW(window, message, wParam, lParam);
  g_sending = outer;
  return result;
}

bool TakeOwnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const MessageLedger::Entry entry = EntryOf(window, message, wParam, lParam);
  if (g_sending != nullptr && SameEntry(*g_sending, entry)) {
    g_sending = nullptr;  // taken once
    return true;
  }
  return Ledger().Take(entry);
}

void ForgetOwnMessages(HWND window) { Ledger().ForgetWindow(reinterpret_cast<std::uintptr_t>(window)); }
