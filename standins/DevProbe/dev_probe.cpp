// The HID helper library: finds the keyboard's vendor-defined HID interface and opens it.
// With the simulated keyboard running (it has no USB interface) the keyboard counts as
// attached when its driver's device file opens.
#include <windows.h>
#include <setupapi.h>
// The HID headers have no C++ linkage of their own.
extern "C" {
#include <hidsdi.h>
#include <hidpi.h>
}

#include <cwchar>

#include "kvdrvx/kvdrvx_control.h"

namespace {

bool IsKeyboardPath(const wchar_t* path) {
  wchar_t lower[1024];
  size_t i = 0;
  for (; path[i] && i + 1 < 1024; ++i) lower[i] = static_cast<wchar_t>(towlower(path[i]));
  lower[i] = 0;
  return wcsstr(lower, L"vid_5e7d&pid_4005") != nullptr;
}

HANDLE OpenHidInterface(DWORD usagePage, DWORD access) {
  GUID hidGuid;
  HidD_GetHidGuid(&hidGuid);
  const HDEVINFO devices = SetupDiGetClassDevsW(&hidGuid, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  if (devices == INVALID_HANDLE_VALUE) return nullptr;
  HANDLE found = nullptr;
  SP_DEVICE_INTERFACE_DATA interfaceData{};
  interfaceData.cbSize = sizeof interfaceData;
  for (DWORD index = 0; !found && SetupDiEnumDeviceInterfaces(devices, nullptr, &hidGuid, index, &interfaceData); ++index) {
    DWORD size = 0;
    SetupDiGetDeviceInterfaceDetailW(devices, &interfaceData, nullptr, 0, &size, nullptr);
    if (size == 0 || size > 4096) continue;
    alignas(SP_DEVICE_INTERFACE_DETAIL_DATA_W) unsigned char storage[4096];
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(storage);
    detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
    if (!SetupDiGetDeviceInterfaceDetailW(devices, &interfaceData, detail, size, nullptr, nullptr)) continue;
    if (!IsKeyboardPath(detail->DevicePath)) continue;
    const HANDLE handle = CreateFileW(detail->DevicePath, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) continue;
    PHIDP_PREPARSED_DATA preparsed = nullptr;
    HIDP_CAPS caps{};
    if (HidD_GetPreparsedData(handle, &preparsed)) {
      if (HidP_GetCaps(preparsed, &caps) == HIDP_STATUS_SUCCESS && caps.UsagePage == usagePage) found = handle;
      HidD_FreePreparsedData(preparsed);
    }
    if (!found) CloseHandle(handle);
  }
  SetupDiDestroyDeviceInfoList(devices);
  return found;
}

}  // namespace

// (usage page, usage, and six values the keyboard's own helper takes; the last is the access)
extern "C" __declspec(dllexport) HANDLE __cdecl OpenHidDevice(DWORD usagePage, DWORD, DWORD, DWORD, DWORD, DWORD,
                                                             DWORD, DWORD access) {
  if (const HANDLE hid = OpenHidInterface(usagePage, access)) return hid;
  const HANDLE simulated = CreateFileW(L"\\\\.\\kvdrvx", access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       OPEN_EXISTING, 0, nullptr);
  if (simulated == INVALID_HANDLE_VALUE) return nullptr;
  DWORD returned = 0;
  if (!DeviceIoControl(simulated, KVDRVX_ATTACHED, nullptr, 0, nullptr, 0, &returned, nullptr)) {
    CloseHandle(simulated);
    return nullptr;
  }
  return simulated;
}
