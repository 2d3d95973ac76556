/*
 * zalAlarmHost: the M360N network alarm-interface module kit.
 *
 * A flat C interface. Every function returns a signed 32-bit result:
 * 0 on success, negative for a refused call, 1..65535 for a status the
 * module reported, 2 / 10053 / 10054 when sending a request failed.
 *
 * Records are packed byte layouts shared with the module: integers are
 * little-endian, IPv4 addresses are in network byte order (first octet
 * first), zone/channel/terminal numbers are 1-based and bit 0 of a mask
 * is the lowest-numbered one.
 */
#ifndef ZAL_ALARM_HOST_H
#define ZAL_ALARM_HOST_H

#include <stdint.h>

#if defined(_WIN32)
#  if defined(ZAL_BUILDING_LIBRARY)
#    define ZAL_API /* sdk/zalAlarmHost.def alone names the DLL's exports */
#  else
#    define ZAL_API __declspec(dllimport)
#  endif
#  define ZAL_CALL __stdcall
#else
#  if defined(ZAL_BUILDING_LIBRARY)
#    define ZAL_API __attribute__((visibility("default")))
#  else
#    define ZAL_API
#  endif
#  define ZAL_CALL
#endif

#if defined(__cplusplus) && (__cplusplus >= 201103L || (defined(_MSVC_LANG) && _MSVC_LANG >= 201103L))
#  define ZAL_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
#elif !defined(__cplusplus) && defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#  define ZAL_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#else
/* C89/C99 and C++98/03: an array of negative size stops the compile. */
#  define ZAL_ASSERT_NAME2(line) zal_size_check_##line
#  define ZAL_ASSERT_NAME(line) ZAL_ASSERT_NAME2(line)
#  define ZAL_STATIC_ASSERT(cond, msg) typedef char ZAL_ASSERT_NAME(__LINE__)[(cond) ? 1 : -1]
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* One module session. 0 means none; callers never look inside. Handles are
 * counted up, also across zalSdkDeInit, so a released one names no other
 * session until the count comes round: in a 32-bit process after 2^32 more
 * sessions, in a 64-bit one never. A handle still registered is never given
 * out again. */
typedef uintptr_t DeviceHandle;

/* ---- Parameter type codes ------------------------------------------- */
enum {
    PARA_ARM           = 0x1000, /* set: TargetPara        */
    PARA_DISARM        = 0x1001, /* set: TargetPara        */
    PARA_BYPASS        = 0x1002, /* set: BypassPara        */
    PARA_RESET         = 0x1003, /* set: no record         */
    PARA_PROGRAM_ENTER = 0x1004, /* set: no record         */
    PARA_PROGRAM_DATA  = 0x1005, /* set: ProgramDataPara   */
    PARA_PROGRAM_EXIT  = 0x1006, /* set: no record         */
    PARA_ALARM_CLEAR   = 0x1007, /* set: TargetPara        */
    PARA_NETWORK       = 0x1008, /* set/get: NetworkPara   */
    PARA_ALARMHOST     = 0x1009, /* set/get: AlarmHostPara */
    PARA_SERIAL        = 0x100A, /* set/get: SerialPara    */
    PARA_STATE         = 0x100B, /* get: AlarmHostStatePara */
    PARA_FACTORY_RESET = 0x100C, /* set: FactoryResetPara  */
    PARA_ALARM_OUTPUT  = 0x100D, /* set: AlarmOutputPara   */
    PARA_REBOOT        = 0x100E, /* set: no record         */
    PARA_VERSION       = 0x100F, /* get: VersionPara (buffer >= 12 bytes) */
    PARA_RELAY_STATE   = 0x1010  /* get: RelayStatePara    */
};

/* Value of `target`: who a command is meant for. */
enum {
    TARGET_ALARM_HOST = 0, /* "报警主机" */
    TARGET_M360       = 1  /* "M360"     */
};

#pragma pack(push, 1)

typedef struct TargetPara { /* arm, disarm, clear alarm */
    int32_t target;
} TargetPara;

typedef struct BypassPara {
    uint8_t target;
    uint8_t zone; /* 1-16 alarm host, 1-8 module */
} BypassPara;

typedef struct ProgramDataPara {
    uint8_t data[8];
    uint8_t reserved[2]; /* always 0 */
} ProgramDataPara;

typedef struct NetworkPara {
    uint8_t ip[4];
    uint8_t mask[4];
    uint8_t gateway[4];
    uint16_t port;
    uint8_t mac[6];
    uint8_t remoteIp[4];
    uint16_t remotePort;
} NetworkPara;

/* Values of AlarmHostPara.hostType, in the order of the page's list. */
enum { HOST_CK = 0, HOST_DSC, HOST_BOSCH, HOST_OMNI, HOST_MAPLE, HOST_IT100 };
/* Values of AlarmHostPara.zoneType; 0 = not set. */
enum { ZONE_INSTANT = 1, ZONE_24H = 2, ZONE_DELAYED = 3 };
/* Unused positions of AlarmHostPara.operationCode. */
#define OPERATION_CODE_EMPTY 0x7F

typedef struct AlarmHostPara {
    uint8_t hostCode[6];      /* six digits, one digit value per byte */
    uint8_t operationCode[8]; /* up to eight digits, 0x7F where none */
    uint8_t alarmLink;
    uint8_t hostAddress;   /* 0-15 */
    uint8_t moduleAddress; /* 0-255 */
    uint8_t inputNcMask;   /* bit i: input i+1 normally closed */
    uint8_t hostType;
    uint8_t uploadInterval; /* seconds; 0 = once */
    uint8_t zoneType[8];
    uint16_t delayTime; /* 1-300 s */
    uint8_t buzzerEnable;
    uint8_t mode; /* 0-4: mode A-E */
    uint8_t faultUpload;
    uint16_t outputDelay[16]; /* 0-3600 s, terminals 1-16 */
} AlarmHostPara;

typedef struct SerialPara {
    uint8_t portType;  /* 1 RS232, 2 RS485, 3 RS422 */
    uint8_t baudIndex; /* 0..6 = 1200..57600 */
    uint8_t dataBits;  /* 1 = 6, 2 = 7, 3 = 8 bits */
    uint8_t parity;    /* 0 none, 1 odd, 2 even */
    uint8_t stopBits;  /* 1 or 2 */
} SerialPara;

typedef struct AlarmHostStatePara {
    uint8_t hostArmed;
    uint8_t moduleArmed;
    uint8_t hostBypass[2]; /* low byte first: zones 1-8, 9-16 */
    uint8_t moduleBypass;
    uint8_t hostAlarm[2];
    uint8_t moduleAlarm;
    uint8_t hostFault[2];
    uint8_t programming;
    uint8_t commState; /* 0 normal, 1 no link, 2 module not recognised */
} AlarmHostStatePara;

typedef struct FactoryResetPara {
    int32_t resetMode; /* 0 = network settings too, 1 = not */
} FactoryResetPara;

typedef struct AlarmOutputPara {
    uint8_t channel; /* 1-16 */
    uint8_t action;  /* 0 off, 1 on */
} AlarmOutputPara;

typedef struct VersionPara {
    char text[32]; /* not always zero-terminated */
} VersionPara;

typedef struct RelayStatePara {
    uint8_t mask[2]; /* big-endian: relays 9-16, then 1-8 */
} RelayStatePara;

#pragma pack(pop)

ZAL_STATIC_ASSERT(sizeof(TargetPara) == 4, "TargetPara");
ZAL_STATIC_ASSERT(sizeof(BypassPara) == 2, "BypassPara");
ZAL_STATIC_ASSERT(sizeof(ProgramDataPara) == 10, "ProgramDataPara");
ZAL_STATIC_ASSERT(sizeof(NetworkPara) == 26, "NetworkPara");
ZAL_STATIC_ASSERT(sizeof(AlarmHostPara) == 65, "AlarmHostPara");
ZAL_STATIC_ASSERT(sizeof(SerialPara) == 5, "SerialPara");
ZAL_STATIC_ASSERT(sizeof(AlarmHostStatePara) == 12, "AlarmHostStatePara");
ZAL_STATIC_ASSERT(sizeof(FactoryResetPara) == 4, "FactoryResetPara");
ZAL_STATIC_ASSERT(sizeof(AlarmOutputPara) == 2, "AlarmOutputPara");
ZAL_STATIC_ASSERT(sizeof(VersionPara) == 32, "VersionPara");
ZAL_STATIC_ASSERT(sizeof(RelayStatePara) == 2, "RelayStatePara");

/* ---- Threads and time-outs --------------------------------------------
 *
 * Every function may be called from any thread at any time, including
 * qmrDestory and zalSdkDeInit while other threads are inside calls on the
 * same handles.
 *
 * One exchange (a Set/GetPara call that talks to the module) sends its
 * request and takes the whole reply within 5 s, however slowly the bytes
 * come; a silent module's call ends a few milliseconds after the 5 s.
 * When the exchange before it on the session ended midway, a connect (the
 * keepalive's included) did not complete, the module had sent something
 * nobody asked for by the time the request goes out, or a record read got a
 * record of the wrong size (see below), the session first connects anew
 * (within 10 s), so that a reply that came too late for its own call never
 * answers a later one. One call thus returns within 15 s once its turn has
 * come.
 *
 * Which reply answers a call depends on the module:
 * - A module that echoes each request's sequence and command in its reply:
 *   once one reply of the session has done so, every reply must. One that
 *   does not (an earlier request's, sent twice or late, arriving after the
 *   request went out) is skipped, and the call takes its own reply within
 *   its 5 s, or fails with -1 as on a time-out. A call never returns 0, nor
 *   a status, from another request's reply. (A module that stops echoing
 *   thus gets every call failed.)
 * - A module that has never echoed: replies are taken in order, as they
 *   come. A reply the module sends twice whose copy arrives after the next
 *   request went out answers that request: a command then returns the
 *   status of the one before it, and a read the copy's record when it has
 *   the size of the record read (a read of the same record type, or any
 *   PARA_VERSION read), or -1 when not.
 * For every module, a read of PARA_NETWORK, PARA_ALARMHOST, PARA_SERIAL,
 * PARA_STATE or PARA_RELAY_STATE whose reply has status 0 but a record of
 * another size than the type's record returns -1 and copies nothing.
 *
 * Calls on one session take turns, first come first served, with the
 * keepalive (at most 2 s a turn). A caller with k calls queued ahead of it
 * on the same session returns within (k + 1) x 15 s + 2 s.
 *
 * A call in flight when its handle is destroyed (qmrDestory, zalSdkDeInit)
 * returns at once with -3, unless its exchange had already completed; the
 * destroy does not wait for the module. Later calls with that handle get
 * -3 (qmrDestory: -1), or -2 once the kit is shut down.
 */

/* ---- Life cycle and sessions ----------------------------------------- */

/* Starts the sockets layer and the device registry. 0, or -1. */
ZAL_API int32_t ZAL_CALL zalSdkInit(void);
/* Releases every session still registered and ends the kit's start-up of
 * the sockets layer (a running alarm receiver keeps its own). 0.
 * Calls still running on those sessions return -3 at once. */
ZAL_API int32_t ZAL_CALL zalSdkDeInit(void);

/* Connects to a module (10 s time-out). Sends nothing.
 * 0 and *out set; -3 null argument; -2 address 0.0.0.0 or no connection;
 * -1 kit not initialised or no memory. */
ZAL_API int32_t ZAL_CALL qmrCreate(const char *address, int32_t port, DeviceHandle *out);
/* Releases a session. 0; -1 not initialised or not registered; -3 handle 0.
 * Returns at once; calls still running on the session return -3. */
ZAL_API int32_t ZAL_CALL qmrDestory(DeviceHandle handle);
/* Starts the session's keepalive (every 6 s). 0 started; 1 not started;
 * -1 handle 0; -2 not initialised; -3 not registered (or destroyed meanwhile).
 * Further calls on a session whose keepalive runs, from any thread, return 0
 * and start nothing. */
ZAL_API int32_t ZAL_CALL qmrHello(DeviceHandle handle);

/* Sends a command or writes a record (`size` bytes of `record`).
 * Results: 0; 1..65535 module status; -1 null handle, bad type, reply
 * missing, incomplete or shorter than its 16-byte head, no new connection
 * within 10 s, a record that is null/too large, or no memory for the
 * session's frame buffers (taken by its first exchange); -2 not initialised;
 * -3 not registered, or destroyed during the call; 2 not sent within 5 s;
 * 10053/10054 aborted/reset. */
ZAL_API int32_t ZAL_CALL zalAlarmHostSetPara(DeviceHandle handle, int32_t type, const void *record, int32_t size);
/* Reads a record into `record` (at most `size` bytes are written; the rest
 * of the buffer is untouched). `input`/`inputSize` are not used.
 * Results as zalAlarmHostSetPara; a reply with status 0 but no record at
 * all is -1, and so is one whose record is not of the size of the type's
 * record (26, 65, 5, 12 or 2 bytes); a PARA_VERSION text of any length is
 * copied as far as it goes. */
ZAL_API int32_t ZAL_CALL zalAlarmHostGetPara(DeviceHandle handle, int32_t type, const void *input, int32_t inputSize,
                                             void *record, int32_t size);

/* ---- Alarm records --------------------------------------------------- */

#define ALARM_HEAD_SIZE 38 /* the fields before `data` */
#define ALARM_DATA_SIZE 262144
#define ALARM_RECORD_SIZE 262182
/* The most data bytes one alarm datagram carries: the data area is 0 past
 * them, whatever `dataLen` declares. */
#define ALARM_CARRIED_DATA_SIZE 472

/* Event codes with a fixed meaning. */
enum {
    ALARM_SYS_STATUS  = 0x2000, /* data: AlarmSysStatusData */
    ALARM_REC_STATUS  = 0x2001, /* data: AlarmRecStatusData + entries */
    ALARM_SYS_REPORT  = 0x2003, /* data: AlarmSysReportData */
    ALARM_IP_CONFLICT = 0x2112, /* kind 27: network port in `port` */
    ALARM_NET_DOWN    = 0x211D, /* kind 27: network port in `port` */
    ALARM_CARD_NUMBER = 0x2125  /* data: card number text when dataLen > 4 */
};

/* Values of AlarmRcvInfo.kind. */
enum {
    ALARM_KIND_CALENDAR = 0, /* calendar-time datagram */
    ALARM_KIND_MASK1    = 1,
    ALARM_KIND_MASK3    = 3,
    ALARM_KIND_MASK4    = 4,
    ALARM_KIND_TERMINAL = 11, /* channel's high 16 bits: terminals 1-16 */
    ALARM_KIND_DATA13   = 13,
    ALARM_KIND_DATA25   = 25,
    ALARM_KIND_DATA26   = 26,
    ALARM_KIND_NETWORK  = 27
};

/* Meaningful bits of AlarmRcvInfo.flags. */
enum {
    ALARM_FLAG_LEN32      = 0x02, /* datagram carried a 32-bit data length */
    ALARM_FLAG_HIDDEN     = 0x04, /* with data[162] == 1: not listed */
    ALARM_FLAG_IP_CHANNEL = 0x08
};

#pragma pack(push, 1)

typedef struct AlarmRcvInfo {
    uint8_t kind;
    uint32_t code;
    int32_t channel;
    int32_t port;        /* kind 27 network events: 1, 2 or 3 */
    uint8_t deviceIp[4]; /* network order */
    int32_t deviceNo;
    uint32_t time;    /* seconds since 1970 UTC; 0 = none */
    uint32_t dataLen; /* as declared; may exceed what was copied */
    int32_t flags;    /* sign-extended flag byte */
    int8_t group;
    uint32_t extra;
    uint8_t data[ALARM_DATA_SIZE];
} AlarmRcvInfo;

typedef struct AlarmSysStatusData { /* ALARM_SYS_STATUS, >= 44 bytes */
    uint32_t time;
    int32_t first;
    int32_t load[3];
    int32_t memory[3];
    int32_t partition[2];
    int32_t last;
} AlarmSysStatusData;

typedef struct AlarmSysReportData { /* ALARM_SYS_REPORT, >= 108 bytes */
    uint32_t itemMask;
    uint8_t reserved1[12];
    uint32_t deviceTime; /* bit 0 */
    uint32_t uptime;     /* bit 1 */
    int32_t load1;       /* bit 2 */
    int32_t load5;       /* bit 3 */
    int32_t load15;      /* bit 4 */
    int32_t memTotal;    /* bit 5, bytes */
    int32_t memFree;     /* bit 6 */
    int32_t memCache;    /* bit 7 */
    int32_t swapTotal;   /* bit 8 */
    int32_t swapFree;    /* bit 9 */
    int32_t processes;   /* bit 10 */
    uint8_t cameraState; /* bit 11: 1 normal */
    uint8_t users;       /* bit 12 */
    uint8_t videoLinks;  /* bit 13 */
    uint8_t sdPresent;   /* bits 14, 16, 17, 18: 1 present */
    uint16_t bitRate;    /* bit 15, kbit/s */
    uint8_t reserved2[14];
    uint32_t sdEarliest; /* bit 16; 0 = no recording */
    uint64_t sdTotal;    /* bit 17, KB */
    uint64_t sdFree;     /* bit 18, KB */
    uint8_t reserved3[8];
} AlarmSysReportData;

typedef struct AlarmRecStatusEntry { /* ALARM_REC_STATUS entry */
    uint32_t status;
    int8_t quality;
    int8_t disk;
    int8_t group;
    int8_t resolution;
    uint8_t reserved[2];
    int16_t bitRate;
    uint32_t start;
    uint32_t end;
} AlarmRecStatusEntry;

typedef struct AlarmRecStatusData { /* ALARM_REC_STATUS, >= 4 bytes */
    int32_t count;
    /* followed by AlarmRecStatusEntry[]: entry i exists if dataLen >= 24 + 20*i */
} AlarmRecStatusData;

#pragma pack(pop)

ZAL_STATIC_ASSERT(sizeof(AlarmRcvInfo) == ALARM_RECORD_SIZE, "AlarmRcvInfo");
ZAL_STATIC_ASSERT(sizeof(AlarmSysStatusData) == 44, "AlarmSysStatusData");
ZAL_STATIC_ASSERT(sizeof(AlarmSysReportData) == 108, "AlarmSysReportData");
ZAL_STATIC_ASSERT(sizeof(AlarmRecStatusEntry) == 20, "AlarmRecStatusEntry");

/* ---- Alarm receiver --------------------------------------------------- */

#if defined(_WIN32)
/* On Windows `window` is the HWND that gets PostMessageA(window, message, 0, 0). */
typedef void *zalWindow;
#else
/*
 * On other platforms `window` points to a notification target that the
 * caller owns and keeps alive until zalAlarmRcvDisable returns. The receive
 * thread calls post(context, message, 0, 0) once per queued record; post must
 * be thread-safe and must not block (queue an event and return).
 *
 *   static void wake(void *ctx, uint32_t msg, uintptr_t w, intptr_t l)
 *   { (void)w; (void)l; my_queue_push((MyQueue *)ctx, msg); }
 *   static zalNotifyTarget target = { wake, &my_queue };
 *   zalAlarmRcvEnable(2134, &target, 1225);
 *   ... on each event: AlarmRcvInfo *r = malloc(sizeof *r);
 *                      if (zalAlarmRcvInfoGet(r) == 0) show(r);
 */
typedef struct zalNotifyTarget {
    void (*post)(void *context, uint32_t message, uintptr_t wParam, intptr_t lParam);
    void *context;
} zalNotifyTarget;
typedef zalNotifyTarget *zalWindow;
#endif

/* The receiver's functions may be called from any thread at any time:
 * enable and disable run one at a time, a take never meets a half-built or
 * freed receiver (once a disable has discarded the queue it returns -2), and
 * records come out oldest first whichever threads take them. zalSdkDeInit
 * leaves the receiver running: while it runs the receiver holds a start-up
 * of the sockets layer of its own (on Windows one WSAStartup, ended by
 * zalAlarmRcvDisable). */

/* Starts the process-wide receiver on UDP `port` (low 16 bits).
 * 0 started or already running; -1 null window, kit not initialised (no
 * zalSdkInit), or socket/bind/thread failed; -2 no memory. After a failure
 * the next call tries again. */
ZAL_API int32_t ZAL_CALL zalAlarmRcvEnable(uint32_t port, zalWindow window, uint32_t message);
/* Stops the receiver and discards queued records. Always 0. */
ZAL_API int32_t ZAL_CALL zalAlarmRcvDisable(void);
/* Takes the oldest record into `record` (ALARM_RECORD_SIZE bytes, all written).
 * 0; -1 null buffer or queue empty; -2 receiver not enabled. */
ZAL_API int32_t ZAL_CALL zalAlarmRcvInfoGet(AlarmRcvInfo *record);
/* Extension: takes the oldest record as zalAlarmRcvInfoGet does, but writes
 * only its head (ALARM_HEAD_SIZE bytes) and its `dataLen` data bytes (at most
 * ALARM_DATA_SIZE; those past the ones the datagram carried are 0), and never
 * more than `size` bytes: a data area longer than the buffer is cut, and the
 * record is taken all the same. The rest of the buffer is left as it was:
 * a caller that reuses one buffer reads no further than `dataLen`, or clears
 * what a longer earlier record left there.
 * 0; -1 null buffer, `size` below ALARM_HEAD_SIZE (nothing is taken) or queue
 * empty; -2 receiver not enabled. */
ZAL_API int32_t ZAL_CALL zalAlarmRcvInfoGetEx(AlarmRcvInfo *record, uint32_t size);

#ifdef __cplusplus
}
#endif

#endif /* ZAL_ALARM_HOST_H */
