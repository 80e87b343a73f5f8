// Talks to the simulated keyboard with its own control codes, for people running the
// program by hand:  kvctl state | record | clear | queue WORD... | fail N | remove 0|1
// Example: "kvctl queue 0xC208" presses the key at position 8 carrying function 2.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <memory>
#include <vector>

#include "kvdrvx/kvdrvx_control.h"

namespace {

HANDLE g_device = INVALID_HANDLE_VALUE;

bool Control(DWORD code, void* input, DWORD inputLength, void* output, DWORD outputLength) {
  DWORD returned = 0;
  return DeviceIoControl(g_device, code, input, inputLength, output, outputLength, &returned, nullptr) != FALSE;
}

int ShowState() {
  KvState state{};
  if (!Control(KVDRVX_GET_STATE, nullptr, 0, &state, sizeof state)) return 1;
  std::printf("registered %u, semaphore 0x%X reached %u, removed %u\n", state.registered, state.semaphoreHandle,
              state.semaphoreOpened, state.removed);
  std::printf("colour %u,%u,%u / %u,%u,%u; effect %u,%u,%u / %u,%u,%u\n", state.colour[0][0], state.colour[0][1],
              state.colour[0][2], state.colour[1][0], state.colour[1][1], state.colour[1][2], state.effect[0][0],
              state.effect[0][1], state.effect[0][2], state.effect[1][0], state.effect[1][1], state.effect[1][2]);
  std::printf("key map %s:", state.keyMapComplete ? "complete" : "incomplete");
  for (int i = 0; i < 160; ++i) {
    uint32_t code;
    std::memcpy(&code, state.keyMap + 4 * i, 4);
    std::printf("%s%08X", i % 8 ? " " : "\n  ", code);
  }
  std::printf("\nmacro slots uploaded:");
  for (int s = 0; s < KV_SLOTS; ++s)
    if (state.slotComplete[s]) std::printf(" %d", s);
  std::printf("\nevents queued %u, read %u; frames recorded %u\n", state.eventsQueued, state.eventsRead,
              state.recordTotal);
  return 0;
}

int ShowRecord() {
  auto page = std::make_unique<KvRecordPage>();
  for (uint32_t first = 0;;) {
    if (!Control(KVDRVX_GET_RECORD, &first, 4, page.get(), sizeof(KvRecordPage))) return 1;
    for (uint32_t i = 0; i < page->count; ++i) {
      const KvRecord& r = page->records[i];
      uint32_t request = 0;
      std::memcpy(&request, r.data, 4);
      std::printf("%12.3f ms  code 0x%06X %s  request 0x%03X  payload", r.timeMicroseconds / 1000.0, r.controlCode,
                  r.accepted ? "ok     " : "refused", request);
      for (int b = 32; b < 40 && b < static_cast<int>(r.length); ++b) std::printf(" %02X", r.data[b]);
      std::printf("\n");
    }
    first += page->count;
    if (page->count == 0 || first >= page->total) return 0;
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::printf("usage: kvctl state | record | clear | queue WORD... | fail N | remove 0|1\n");
    return 2;
  }
  g_device = CreateFileW(L"\\\\.\\kvdrvx", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (g_device == INVALID_HANDLE_VALUE) {
    std::printf("the simulated keyboard is not running\n");
    return 1;
  }
  const std::wstring command = argv[1];
  std::vector<uint32_t> values;
  for (int i = 2; i < argc; ++i) values.push_back(static_cast<uint32_t>(std::wcstoul(argv[i], nullptr, 0)));
  bool ok = false;
  if (command == L"state") return ShowState();
  if (command == L"record") return ShowRecord();
  if (command == L"clear") ok = Control(KVDRVX_CLEAR, nullptr, 0, nullptr, 0);
  if (command == L"queue" && !values.empty())
    ok = Control(KVDRVX_QUEUE_EVENTS, values.data(), static_cast<DWORD>(4 * values.size()), nullptr, 0);
  if ((command == L"fail" || command == L"remove") && values.size() == 1)
    ok = Control(command == L"fail" ? KVDRVX_FAIL_NEXT : KVDRVX_SET_REMOVED, values.data(), 4, nullptr, 0);
  std::printf("%s\n", ok ? "done" : "failed");
  return ok ? 0 : 1;
}
