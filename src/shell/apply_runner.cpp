#include "shell/apply_runner.h"

#include <map>
#include <memory>
#include <utility>

#include "device/apply_worker_win32.h"
#include "dialogs/progress_dlg.h"
#include "i18n/text_table.h"
#include "layout/dialog_layout.h"
#include "layout/keyboard_page_layout.h"
#include "macros/macro_store.h"
#include "model/key_codes.h"
#include "session/app_state.h"

namespace {

// The progress window of an apply: the worker starts once the window exists, so that its
// first progress message has somewhere to go.
class CApplyProgressDlg : public CProgressDlg {
 public:
  CApplyProgressDlg(CWnd* parent, std::function<void(HWND)> start) : CProgressDlg(parent), start_(std::move(start)) {}

 protected:
  bool OnInitDialog() override {
    const bool result = CProgressDlg::OnInitDialog();
    start_(m_hWnd);
    return result;
  }
  // Only the worker moves the bar and closes the window.
  bool IsOwnMessage(UINT message) const override { return message == kMessageApplyProgress || message == WM_CLOSE; }

 private:
  std::function<void(HWND)> start_;
};

const std::array<int, kKeyButtonCount>& ButtonPositions() {
  static const std::array<int, kKeyButtonCount> positions = KeyButtonPositions();
  return positions;
}

}  // namespace

CApplyRunner::CApplyRunner(CWnd* page) : page_(page), mutex_(::CreateMutexW(nullptr, FALSE, nullptr)) {}

CApplyRunner::~CApplyRunner() {
  // Only reached once no worker runs (FinishAtExit keeps this object otherwise).
  if (worker_ != nullptr) {
    ::WaitForSingleObject(worker_, INFINITE);
    ::CloseHandle(worker_);
  }
  if (mutex_ != nullptr) ::CloseHandle(mutex_);
}

bool CApplyRunner::StartWorker(const ApplyJob& job, HWND progress) {
  // One transfer at a time: the previous worker has answered before this one starts.
  if (worker_ != nullptr) {
    ::WaitForSingleObject(worker_, INFINITE);
    ::CloseHandle(worker_);
  }
  worker_ = StartApplyWorker(job, page_->m_hWnd, progress, mutex_);
  workerTransfer_ = job.transferId;
  // A worker that could not start has answered with a failure already.
  return true;
}

bool CApplyRunner::Start(const TransferOrder& order) {
  if (page_ == nullptr || page_->m_hWnd == nullptr || mutex_ == nullptr) return false;
  ApplyJob job;
  job.profile = order.buffers.get();
  job.keepAlive = order.buffers;
  job.transferId = order.id;
  job.profileIndex = order.profile;
  job.factoryKeyMap = &TheAppState().factoryKeyMap;
  job.slots = &slots_;
  job.keyButtons = ButtonPositions();
  job.gKeyButtons = kGKeyPositions;
  // The macros the keys name are read here, on this thread: the worker never touches the
  // store, which the program closes at exit even when a worker is left running.
  auto macros = std::make_shared<std::map<uint32_t, std::vector<uint8_t>>>();
  if (MacroStore* store = TheAppState().macroStore) {
    for (std::size_t p = 0; p < order.buffers->keyMap.size(); ++p) {
      if ((order.buffers->keyMap[p] & 0xFF) != 8) continue;
      const uint32_t id = AuxiliaryMacroId(order.buffers->auxiliary[p]);
      if (id == 0 || macros->count(id) != 0) continue;
      if (auto record = store->Read(id)) macros->emplace(id, std::move(*record));
    }
  }
  job.readMacro = [macros](uint32_t id) -> std::optional<std::vector<uint8_t>> {
    const auto found = macros->find(id);
    if (found == macros->end()) return std::nullopt;
    return found->second;
  };
  job.channel = &driver_;
  job.sleeper = &sleeper_;
  job.deviceRemoved = &deviceRemoved_;
  if (!order.showProgress) return StartWorker(job, nullptr);

  if (beforeProgress) beforeProgress();
  bool started = false;
  CApplyProgressDlg progress(page_, [&](HWND window) { started = StartWorker(job, window); });
  // Layout values: the dialog scales them with its pictures.
  progress.SetProgressText(reinterpret_cast<const wchar_t*>(GetText(StringId::str_updateprompt2).c_str()),
                           kProgressText.left, kProgressText.top, kProgressText.right, kProgressText.bottom);
  progress.m_fillRange = RECT{kProgressFillRange.left, kProgressFillRange.top, kProgressFillRange.right,
                              kProgressFillRange.bottom};
  progress.m_minimum = 0;
  progress.m_maximum = 100;
  progress.DoModal();
  // No window, no worker: nothing was sent and no answer will come.
  return started;
}

namespace {
std::atomic<bool> g_workerLeftRunning{false};
}  // namespace

bool ApplyWorkerLeftRunning() { return g_workerLeftRunning.load(); }

bool CApplyRunner::FinishAtExit(ProfileSequence* sequence, DWORD waitMilliseconds) {
  if (worker_ == nullptr) return true;
  if (::WaitForSingleObject(worker_, waitMilliseconds) != WAIT_OBJECT_0) {
    if (sequence != nullptr) sequence->AbandonTransfer(workerTransfer_);
    g_workerLeftRunning = true;
    return false;
  }
  DWORD exitCode = 0;
  // Its answer is still on its way to the page: book it now, while the stores exist.
  if (::GetExitCodeThread(worker_, &exitCode) && sequence != nullptr) sequence->Finish(workerTransfer_, exitCode == 1);
  ::CloseHandle(worker_);
  worker_ = nullptr;
  return true;
}
