#include "device/apply_worker_win32.h"

#include <memory>

namespace {

struct WorkerContext {
  ApplyJob job;
  PostingNotifier notifier;
  Win32MutexLock lock;
};

DWORD WINAPI ApplyThread(void* parameter) {
  std::unique_ptr<WorkerContext> context(static_cast<WorkerContext*>(parameter));
  try {
    RunApply(context->job);
  } catch (...) {
    // Nothing may leave the thread; the page still learns that the apply ended.
    context->notifier.Result(false);
    context->notifier.CloseProgress();
  }
  return 0;
}

}  // namespace

void PostingNotifier::Progress(int percent) {
  if (progress_) PostMessageW(progress_, kMessageApplyProgress, static_cast<WPARAM>(percent), 0);
}

void PostingNotifier::Result(bool written) {
  if (page_) PostMessageW(page_, written ? kMessageProfileWritten : kMessageWritingFailed, 0, 0);
}

void PostingNotifier::CloseProgress() {
  if (progress_) PostMessageW(progress_, WM_CLOSE, 0, 0);
}

HANDLE StartApplyWorker(const ApplyJob& job, HWND keyboardPage, HWND progressWindow, HANDLE pageMutex) {
  auto context = std::unique_ptr<WorkerContext>(
      new WorkerContext{job, PostingNotifier(keyboardPage, progressWindow), Win32MutexLock(pageMutex)});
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
