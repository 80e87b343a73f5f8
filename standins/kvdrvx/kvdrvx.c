/* The simulated keyboard: a kernel-mode driver answering on \\.\kvdrvx like the
 * keyboard's filter driver. It keeps the keyboard's state as the frames build it
 * (key map, the 30 macro slots, colour, effect), records every frame with the time it
 * arrived, and raises key events by signalling the program's semaphore. Only
 * administrators reach it: whoever opens it can press keys of the elevated program. */
#include <ntifs.h>

#include "kvdrvx_control.h"

#define KV_WRITE_CODE 0x22240C
#define KV_READ_CODE 0x222408
#define KV_STARTUP_CODE 0x222410
#define KV_MAGIC 0x40055E7Du
#define KV_TAG 0x7864766Bu /* "kvdx" */

#ifndef PROCESS_DUP_HANDLE
#define PROCESS_DUP_HANDLE 0x0040
#endif
#ifndef DUPLICATE_SAME_ACCESS
#define DUPLICATE_SAME_ACCESS 0x00000002
#endif

#ifndef TOKEN_QUERY
#define TOKEN_QUERY 0x0008
#endif
#ifndef SE_GROUP_ENABLED
#define SE_GROUP_ENABLED 0x00000004
#endif
#ifndef SE_GROUP_USE_FOR_DENY_ONLY
#define SE_GROUP_USE_FOR_DENY_ONLY 0x00000010
#endif
#ifndef PROCESS_QUERY_LIMITED_INFORMATION
#define PROCESS_QUERY_LIMITED_INFORMATION 0x1000
#endif

/* Local System (S-1-5-18) and BUILTIN\Administrators (S-1-5-32-544). */
typedef struct SmallSid {
  UCHAR Revision;
  UCHAR SubAuthorityCount;
  SID_IDENTIFIER_AUTHORITY IdentifierAuthority;
  ULONG SubAuthority[2];
} SmallSid;
static const SmallSid kLocalSystem = {SID_REVISION, 1, {SECURITY_NT_AUTHORITY}, {18, 0}};
static const SmallSid kAdministrators = {SID_REVISION, 2, {SECURITY_NT_AUTHORITY}, {32, 544}};

/* Wine runs drivers in a user process and cannot resolve a user-mode handle to its
 * kernel object, so the semaphore is duplicated into the driver's process and released
 * with the user-mode call. */
NTSYSAPI NTSTATUS NTAPI NtReleaseSemaphore(HANDLE semaphore, LONG count, PLONG previous);

typedef enum Transfer { kNone, kKeyMap, kMacro } Transfer;

typedef struct Keyboard {
  KSPIN_LOCK lock;
  KvState state;
  KvRecord* records;
  uint32_t* events;       /* ring of queued event words */
  uint32_t eventHead;
  Transfer transfer;
  uint32_t transferSlot;
  uint32_t transferBlocks;
  uint32_t failNext;
  HANDLE semaphore;       /* the program's semaphore, in this process */
  LARGE_INTEGER frequency;
} Keyboard;

static Keyboard* g_keyboard;
static PDEVICE_OBJECT g_device;

static uint32_t Word(const uint8_t* bytes, size_t offset) {
  return (uint32_t)bytes[offset] | (uint32_t)bytes[offset + 1] << 8 | (uint32_t)bytes[offset + 2] << 16 |
         (uint32_t)bytes[offset + 3] << 24;
}

static uint64_t NowMicroseconds(void) {
  LARGE_INTEGER counter = KeQueryPerformanceCounter(NULL);
  return (uint64_t)counter.QuadPart / (uint64_t)g_keyboard->frequency.QuadPart * 1000000u +
         (uint64_t)counter.QuadPart % (uint64_t)g_keyboard->frequency.QuadPart * 1000000u /
             (uint64_t)g_keyboard->frequency.QuadPart;
}

static void CloseSemaphore(Keyboard* k) {
  if (k->semaphore) {
    ZwClose(k->semaphore);
    k->semaphore = NULL;
  }
  k->state.semaphoreOpened = 0;
}

/* Called in the context of the program's request: reach its semaphore. */
static void OpenProgramSemaphore(Keyboard* k, uint32_t handle) {
  OBJECT_ATTRIBUTES attributes;
  CLIENT_ID client;
  HANDLE process = NULL, duplicate = NULL;
  CloseSemaphore(k);
  if (handle == 0) return;
  InitializeObjectAttributes(&attributes, NULL, 0, NULL, NULL);
  client.UniqueProcess = PsGetCurrentProcessId();
  client.UniqueThread = NULL;
  if (!NT_SUCCESS(ZwOpenProcess(&process, PROCESS_DUP_HANDLE, &attributes, &client))) return;
  if (NT_SUCCESS(ZwDuplicateObject(process, (HANDLE)(ULONG_PTR)handle, NtCurrentProcess(), &duplicate, 0, 0,
                                   DUPLICATE_SAME_ACCESS))) {
    k->semaphore = duplicate;
    k->state.semaphoreOpened = 1;
  }
  ZwClose(process);
}

static void Record(Keyboard* k, uint32_t code, const uint8_t* input, uint32_t length, int accepted) {
  KvRecord* record;
  if (k->state.recordTotal >= KV_MAX_RECORDS) return;
  record = &k->records[k->state.recordTotal++];
  RtlZeroMemory(record, sizeof *record);
  record->timeMicroseconds = NowMicroseconds();
  record->controlCode = code;
  record->accepted = accepted ? 1 : 0;
  if (length > sizeof record->data) length = sizeof record->data;
  record->length = length;
  if (input && length) RtlCopyMemory(record->data, input, length);
}

/* Applies one accepted 180-byte frame to the keyboard's state. */
static int ApplyFrame(Keyboard* k, const uint8_t* frame) {
  const uint32_t request = Word(frame, 0);
  const uint8_t* payload = frame + 32;
  if (Word(frame, 116) != KV_MAGIC) return 0;
  switch (request) {
    case 1: /* register */
      k->state.registered = 1;
      k->state.semaphoreHandle = Word(frame, 172);
      OpenProgramSemaphore(k, k->state.semaphoreHandle);
      return 1;
    case 2: /* unregister */
      k->state.registered = 0;
      return 1;
    case 0x20: /* start-up query */
      return 1;
    case 8: /* command */
      if (Word(frame, 24) != 8 || Word(frame, 28) != 0x00020300) return 0;
      k->transfer = kNone;
      if (payload[0] == 0x12 && payload[1] == 0x01 && payload[2] == 0x02 && payload[3] == 0x80) {
        k->transfer = kKeyMap;
        k->transferBlocks = 0;
        k->state.keyMapComplete = 0;
      } else if (payload[0] == 0x13 && payload[1] == 0x01 && payload[3] == 0x02 && payload[2] < KV_SLOTS) {
        k->transfer = kMacro;
        k->transferSlot = payload[2];
        k->transferBlocks = 0;
        k->state.slotComplete[payload[2]] = 0;
      } else if (payload[0] == 0x0C && payload[1] <= 1) {
        RtlCopyMemory(k->state.colour[payload[1] ? 0 : 1], payload + 2, 3);
      } else if (payload[0] == 0x0D && payload[1] <= 1) {
        RtlCopyMemory(k->state.effect[payload[1] ? 0 : 1], payload + 2, 3);
      } else {
        return 0;
      }
      return 1;
    case 0x100: /* data block */
      if (Word(frame, 24) != 32) return 0;
      if (k->transfer == kKeyMap && k->transferBlocks < 20) {
        RtlCopyMemory(k->state.keyMap + 32 * k->transferBlocks, payload, 32);
        if (++k->transferBlocks == 20) {
          k->state.keyMapComplete = 1;
          k->transfer = kNone;
        }
        return 1;
      }
      if (k->transfer == kMacro && k->transferBlocks < 16) {
        RtlCopyMemory(k->state.slots[k->transferSlot] + 32 * k->transferBlocks, payload, 32);
        if (++k->transferBlocks == 16) {
          k->state.slotComplete[k->transferSlot] = 1;
          k->transfer = kNone;
        }
        return 1;
      }
      return 0; /* a block nobody announced */
    default:
      return 0;
  }
}

static NTSTATUS Complete(PIRP irp, NTSTATUS status, ULONG_PTR information) {
  irp->IoStatus.Status = status;
  irp->IoStatus.Information = information;
  IoCompleteRequest(irp, IO_NO_INCREMENT);
  return status;
}

/* Whether the process opening the device runs with the Administrators group enabled (not
 * merely present for denying, as in a restricted or unelevated token). */
static int RequesterIsAdministrator(void) {
  OBJECT_ATTRIBUTES attributes;
  CLIENT_ID client;
  HANDLE process = NULL, token = NULL;
  TOKEN_GROUPS* groups = NULL;
  ULONG size = 0, i;
  int administrator = 0;
  InitializeObjectAttributes(&attributes, NULL, OBJ_KERNEL_HANDLE, NULL, NULL);
  client.UniqueProcess = PsGetCurrentProcessId();
  client.UniqueThread = NULL;
  if (!NT_SUCCESS(ZwOpenProcess(&process, PROCESS_QUERY_LIMITED_INFORMATION, &attributes, &client))) return 0;
  if (NT_SUCCESS(ZwOpenProcessTokenEx(process, TOKEN_QUERY, OBJ_KERNEL_HANDLE, &token))) {
    ZwQueryInformationToken(token, TokenGroups, NULL, 0, &size);
    if (size) groups = (TOKEN_GROUPS*)ExAllocatePoolWithTag(PagedPool, size, KV_TAG);
    if (groups && NT_SUCCESS(ZwQueryInformationToken(token, TokenGroups, groups, size, &size))) {
      for (i = 0; i < groups->GroupCount; ++i) {
        const ULONG flags = groups->Groups[i].Attributes;
        if (RtlEqualSid(groups->Groups[i].Sid, (PSID)&kAdministrators) && (flags & SE_GROUP_ENABLED) &&
            !(flags & SE_GROUP_USE_FOR_DENY_ONLY))
          administrator = 1;
      }
    }
    if (groups) ExFreePool(groups);
    ZwClose(token);
  }
  ZwClose(process);
  return administrator;
}

/* Marks the opens of administrators (FsContext of their file object). */
static const int kAdministratorOpen = 1;

static NTSTATUS DispatchCreateClose(PDEVICE_OBJECT device, PIRP irp) {
  PIO_STACK_LOCATION stack = IoGetCurrentIrpStackLocation(irp);
  (void)device;
  if (stack->MajorFunction == IRP_MJ_CREATE) {
    /* The device's security descriptor keeps others out where the I/O manager checks it.
     * Wine's opens a device without looking at it, gives the request no security context
     * and hands out the handle whatever the request answers: the requester is checked
     * here, and only the opens marked here are served. */
    if (!RequesterIsAdministrator()) return Complete(irp, STATUS_ACCESS_DENIED, 0);
    if (g_keyboard->state.removed) return Complete(irp, STATUS_NO_SUCH_DEVICE, 0);
    stack->FileObject->FsContext = (PVOID)&kAdministratorOpen;
  }
  return Complete(irp, STATUS_SUCCESS, 0);
}

static NTSTATUS DispatchControl(PDEVICE_OBJECT device, PIRP irp) {
  PIO_STACK_LOCATION stack = IoGetCurrentIrpStackLocation(irp);
  const ULONG code = stack->Parameters.DeviceIoControl.IoControlCode;
  const ULONG inLength = stack->Parameters.DeviceIoControl.InputBufferLength;
  const ULONG outLength = stack->Parameters.DeviceIoControl.OutputBufferLength;
  uint8_t* buffer = (uint8_t*)irp->AssociatedIrp.SystemBuffer;
  Keyboard* k = g_keyboard;
  KIRQL irql;
  NTSTATUS status = STATUS_UNSUCCESSFUL;
  ULONG_PTR information = 0;
  uint32_t release = 0;
  (void)device;

  if (!stack->FileObject || stack->FileObject->FsContext != &kAdministratorOpen)
    return Complete(irp, STATUS_ACCESS_DENIED, 0);
  KeAcquireSpinLock(&k->lock, &irql);
  switch (code) {
    case KV_WRITE_CODE: {
      int accepted = 0;
      if (inLength == 180 && buffer && !k->state.removed) {
        if (k->failNext) {
          --k->failNext;
        } else {
          accepted = ApplyFrame(k, buffer);
        }
      }
      Record(k, code, buffer, inLength, accepted);
      status = accepted ? STATUS_SUCCESS : STATUS_UNSUCCESSFUL;
      break;
    }
    case KV_READ_CODE: {
      int accepted = 0;
      if (inLength >= 8 && outLength >= 4 && buffer && !k->state.removed && Word(buffer, 4) == KV_MAGIC &&
          k->state.eventsQueued) {
        const uint32_t word = k->events[k->eventHead];
        k->eventHead = (k->eventHead + 1) % KV_MAX_EVENTS;
        --k->state.eventsQueued;
        ++k->state.eventsRead;
        RtlCopyMemory(buffer, &word, 4);
        information = outLength < 60 ? outLength : 60;
        accepted = 1;
      }
      status = accepted ? STATUS_SUCCESS : STATUS_UNSUCCESSFUL;
      break;
    }
    case KV_STARTUP_CODE:
      if (inLength == 4 && buffer && !k->state.removed) {
        k->state.startupValue = Word(buffer, 0);
        ++k->state.startupCount;
        status = STATUS_SUCCESS;
      }
      Record(k, code, buffer, inLength, status == STATUS_SUCCESS);
      break;
    case KVDRVX_GET_RECORD:
      if (inLength >= 4 && outLength >= sizeof(KvRecordPage) && buffer) {
        KvRecordPage* page = (KvRecordPage*)buffer;
        const uint32_t first = Word(buffer, 0);
        uint32_t count = first < k->state.recordTotal ? k->state.recordTotal - first : 0;
        if (count > KV_RECORD_PAGE) count = KV_RECORD_PAGE;
        page->total = k->state.recordTotal;
        page->count = count;
        if (count) RtlCopyMemory(page->records, k->records + first, count * sizeof(KvRecord));
        information = sizeof(KvRecordPage);
        status = STATUS_SUCCESS;
      }
      break;
    case KVDRVX_GET_STATE:
      if (outLength >= sizeof(KvState) && buffer) {
        RtlCopyMemory(buffer, &k->state, sizeof(KvState));
        information = sizeof(KvState);
        status = STATUS_SUCCESS;
      }
      break;
    case KVDRVX_CLEAR: {
      const uint32_t registered = k->state.registered, handle = k->state.semaphoreHandle,
                     opened = k->state.semaphoreOpened, removed = k->state.removed;
      RtlZeroMemory(&k->state, sizeof k->state);
      k->state.registered = registered;
      k->state.semaphoreHandle = handle;
      k->state.semaphoreOpened = opened;
      k->state.removed = removed;
      k->transfer = kNone;
      k->failNext = 0;
      k->eventHead = 0;
      status = STATUS_SUCCESS;
      break;
    }
    case KVDRVX_QUEUE_EVENTS:
      if (buffer && inLength % 4 == 0) {
        uint32_t i;
        for (i = 0; i < inLength / 4 && k->state.eventsQueued < KV_MAX_EVENTS; ++i) {
          k->events[(k->eventHead + k->state.eventsQueued) % KV_MAX_EVENTS] = Word(buffer, 4 * i);
          ++k->state.eventsQueued;
          ++release;
        }
        status = i == inLength / 4 ? STATUS_SUCCESS : STATUS_INSUFFICIENT_RESOURCES;
      }
      break;
    case KVDRVX_FAIL_NEXT:
      if (buffer && inLength >= 4) {
        k->failNext = Word(buffer, 0);
        status = STATUS_SUCCESS;
      }
      break;
    case KVDRVX_SET_REMOVED:
      if (buffer && inLength >= 4) {
        k->state.removed = Word(buffer, 0) ? 1 : 0;
        status = STATUS_SUCCESS;
      }
      break;
    case KVDRVX_ATTACHED:
      status = k->state.removed ? STATUS_NO_SUCH_DEVICE : STATUS_SUCCESS;
      break;
    default:
      status = STATUS_INVALID_DEVICE_REQUEST;
      break;
  }
  KeReleaseSpinLock(&k->lock, irql);

  /* One signal per queued event: the program reads one event per signal. */
  if (release && k->semaphore) NtReleaseSemaphore(k->semaphore, (LONG)release, NULL);
  return Complete(irp, status, information);
}

/* Gives Local System and Administrators full access to the device and nobody else any. */
static NTSTATUS RestrictToAdministrators(PDEVICE_OBJECT device) {
  ULONG aclBuffer[32]; /* ULONG-aligned room for the header and two small entries */
  PACL acl = (PACL)aclBuffer;
  SECURITY_DESCRIPTOR descriptor;
  HANDLE handle;
  NTSTATUS status = RtlCreateAcl(acl, sizeof aclBuffer, ACL_REVISION);
  if (NT_SUCCESS(status)) status = RtlAddAccessAllowedAce(acl, ACL_REVISION, FILE_ALL_ACCESS, (PSID)&kLocalSystem);
  if (NT_SUCCESS(status)) status = RtlAddAccessAllowedAce(acl, ACL_REVISION, FILE_ALL_ACCESS, (PSID)&kAdministrators);
  if (NT_SUCCESS(status)) status = RtlCreateSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
  if (NT_SUCCESS(status)) status = RtlSetDaclSecurityDescriptor(&descriptor, TRUE, acl, FALSE);
  if (!NT_SUCCESS(status)) return status;
  status = ObOpenObjectByPointer(device, OBJ_KERNEL_HANDLE, NULL, WRITE_DAC, NULL, KernelMode, &handle);
  if (!NT_SUCCESS(status)) return status;
  status = ZwSetSecurityObject(handle, DACL_SECURITY_INFORMATION, &descriptor);
  ZwClose(handle);
  return status;
}

static void Unload(PDRIVER_OBJECT driver) {
  UNICODE_STRING link;
  (void)driver;
  RtlInitUnicodeString(&link, L"\\DosDevices\\kvdrvx");
  IoDeleteSymbolicLink(&link);
  if (g_device) IoDeleteDevice(g_device);
  if (g_keyboard) {
    CloseSemaphore(g_keyboard);
    ExFreePool(g_keyboard->records);
    ExFreePool(g_keyboard->events);
    ExFreePool(g_keyboard);
  }
}

NTSTATUS DriverEntry(PDRIVER_OBJECT driver, PUNICODE_STRING registryPath) {
  UNICODE_STRING name, link;
  NTSTATUS status;
  /* Importing ntdll makes the loader call this entry once more as a DLL entry
   * (module, reason, reserved): answer that call and do nothing else. */
  if ((ULONG_PTR)registryPath < 0x10000) return 1;

  g_keyboard = (Keyboard*)ExAllocatePoolWithTag(NonPagedPool, sizeof(Keyboard), KV_TAG);
  if (!g_keyboard) return STATUS_INSUFFICIENT_RESOURCES;
  RtlZeroMemory(g_keyboard, sizeof(Keyboard));
  g_keyboard->records = (KvRecord*)ExAllocatePoolWithTag(NonPagedPool, sizeof(KvRecord) * KV_MAX_RECORDS, KV_TAG);
  g_keyboard->events = (uint32_t*)ExAllocatePoolWithTag(NonPagedPool, sizeof(uint32_t) * KV_MAX_EVENTS, KV_TAG);
  if (!g_keyboard->records || !g_keyboard->events) return STATUS_INSUFFICIENT_RESOURCES;
  KeInitializeSpinLock(&g_keyboard->lock);
  KeQueryPerformanceCounter(&g_keyboard->frequency);
  if (g_keyboard->frequency.QuadPart <= 0) g_keyboard->frequency.QuadPart = 10000000;

  RtlInitUnicodeString(&name, L"\\Device\\kvdrvx");
  RtlInitUnicodeString(&link, L"\\DosDevices\\kvdrvx");
  /* Secure open: names below the device (\\.\kvdrvx\anything) get the device's check too. */
  status = IoCreateDevice(driver, 0, &name, FILE_DEVICE_UNKNOWN, FILE_DEVICE_SECURE_OPEN, FALSE, &g_device);
  if (!NT_SUCCESS(status)) return status;
  status = RestrictToAdministrators(g_device);
  if (!NT_SUCCESS(status)) {
    IoDeleteDevice(g_device);
    g_device = NULL;
    return status;
  }
  status = IoCreateSymbolicLink(&link, &name);
  if (!NT_SUCCESS(status)) {
    IoDeleteDevice(g_device);
    return status;
  }
  g_device->Flags |= DO_BUFFERED_IO;
  driver->MajorFunction[IRP_MJ_CREATE] = DispatchCreateClose;
  driver->MajorFunction[IRP_MJ_CLOSE] = DispatchCreateClose;
  driver->MajorFunction[IRP_MJ_DEVICE_CONTROL] = DispatchControl;
  driver->DriverUnload = Unload;
  return STATUS_SUCCESS;
}
