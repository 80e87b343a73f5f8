#include "device/apply_worker_win32.h"
#include "framework/own_messages.h"

#include <memory>

namespace {

struct WorkerContext {
  ApplyJob job;
  PostingNotifier notifier;
  Win32MutexLock lock;
};

DWORD WINAPI ApplyThread(void* parameter) {
  std::unique_ptr<WorkerContext> context(static_cast<WorkerContext*>(parameter));
  bool written = false;
  try {
    written = RunApply(context->job);
  } catch (...) {
    // Nothing may leave the thread; the page still learns that the apply ended.
    context->notifier.CloseProgress();
  }
  // Every transfer is answered, also one that ended early: the page waits for the answer.
  if (!context->notifier.Reported()) context->notifier.Result(false);
  return written ? 1 : 0;
}

}  // namespace

void PostingNotifier::Progress(int percent) {
  if (progress_) PostOwnMessage(progress_, kMessageApplyProgress, static_cast<WPARAM>(percent), 0);
}

void PostingNotifier::Result(bool written) {
  reported_ = true;
  if (page_) {
    PostOwnMessage(page_, written ? kMessageProfileWritten : kMessageWritingFailed, static_cast<WPARAM>(transferId_),
                 static_cast<LPARAM>(profile_));
  }
}

void PostingNotifier::CloseProgress() {
  if (progress_) PostOwnMessage(progress_, WM_CLOSE);
}

HANDLE StartApplyWorker(const ApplyJob& job, HWND keyboardPage, HWND progressWindow, HANDLE pageMutex) {
  auto context = std::unique_ptr<WorkerContext>(
      new WorkerContext{job, PostingNotifier(keyboardPage, progressWindow, job.transferId, job.profileIndex),
                        Win32MutexLock(pageMutex)});
  context->job.notifier = &context->notifier;
  context->job.lock = &context->lock;
  const HANDLE thread = CreateThread(nullptr, 0, ApplyThread, context.get(), 0, nullptr);
  if (!thread) {
    context->notifier.Result(false);
    context->notifier.CloseProgress();
    return nullptr;
  }
  context.release();
  return thread;
}
