/* The simulated keyboard's own control codes and the layouts they return. Only tests
 * and tools use these; the programs speak to the keyboard with the three codes of the
 * device protocol alone. Shared by the driver (C) and its clients (C++). */
#pragma once

#include <stdint.h>

#define KVDRVX_CODE(function) ((0x22u << 16) | ((function) << 2))
#define KVDRVX_GET_RECORD KVDRVX_CODE(0x950u)   /* in: u32 first index; out: KvRecordPage */
#define KVDRVX_GET_STATE KVDRVX_CODE(0x951u)    /* out: KvState */
#define KVDRVX_CLEAR KVDRVX_CODE(0x952u)        /* forgets the record and the keyboard state */
#define KVDRVX_QUEUE_EVENTS KVDRVX_CODE(0x953u) /* in: u32 event words; one semaphore signal each */
#define KVDRVX_FAIL_NEXT KVDRVX_CODE(0x954u)    /* in: u32 n; the next n frames are refused */
#define KVDRVX_SET_REMOVED KVDRVX_CODE(0x955u)  /* in: u32 1 removed, 0 attached */
#define KVDRVX_ATTACHED KVDRVX_CODE(0x956u)     /* succeeds while the keyboard is attached */

#define KV_MAX_RECORDS 8192
#define KV_RECORD_PAGE 64
#define KV_MAX_EVENTS 8192
#define KV_SLOTS 30

typedef struct KvRecord {
  uint64_t timeMicroseconds; /* performance counter at arrival */
  uint32_t controlCode;
  uint32_t accepted;         /* 1 when the frame was accepted */
  uint32_t length;           /* input bytes kept in data */
  uint32_t reserved;
  uint8_t data[180];
  uint8_t padding[4];
} KvRecord;

typedef struct KvRecordPage {
  uint32_t total;  /* records kept so far */
  uint32_t count;  /* records in this page */
  KvRecord records[KV_RECORD_PAGE];
} KvRecordPage;

typedef struct KvState {
  uint32_t registered;      /* a program has sent the register frame */
  uint32_t semaphoreHandle; /* as the register frame carried it */
  uint32_t semaphoreOpened; /* the driver could reach the program's semaphore */
  uint32_t removed;
  uint32_t keyMapComplete;  /* all 20 key map blocks arrived after the last key map command */
  uint32_t slotComplete[KV_SLOTS];
  uint8_t keyMap[640];
  uint8_t slots[KV_SLOTS][512];
  uint8_t colour[2][3];     /* first and second colour command: r, g, b */
  uint8_t effect[2][3];     /* first and second effect command: f, g, h */
  uint32_t eventsQueued;    /* events waiting to be read */
  uint32_t eventsRead;
  uint32_t startupValue;    /* the 4 bytes of the start-up code, when it came */
  uint32_t startupCount;
  uint32_t recordTotal;
} KvState;

#ifdef __cplusplus
static_assert(sizeof(KvRecord) == 208, "record layout");
#endif
