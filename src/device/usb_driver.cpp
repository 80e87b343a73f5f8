#include "device/usb_driver.h"
#include "framework/own_messages.h"

#include <algorithm>
#include <atomic>

namespace {

constexpr wchar_t kWindowClass[] = L"TavixZ91DriversWindow";
constexpr wchar_t kWindowText[] = L"TavixZ91Drivers";
constexpr LONG kMaxQueuedEvents = 8000;

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

// Bounds, in microseconds, of how long before its deadline a wait leaves the timer: below,
// a late timer would make frames late; above, the yielding would cost more than it saves.
constexpr int64_t kLeastWakeEarly = 200;
constexpr int64_t kMostWakeEarly = 4000;

// The channel state: one per process.
std::atomic<HANDLE> g_device{INVALID_HANDLE_VALUE};
std::atomic<HANDLE> g_semaphore{nullptr};
std::atomic<HWND> g_eventWindow{nullptr};
std::atomic<LONG> g_stop{0};
HANDLE g_readerThread = nullptr;

bool Control(HANDLE device, DWORD code, void* input, DWORD inputLength, void* output, DWORD outputLength) {
  DWORD returned = 0;
  return DeviceIoControl(device, code, input, inputLength, output, outputLength, &returned, nullptr) != FALSE;
}

DWORD WINAPI ReaderThread(void*) {
  ReadBuffer buffer = FreshReadBuffer();
  while (g_stop.load() == 0) {
    WaitForSingleObject(g_semaphore.load(), INFINITE);
    if (g_stop.load() != 0) break;
    const HANDLE device = g_device.load();
    if (device == INVALID_HANDLE_VALUE) continue;
    if (Control(device, kReadCode, &buffer, sizeof buffer, &buffer, sizeof buffer)) {
      const HWND window = g_eventWindow.load();
      if (window) PostOwnMessage(window, CUSBDriver::kEventMessage, buffer.eventWord, 0);
    }
  }
  return 0;
}

}  // namespace

PreciseSleeper::PreciseSleeper() {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  frequency_ = frequency.QuadPart;
  // Systems before Windows 10 1803 refuse the flag; their timers follow the system tick,
  // which is raised to 1 ms around each wait.
  timer_ = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
  highResolution_ = timer_ != nullptr;
  if (!timer_) timer_ = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
  wakeEarlyMicroseconds_ = highResolution_ ? 1000 : 2000;
}

PreciseSleeper::~PreciseSleeper() {
  if (timer_) CloseHandle(timer_);
}

int64_t PreciseSleeper::NowMicroseconds() {
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  // Split so that the product cannot overflow however long the system has been up.
  return counter.QuadPart / frequency_ * 1000000 + counter.QuadPart % frequency_ * 1000000 / frequency_;
}

void PreciseSleeper::WaitUntil(int64_t deadlineMicroseconds) {
  for (;;) {
    const int64_t now = NowMicroseconds();
    const int64_t remaining = deadlineMicroseconds - now;
    if (remaining <= 0) return;
    if (remaining <= wakeEarlyMicroseconds_) {
      SwitchToThread();
      continue;
    }
    const int64_t sleep = remaining - wakeEarlyMicroseconds_;
    if (!timer_) {
      Sleep(static_cast<DWORD>(sleep / 1000));
      continue;
    }
    LARGE_INTEGER due;
    due.QuadPart = -10 * sleep;  // relative, in 100 ns units
    if (!highResolution_) timeBeginPeriod(1);
    if (SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE)) WaitForSingleObject(timer_, INFINITE);
    if (!highResolution_) timeEndPeriod(1);
    // Follow the timer's lateness up at once and down slowly.
    const int64_t late = NowMicroseconds() - (now + sleep);
    wakeEarlyMicroseconds_ =
        std::clamp(std::max(late + late / 4, wakeEarlyMicroseconds_ - wakeEarlyMicroseconds_ / 8), kLeastWakeEarly,
                   kMostWakeEarly);
  }
}

CUSBDriver::CUSBDriver() : FrameChannel(sleeper_) {}

CUSBDriver::~CUSBDriver() {
  if (hidHandle_) CloseHandle(hidHandle_);
  if (probeLibrary_) FreeLibrary(probeLibrary_);
}

bool CUSBDriver::OpenChannel() {
  const HANDLE device = CreateFileW(reinterpret_cast<const wchar_t*>(kDevicePath), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (device == INVALID_HANDLE_VALUE) return false;
  RequestFrame frame = RegisterFrame(HandleToFrameField(g_semaphore.load()));
  if (!Control(device, kWriteCode, &frame, sizeof frame, nullptr, 0)) {
    CloseHandle(device);
    return false;
  }
  const HANDLE previous = g_device.exchange(device);
  if (previous != INVALID_HANDLE_VALUE) CloseHandle(previous);
  return true;
}

void CUSBDriver::CloseChannel() {
  const HANDLE device = g_device.exchange(INVALID_HANDLE_VALUE);
  if (device == INVALID_HANDLE_VALUE) return;
  RequestFrame frame = UnregisterFrame();
  Control(device, kWriteCode, &frame, sizeof frame, nullptr, 0);
  CloseHandle(device);
}

bool CUSBDriver::IsOpen() const { return g_device.load() != INVALID_HANDLE_VALUE; }

bool CUSBDriver::WriteFrame(const RequestFrame& frame) {
  const HANDLE device = g_device.load();
  if (device == INVALID_HANDLE_VALUE) return false;
  RequestFrame copy = frame;
  return Control(device, kWriteCode, &copy, sizeof copy, nullptr, 0);
}

bool CUSBDriver::SendStartupQuery() { return IsOpen() && SendFrame(StartupQueryFrame()); }

bool CUSBDriver::SendStartupCode(uint32_t value) {
  const HANDLE device = g_device.load();
  return device != INVALID_HANDLE_VALUE && Control(device, kStartupCode, &value, sizeof value, nullptr, 0);
}

bool CUSBDriver::StartEventReader(HWND eventWindow) {
  g_eventWindow = eventWindow;
  if (!g_semaphore.load()) g_semaphore = CreateSemaphoreW(nullptr, 0, kMaxQueuedEvents, nullptr);
  if (!g_readerThread && g_semaphore.load()) {
    g_stop = 0;
    g_readerThread = CreateThread(nullptr, 4096, ReaderThread, nullptr, 0, nullptr);
  }

  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = kWindowClass;
  RegisterClassW(&windowClass);  // already registered by an earlier channel: no error
  if (!window_) {
    window_ = CreateWindowExW(0, kWindowClass, kWindowText, WS_POPUP, 1, 1, 1, 1, nullptr, nullptr, instance, nullptr);
  }

  if (!probeLibrary_) probeLibrary_ = LoadLibraryW(L"DevProbe.dll");
  if (probeLibrary_ && !openHidDevice_) {
    openHidDevice_ = reinterpret_cast<OpenHidDeviceFunction>(
        reinterpret_cast<void*>(GetProcAddress(probeLibrary_, "OpenHidDevice")));
  }
  return probeLibrary_ && openHidDevice_;
}

bool CUSBDriver::OpenHidHandle() {
  if (hidHandle_) {
    CloseHandle(hidHandle_);
    hidHandle_ = nullptr;
  }
  if (!openHidDevice_) return false;
  HANDLE handle = openHidDevice_(0xFF01, 1, 0, 0, 0, 0, 1, 0x40000000);
  if (handle == INVALID_HANDLE_VALUE) handle = nullptr;
  hidHandle_ = handle;
  return hidHandle_ != nullptr;
}

void CUSBDriver::StopEventReader(bool closeChannel) {
  g_stop = 1;
  const HANDLE semaphore = g_semaphore.load();
  if (semaphore) ReleaseSemaphore(semaphore, 1, nullptr);
  if (g_readerThread) {
    WaitForSingleObject(g_readerThread, INFINITE);
    CloseHandle(g_readerThread);
    g_readerThread = nullptr;
  }
  if (semaphore) CloseHandle(g_semaphore.exchange(nullptr));
  if (window_) {
    DestroyWindow(window_);
    window_ = nullptr;
  }
  if (closeChannel) CloseChannel();
}
