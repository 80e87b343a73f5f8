#include "framework/own_messages.h"

#include "framework/message_ledger.h"

namespace {

MessageLedger& Ledger() {
  static MessageLedger ledger;
  return ledger;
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
  if (!Ledger().Record(entry)) return 0;
  const LRESULT result = ::SendMessageW(window, message, wParam, lParam);
  // A window that does not ask for the record leaves it: it must not wait for a later copy.
  Ledger().Take(entry);
  return result;
}

bool TakeOwnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return Ledger().Take(EntryOf(window, message, wParam, lParam));
}

void ForgetOwnMessages(HWND window) { Ledger().ForgetWindow(reinterpret_cast<std::uintptr_t>(window)); }
