#include "device/usb_driver.h"

#include <atomic>

namespace {

constexpr wchar_t kWindowClass[] = L"TavixZ91DriversWindow";
constexpr wchar_t kWindowText[] = L"TavixZ91Drivers";
constexpr LONG kMaxQueuedEvents = 8000;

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
      if (window) PostMessageW(window, CUSBDriver::kEventMessage, buffer.eventWord, 0);
    }
  }
  return 0;
}

}  // namespace

// The wait starts when the previous frame has come back, so the driver always has at least
// the whole wait between two frames, however late a frame reached it.
void PreciseSleeper::Wait(int milliseconds) {
  LARGE_INTEGER frequency, start, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  const LONGLONG target = start.QuadPart + frequency.QuadPart * milliseconds / 1000;
  if (milliseconds > 1) Sleep(static_cast<DWORD>(milliseconds - 1));
  for (;;) {
    QueryPerformanceCounter(&now);
    if (now.QuadPart >= target) return;
    SwitchToThread();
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

bool CUSBDriver::SendStartupQuery() { return IsOpen() && WriteFrame(StartupQueryFrame()); }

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

void CUSBDriver::StopEventReader() {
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
  CloseChannel();
}
