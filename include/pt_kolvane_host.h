/* clang-format off */
/* The interface of the payment-type module pt_Kolvane, for a host in C or C++. This file stands
   alone: copy it into the host. Made from the module's catalogues; do not edit (the reference,
   docs/interface.md, tells each message, request and field at length). All buffers are packed
   little-endian; texts are Windows-1251. */
#ifndef PT_KOLVANE_HOST_H
#define PT_KOLVANE_HOST_H

#include <stdint.h>

/* The exports and the callback use the standard-call convention on 32-bit Windows. */
#if defined(_WIN32) && !defined(_WIN64)
#define PT_STDCALL __stdcall
#else
#define PT_STDCALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The host's answer to one request of the module: the payment type of the module that asks, the
   host handle the request is about (0 host-wide), the request code, its record (null for a
   request without one) and a result code (may be null). True when the host answered; only then
   does the module read the record's answer fields. */
typedef int32_t(PT_STDCALL* tHostCallback)(
    int32_t paymentType,
    uint32_t key,
    uint32_t code,
    void* record,
    int32_t* result);

/* PT_Initialize, looked up by that name: Starts the module: its windows belong to the host
   window; answers the payment type and its name (the module keeps the text); keeps the callback
   (null: every request fails quietly). Result 0, or 1 when setting up failed, 2 without a blank
   class. */
typedef int32_t(PT_STDCALL* tPT_Initialize)(
    uint32_t hostWindow,
    int32_t* paymentType,
    const char** typeName,
    tHostCallback callback,
    int32_t* result);

/* PT_Finalize, looked up by that name: Ends the module: no request reaches the host from here
   on; objects the host did not free are freed and counted in the module's log. Result 0. */
typedef int32_t(PT_STDCALL* tPT_Finalize)(int32_t* result);

/* PT_ProcessMessage, looked up by that name: One message of the host: the object it is about (0
   none), its code, its buffer (may be null for messages that need none) and the result code (may
   be null). Answers the message's success and writes the result code and the success byte into
   the buffer's header. */
typedef int32_t(PT_STDCALL* tPT_ProcessMessage)(
    uint32_t key,
    uint32_t code,
    void* buffer,
    int32_t* result);

/* A host that links with an import library of the package (lib/) defines PT_KOLVANE_LINKED
   before it includes this file, and calls the exports by their names. */
#ifdef PT_KOLVANE_LINKED
#ifdef _WIN32
#define PT_IMPORT __declspec(dllimport)
#else
#define PT_IMPORT
#endif
PT_IMPORT int32_t PT_STDCALL PT_Initialize(
    uint32_t hostWindow,
    int32_t* paymentType,
    const char** typeName,
    tHostCallback callback,
    int32_t* result);
PT_IMPORT int32_t PT_STDCALL PT_Finalize(int32_t* result);
PT_IMPORT int32_t PT_STDCALL PT_ProcessMessage(
    uint32_t key,
    uint32_t code,
    void* buffer,
    int32_t* result);
#endif

/* Every buffer and record starts with this header. */
enum {
    PT_HeaderSize = 9,
    PT_Header_SizeField = 0, /* u32: the whole buffer's size */
    PT_Header_ResultField = 4, /* i32: the result code */
    PT_Header_SuccessField = 8, /* u8: 1 when the message succeeded */
};

/* Result codes. */
enum {
    PT_rcOk = 0, /* the message (or start-up, shutdown) succeeded */
    /* a failure escaped to the export; a window message or a host request faulted */
    PT_rcFailed = 1,
    /* no buffer where one is needed; a failure inside a group; the blank class refused */
    PT_rcInvalid = 2,
    PT_rcUnknownCode = 3, /* no group or message has the code */
    PT_rcNoObject = 4, /* no such object (blank handle), or no blank class registered */
    PT_rcProperty = 6, /* an unknown property, and every property write */
    PT_rcTooSmall = 7, /* the size field is below the message's minimum, or an area does not fit */
    PT_rcNoHost = 10, /* a host request found no host callback */
    PT_rcShowFailed = 101, /* showing the form failed */
    PT_rcHideFailed = 102, /* hiding the form failed */
    PT_rcCreateFailed = 201, /* creating a blank was refused or failed */
    PT_rcMacroFailed = 601, /* a print macro's value failed outside the macro itself */
};

/* Manager messages (key: see each). */
enum {
    PT_mmFreeObject = 1, /* no record */
    PT_mmCreateBlank = 2, /* CreateBlankRecord */
    PT_mmMacroValue = 3, /* MacroValueRecord */
    PT_mmTemplateIds = 4, /* TemplateIdsRecord */
    PT_mmMacroHelp = 5, /* MacroHelpRecord */
    PT_mmTypeFlags = 6, /* TypeFlagsRecord */
};

/* Blank messages (key: the blank's handle). */
enum {
    PT_bmSaveText = 0x30001, /* BlankTextRecord */
    PT_bmGetProperty = 0x30002, /* PropertyRecord */
    PT_bmSetProperty = 0x30003, /* PropertyRecord */
    PT_bmIsReadyToTalk = 0x3000F, /* AnswerRecord */
    PT_bmCanUseSide = 0x30010, /* SideRecord */
    PT_bmHasCallOn = 0x30011, /* SideRecord */
    PT_bmTranslateNumber = 0x30012, /* TranslateNumberRecord */
    PT_bmUpdateFormState = 0x30014, /* no record */
    PT_bmRefreshForm = 0x30015, /* no record */
    PT_bmOnTimer = 0x30016, /* no record */
    PT_bmOnNotice = 0x30017, /* NumberRecord */
    PT_bmAttachCall = 0x30018, /* CallRecord */
    PT_bmDetachCall = 0x30019, /* CallRecord */
    PT_bmOnCallReleased = 0x3001A, /* CallReleasedRecord */
    PT_bmOnCallTariffData = 0x3001B, /* CallRecord */
    PT_bmOnCallStateChanged = 0x3001C, /* CallRecord */
    PT_bmGetCallReadiness = 0x3001D, /* CallRecord */
    PT_bmOnCallConnected = 0x3001E, /* CallCheckRecord */
    PT_bmGetDialList = 0x3001F, /* DialListRecord */
    PT_bmQueryProceed = 0x30020, /* AnswerRecord */
    PT_bmOnExecuteStart = 0x30021, /* no record */
    PT_bmOnTalkCheck = 0x30022, /* AnswerRecord */
    PT_bmOnResetTarTime = 0x30023, /* no record */
    PT_bmCanConnectSides = 0x30024, /* AnswerRecord */
    PT_bmConnectSides = 0x30025, /* no record */
    PT_bmOnTalkEvent = 0x30026, /* TalkEventRecord */
    PT_bmOnTalkEnd = 0x30027, /* TalkEndRecord */
    PT_bmShowForm = 0x30028, /* FormFieldRecord */
    PT_bmHideForm = 0x30029, /* no record */
    PT_bmGetColumnText = 0x3002A, /* ColumnTextRecord */
    PT_bmGetSideText = 0x3002B, /* SideTextRecord */
    PT_bmOnBackToOpen = 0x3002C, /* no record */
    PT_bmOnCallInfoChanged = 0x3002D, /* CallRecord */
    PT_bmGetServiceFlag = 0x3002E, /* AnswerRecord */
    PT_bmCanArchive = 0x30033, /* AnswerRecord */
    PT_bmCanAnnul = 0x30034, /* AnswerRecord */
    PT_bmCanPostpone = 0x30035, /* AnswerRecord */
    PT_bmArchive = 0x3003D, /* AnswerRecord */
    PT_bmAnnul = 0x3003E, /* AnswerRecord */
    PT_bmPostpone = 0x3003F, /* AnswerRecord */
    PT_bmIntList = 0x30040, /* IntListRecord */
    PT_bmGetTag3 = 0x30041, /* AnswerRecord */
    PT_bmCanUseCall = 0x30042, /* CallCheckRecord */
};

/* Properties of bmGetProperty and bmSetProperty. */
enum {
    PT_bpProcTime = 2, /* date-time */
    PT_bpPriorityKey = 3, /* int32 */
    PT_bpTalkDuration = 4, /* int32 */
    PT_bpAllowedDuration = 5, /* int32 */
    PT_bpShown = 6, /* int32 */
    PT_bpSides = 7, /* text */
    PT_bpTag1 = 8, /* int32 */
    PT_bpTag2 = 9, /* int32 */
    PT_bpSessionHandle = 10, /* int32 */
    PT_bpDisplayNumberB = 11, /* text */
    PT_bpDisplayNumberA = 12, /* text */
    PT_bpTotalCost = 13, /* double */
    PT_bpStatus = 14, /* int32 */
    PT_bpOrderDuration = 15, /* int32 */
    PT_bpExecTime = 16, /* date-time */
    PT_bpSideValue = 17, /* side value */
    PT_bpSideValue2 = 18, /* side value */
};

/* Window messages. */
enum {
    PT_wmShowForm = 0x50001, /* ShowFormRecord */
    PT_wmHideForm = 0x50002, /* no record */
    PT_wmFormOrigin = 0x50003, /* FormOriginRecord */
    PT_wmDescribeBlank = 0x50004, /* DescribeBlankRecord */
};

/* Host requests (the code the callback gets). */
enum {
    PT_rqHostKey = 1, /* HostKeyRecord */
    PT_rqHostBusy = 2, /* ValueRecord */
    PT_rqCurrentSession = 3, /* ValueRecord */
    PT_rqChannelInfo = 4, /* ChannelInfoRecord */
    PT_rqHostParam = 5, /* HostParamRecord */
    PT_rqFormShown = 6, /* no record */
    PT_rqFormHidden = 7, /* no record */
    PT_rqBlankPrint = 8, /* PrintRecord */
    PT_rqShowReference = 10, /* ShowReferenceRecord */
    PT_rqBlankPrintAs = 11, /* PrintRecord */
    PT_rqFindCode = 12, /* FindCodeRecord */
    PT_rqSessionRelease = 0x10001, /* no record */
    PT_rqSessionCall = 0x10005, /* ValueRecord */
    PT_rqSessionSetCall = 0x10006, /* ValueRecord */
    PT_rqSessionLock = 0x10007, /* no record */
    PT_rqSessionUnlock = 0x10008, /* no record */
    PT_rqSessionCancel = 0x1000B, /* no record */
    PT_rqSessionAttachCall = 0x1000C, /* SideCallRecord */
    PT_rqSessionKeepConnection = 0x1000F, /* no record */
    PT_rqSessionActiveCall = 0x1001F, /* ValueRecord */
    PT_rqCallState = 0x20003, /* ValueRecord */
    PT_rqCallLineState = 0x20004, /* ValueRecord */
    PT_rqCallMode = 0x20005, /* ValueRecord */
    PT_rqCallSide = 0x20006, /* ValueRecord */
    PT_rqCallIdentKind = 0x2000B, /* ValueRecord */
    PT_rqCallTime = 0x2000C, /* TimeRecord */
    PT_rqCallChannel = 0x2000D, /* ValueRecord */
    PT_rqCallNumber = 0x2000E, /* CallTextRecord */
    PT_rqCallDialParam1 = 0x2000F, /* ValueRecord */
    PT_rqCallDialParam2 = 0x20010, /* ValueRecord */
    PT_rqCallGetParam = 0x20013, /* ValueRecord */
    PT_rqCallSetParam = 0x20014, /* ValueRecord */
    PT_rqCallGetDialAddress = 0x20015, /* CallDialAddressRecord */
    PT_rqCallSetDialAddress = 0x20016, /* CallDialAddressRecord */
    PT_rqCallSetOption = 0x20018, /* ValueRecord */
    PT_rqCallIncoming = 0x20019, /* ValueRecord */
    PT_rqCallSetState = 0x2001C, /* ValueRecord */
    PT_rqCallSetFlag = 0x2001D, /* ValueRecord */
    PT_rqCallHangUp = 0x2001E, /* no record */
    PT_rqCallRelease = 0x2001F, /* no record */
    PT_rqCallIdentText = 0x20022, /* CallTextRecord */
    PT_rqCallIdentCode = 0x20023, /* ValueRecord */
    PT_rqCallAni = 0x20024, /* CallTextRecord */
    PT_rqCallTarData = 0x20025, /* TarDataRecord */
    PT_rqCallInfo = 0x20026, /* CallInfoRecord */
    PT_rqBlankOrderNo = 0x30001, /* ValueRecord */
    PT_rqBlankOrderTime = 0x30002, /* TimeRecord */
    PT_rqBlankNotify = 0x30003, /* no record */
    PT_rqBlankData = 0x30004, /* BlankDataRecord */
    PT_rqShowMessage = 0x3000A, /* ShowMessageRecord */
    PT_rqBlankCall = 0x3000E, /* SideCallRecord */
    PT_rqBlankConnection = 0x3000F, /* ValueRecord */
    PT_rqBlankArchive = 0x30015, /* no record */
    PT_rqBlankAnnul = 0x30016, /* no record */
    PT_rqBlankPostpone = 0x30017, /* no record */
    PT_rqBlankDuplicate = 0x30018, /* ValueRecord */
    PT_rqBlankExecute = 0x30019, /* no record */
    PT_rqBlankReasonCode = 0x3001A, /* ValueRecord */
    PT_rqBlankInputZone = 0x3001B, /* ValueRecord */
    PT_rqBlankNumberA = 0x3001C, /* NumberARecord */
    PT_rqBlankHostTime = 0x3001D, /* TimeRecord */
    PT_rqBlankTarSessionId = 0x3001E, /* TarSessionIdRecord */
    PT_rqConnState = 0x40002, /* ValueRecord */
    PT_rqConnWarn = 0x40008, /* ValueRecord */
    PT_rqConnRelease = 0x4000E, /* no record */
    PT_rqService = 0x50001, /* ServiceEnvelopeRecord */
    PT_rqErrorText = 0x50002, /* ErrorTextRecord */
};

/* CreateBlankRecord: mmCreateBlank. */
enum {
    PT_CreateBlankRecord_Size = 37,
    /* handle, in: the host's reference of the blank: the key of every request the blank makes */
    PT_CreateBlankRecord_HostReference = 9,
    PT_CreateBlankRecord_Session = 13, /* handle, in: host handle of the blank's session */
    PT_CreateBlankRecord_TarSessionLow = 17, /* i32, in: low word of the tariff session id */
    PT_CreateBlankRecord_TarSessionHigh = 21, /* i32, in: high word; both -1 is refused */
    PT_CreateBlankRecord_DataLength = 25, /* i32, in: length of the stored key/value data */
    /* i32, in: offset of the data; with the length both > 0, else the blank starts empty */
    PT_CreateBlankRecord_DataOffset = 29,
    PT_CreateBlankRecord_Handle = 33, /* handle, out: the new blank's handle, 0 when refused */
};

/* TypedValueRecord: The value area of mmMacroValue; offsets from the area's start. */
enum {
    /* u8, out: 1 text, 2 32-bit integer, 3 amount (64-bit, in 1/10000), 5 date and time */
    PT_TypedValueRecord_Kind = 0,
    /* u16, in/out: in: room for the value bytes; out: bytes written */
    PT_TypedValueRecord_Count = 1,
    PT_TypedValueRecord_Value = 3, /* bytes, out: the value bytes */
};

/* MacroValueRecord: mmMacroValue. */
enum {
    PT_MacroValueRecord_Size = 66,
    PT_MacroValueRecord_NameCapacity = 33,
    PT_MacroValueRecord_ValueHeaderSize = 3, /* the value area's kind and count */
    PT_MacroValueRecord_Blank = 9, /* handle, in: the blank's handle */
    PT_MacroValueRecord_Name = 13, /* text, in: macro name, up to its first zero */
    PT_MacroValueRecord_NameWidth = 33,
    PT_MacroValueRecord_Unread = 46, /* bytes, unused: not read */
    PT_MacroValueRecord_UnreadWidth = 8,
    PT_MacroValueRecord_ValueLength = 54, /* i32, in: length of the value area, > 0 */
    PT_MacroValueRecord_ValueOffset = 58, /* i32, in: offset of the value area, > 0 */
    PT_MacroValueRecord_TemplateId = 62, /* i32, in: template id */
};

/* TemplateIdsRecord: mmTemplateIds. */
enum {
    PT_TemplateIdsRecord_Size = 14,
    /* i32, in/out: in: bytes of room for ids; out: the count of ids x 4 */
    PT_TemplateIdsRecord_Room = 9,
    PT_TemplateIdsRecord_Ids = 13, /* i32, out: the ids, 32-bit each */
};

/* MacroHelpRecord: mmMacroHelp. */
enum {
    PT_MacroHelpRecord_Size = 21,
    PT_MacroHelpRecord_TemplateId = 9, /* i32, in: template id */
    /* i32, in/out: in: characters of room (the area has one more byte); out: the text's length
       when shorter */
    PT_MacroHelpRecord_Capacity = 13,
    PT_MacroHelpRecord_Offset = 17, /* i32, in: offset of the text area */
};

/* TypeFlagsRecord: mmTypeFlags. */
enum {
    PT_TypeFlagsRecord_Size = 13,
    PT_TypeFlagsRecord_Flags = 9, /* i32, out: the type flags */
};

/* NoBuffer: The buffer is not read and may be absent. */
enum {
    PT_NoBuffer_Size = 0,
};

/* AnswerRecord: The operation's answer at 9. */
enum {
    PT_AnswerRecord_Size = 13,
    PT_AnswerRecord_Answer = 9, /* i32, out: bool32 (0 or 1) or the int32 answer */
};

/* SideRecord: A side, and the answer over it. */
enum {
    PT_SideRecord_Size = 13,
    PT_SideRecord_Side = 9, /* side, in/out: in: the side letter, 'A' or 'B'; out: bool32 */
};

/* NumberRecord: A number for the blank. */
enum {
    PT_NumberRecord_Size = 13,
    PT_NumberRecord_Value = 9, /* i32, in: the value */
};

/* CallRecord: A call (the host's call handle; 0 gives the blank no call). */
enum {
    PT_CallRecord_Size = 13,
    PT_CallRecord_Call = 9, /* handle, in: call handle */
};

/* CallCheckRecord: A call, and the answer over it. */
enum {
    PT_CallCheckRecord_Size = 13,
    PT_CallCheckRecord_Call = 9, /* handle, in/out: in: call handle; out: bool32 */
};

/* CallReleasedRecord: A released call. */
enum {
    PT_CallReleasedRecord_Size = 17,
    PT_CallReleasedRecord_Call = 9, /* handle, in: call handle */
    PT_CallReleasedRecord_Value = 13, /* i32, in: the host's value */
};

/* TalkEventRecord: A talk event. */
enum {
    PT_TalkEventRecord_Size = 13,
    PT_TalkEventRecord_Event = 9, /* u8, in: the event (1: a full minute) */
};

/* TalkEndRecord: The end of a talk. */
enum {
    PT_TalkEndRecord_Size = 14,
    PT_TalkEndRecord_Kind = 9, /* i32, in: 1 the allowed time ran out, 2 a call ended */
    PT_TalkEndRecord_Value = 13, /* u8, in: the host's value */
};

/* FormFieldRecord: A field to show the blank at. */
enum {
    PT_FormFieldRecord_Size = 13,
    /* i32, in/out: in: the field kind; out: the form's window handle */
    PT_FormFieldRecord_Field = 9,
};

/* ColumnTextRecord: A column's text. */
enum {
    PT_ColumnTextRecord_Size = 114,
    PT_ColumnTextRecord_Index = 9, /* i32, in: column index */
    PT_ColumnTextRecord_Text = 13, /* counted text, out: the text, at most 100 characters */
    PT_ColumnTextRecord_TextWidth = 101,
};

/* SideTextRecord: A side's text. */
enum {
    PT_SideTextRecord_Size = 119,
    PT_SideTextRecord_Kind = 9, /* i32, in: which text */
    PT_SideTextRecord_Side = 13, /* side, in: the side letter */
    PT_SideTextRecord_Text = 14, /* counted text, out: the text, at most 100 characters */
    PT_SideTextRecord_TextWidth = 101,
};

/* TranslateNumberRecord: A number and two of its forms. */
enum {
    PT_TranslateNumberRecord_Size = 204,
    PT_TranslateNumberRecord_Number = 9, /* counted text, in: the number, at most 64 characters */
    PT_TranslateNumberRecord_NumberWidth = 65,
    PT_TranslateNumberRecord_Third = 74, /* counted text, out: the third form */
    PT_TranslateNumberRecord_ThirdWidth = 65,
    PT_TranslateNumberRecord_First = 139, /* counted text, out: the first form */
    PT_TranslateNumberRecord_FirstWidth = 65,
};

/* IntListRecord: A list of numbers; the sender sizes the buffer for them. */
enum {
    PT_IntListRecord_Size = 22,
    PT_IntListRecord_Value = 9, /* i32, in: a value */
    PT_IntListRecord_Flag = 13, /* u8, in: a flag */
    PT_IntListRecord_Count = 14, /* i32, in: how many numbers follow */
    PT_IntListRecord_Values = 18, /* i32, in: Count 32-bit numbers */
};

/* BlankTextRecord: The blank's key/value text. */
enum {
    PT_BlankTextRecord_Size = 14,
    /* i32, in/out: in: bytes of room at Text; out: the text's length, also when it did not fit */
    PT_BlankTextRecord_Room = 9,
    PT_BlankTextRecord_Text = 13, /* bytes, out: the text, no terminator */
};

/* PropertyRecord: A property: its code and a data area. */
enum {
    PT_PropertyRecord_Size = 21,
    PT_PropertyRecord_Code = 9, /* i32, in: property code (see the property table) */
    /* i32, in/out: GetProperty: in the room, out the value's length */
    PT_PropertyRecord_Length = 13,
    PT_PropertyRecord_Offset = 17, /* i32, in: offset of the data area */
};

/* DialListRecord: A side's dial list: the count, then 11 dial-address records of 401 bytes. */
enum {
    PT_DialListRecord_Size = 4425,
    PT_DialListRecord_Side = 9, /* side, in: the side letter */
    PT_DialListRecord_Count = 10, /* i32, out: entries in use */
    PT_DialListRecord_Entries = 14, /* bytes, out: the dial-address records; unused ones zero */
    PT_DialListRecord_EntriesWidth = 4411,
};

/* ShowFormRecord: wmShowForm. */
enum {
    PT_ShowFormRecord_Size = 21,
    PT_ShowFormRecord_WindowHandle = 9, /* handle, out: the form's window handle */
    PT_ShowFormRecord_DataLength = 13, /* i32, in: length of the stored blank's key/value text */
    /* i32, in: its offset; with the length both > 0, else none */
    PT_ShowFormRecord_DataOffset = 17,
};

/* FormOriginRecord: wmFormOrigin. */
enum {
    PT_FormOriginRecord_Size = 17,
    PT_FormOriginRecord_X = 9, /* i32, out: screen X */
    PT_FormOriginRecord_Y = 13, /* i32, out: screen Y */
};

/* DescribeBlankRecord: wmDescribeBlank. */
enum {
    PT_DescribeBlankRecord_Size = 1046,
    PT_DescribeBlankRecord_DescriptionCapacity = 1025,
    /* text, out: the description, at most 1024 characters */
    PT_DescribeBlankRecord_Description = 9,
    PT_DescribeBlankRecord_DescriptionWidth = 1025,
    PT_DescribeBlankRecord_Unused = 1034, /* bytes, unused: not used */
    PT_DescribeBlankRecord_UnusedWidth = 4,
    /* i32, in: length of the stored blank's key/value text */
    PT_DescribeBlankRecord_DataLength = 1038,
    PT_DescribeBlankRecord_DataOffset = 1042, /* i32, in: its offset */
};

/* ValueRecord: One value at 9: a 32-bit number, a byte or a handle. */
enum {
    PT_ValueRecord_Size = 13,
    PT_ValueRecord_Value = 9, /* i32, in/out: the value; the request's row says which way */
};

/* TimeRecord: One date and time at 9. */
enum {
    PT_TimeRecord_Size = 17,
    PT_TimeRecord_Value = 9, /* date-time, out: days since 1899-12-30 */
};

/* CallTextRecord: A text of a call, at most 128 characters. */
enum {
    PT_CallTextRecord_Size = 146,
    PT_CallTextRecord_CapacityValue = 128, /* the capacity the module gives */
    PT_CallTextRecord_Capacity = 9, /* i32, in: capacity in characters */
    PT_CallTextRecord_Text = 13, /* text, out: the text */
    PT_CallTextRecord_TextWidth = 129,
    PT_CallTextRecord_ZeroTail = 142, /* bytes, zeroed: the record's last four bytes */
    PT_CallTextRecord_ZeroTailWidth = 4,
};

/* HostKeyRecord: A key the operator pressed. */
enum {
    PT_HostKeyRecord_Size = 16,
    PT_HostKeyRecord_Key = 9, /* u16, in/out: virtual-key code; the host's replaces it */
    /* u32, in: bit 0 Shift, 1 Alt, 2 Ctrl, 3 left mouse button, 4 right, 5 middle, 6 double
       click */
    PT_HostKeyRecord_ShiftState = 11,
    PT_HostKeyRecord_Handled = 15, /* u8, out: nonzero: the host handled the key */
};

/* ChannelInfoRecord: A text about a channel. */
enum {
    PT_ChannelInfoRecord_Size = 32794,
    PT_ChannelInfoRecord_CapacityValue = 32768, /* the capacity the module gives */
    PT_ChannelInfoRecord_Channel = 9, /* i32, in: channel number (from rqCallChannel) */
    PT_ChannelInfoRecord_Property = 13, /* i32, in: 2 the channel's type, 3 its direction */
    PT_ChannelInfoRecord_Capacity = 17, /* i32, in: capacity in characters */
    PT_ChannelInfoRecord_Text = 21, /* text, out: the text */
    PT_ChannelInfoRecord_TextWidth = 32769,
    PT_ChannelInfoRecord_ZeroTail = 32790, /* bytes, zeroed: the record's last four bytes */
    PT_ChannelInfoRecord_ZeroTailWidth = 4,
};

/* HostParamRecord: A host parameter: a number (NumberSize bytes) or a text (TextSize bytes). */
enum {
    PT_HostParamRecord_NumberSize = 21, /* the record of a number */
    PT_HostParamRecord_TextSize = 32790, /* the record of a text */
    PT_HostParamRecord_NumberCapacity = 4, /* the capacity of a number */
    PT_HostParamRecord_TextCapacity = 32768, /* the capacity of a text */
    PT_HostParamRecord_Number = 9, /* i32, in: parameter number */
    PT_HostParamRecord_Capacity = 13, /* i32, in: 4 for a number, 32768 for a text */
    PT_HostParamRecord_Answer = 17, /* i32, out: the number, or the text up to ZeroTail */
    PT_HostParamRecord_ZeroTail = 32786, /* bytes, zeroed: a text record's last four bytes */
    PT_HostParamRecord_ZeroTailWidth = 4,
};

/* PrintRecord: A blank to print. */
enum {
    PT_PrintRecord_Size = 17,
    PT_PrintRecord_BlankHandle = 9, /* handle, in: the blank's own handle (from mmCreateBlank) */
    PT_PrintRecord_Value = 13, /* i32, in: template id or value */
};

/* ShowReferenceRecord: A reference document to show. */
enum {
    PT_ShowReferenceRecord_Size = 2233,
    PT_ShowReferenceRecord_AreaStart = 90, /* where the area of the document's fields starts */
    PT_ShowReferenceRecord_TitleCapacity = 65,
    PT_ShowReferenceRecord_DocumentCapacity = 65,
    PT_ShowReferenceRecord_BodyCapacity = 2049,
    PT_ShowReferenceRecord_Title = 9, /* text, in: title */
    PT_ShowReferenceRecord_TitleWidth = 65,
    PT_ShowReferenceRecord_AlwaysOne = 78, /* i32, in: 1 */
    PT_ShowReferenceRecord_AreaLength = 82, /* i32, in: Size - AreaStart */
    PT_ShowReferenceRecord_AreaOffset = 86, /* i32, in: AreaStart */
    PT_ShowReferenceRecord_Document = 99, /* text, in: name of the reference document */
    PT_ShowReferenceRecord_DocumentWidth = 65,
    PT_ShowReferenceRecord_Reserved = 164, /* i32, unused: 0 */
    PT_ShowReferenceRecord_BodyLength = 168, /* i32, in: length of the body text, 0 without */
    PT_ShowReferenceRecord_BodyOffset = 172, /* i32, in: offset of the body text, 0 without */
    PT_ShowReferenceRecord_Key = 176, /* u32, in: the request's key again */
    PT_ShowReferenceRecord_Body = 180, /* text, in: body text */
    PT_ShowReferenceRecord_BodyWidth = 2049,
    PT_ShowReferenceRecord_Tail = 2229, /* i32, unused: 0 */
};

/* FindCodeRecord: A code text to look up. */
enum {
    PT_FindCodeRecord_Size = 78,
    PT_FindCodeRecord_TextCapacity = 65,
    PT_FindCodeRecord_Text = 9, /* text, in: the text */
    PT_FindCodeRecord_TextWidth = 65,
    PT_FindCodeRecord_Answer = 74, /* i32, out: its number */
};

/* SideCallRecord: A side and a call. */
enum {
    PT_SideCallRecord_Size = 14,
    PT_SideCallRecord_Side = 9, /* side, in: 'A' or 'B' */
    /* handle, in/out: call handle: in for rqSessionAttachCall, out for rqBlankCall */
    PT_SideCallRecord_Call = 10,
};

/* CallDialAddressRecord: A call's dial address (the 401-byte dial-address record). */
enum {
    PT_CallDialAddressRecord_Size = 411,
    /* u8, in/out: out: 0 when a dial address is present; in: 1 clears it */
    PT_CallDialAddressRecord_Flag = 9,
    PT_CallDialAddressRecord_Record = 10, /* bytes, in/out: the dial-address record */
    PT_CallDialAddressRecord_RecordWidth = 401,
};

/* TarDataRecord: A call's tariff data. */
enum {
    PT_TarDataRecord_Size = 33,
    PT_TarDataRecord_A = 9, /* i32, out: first value */
    PT_TarDataRecord_B = 13, /* i32, out: second value */
    PT_TarDataRecord_C = 17, /* int64, out: eight raw bytes */
    PT_TarDataRecord_D = 25, /* date-time, out: a date and time */
};

/* CallInfoRecord: A call's information text. */
enum {
    PT_CallInfoRecord_Size = 32782, /* the record's real size */
    PT_CallInfoRecord_DeclaredSize = 14, /* what its size field says */
    PT_CallInfoRecord_MaxText = 32769, /* the longest text read */
    /* i32, in/out: in: the record's real size; out: the text's length */
    PT_CallInfoRecord_Length = 9,
    PT_CallInfoRecord_Text = 13, /* bytes, out: the text, cut at its first zero */
    PT_CallInfoRecord_TextWidth = 32769,
};

/* BlankDataRecord: A blank's stored key/value text. */
enum {
    PT_BlankDataRecord_Size = 8206,
    PT_BlankDataRecord_LengthPreset = 2, /* what the module puts at Length */
    PT_BlankDataRecord_MaxData = 8192, /* the longest text read */
    PT_BlankDataRecord_Length = 9, /* i32, in/out: in: 2; out: the data's length */
    PT_BlankDataRecord_Data = 13, /* bytes, out: the data */
    PT_BlankDataRecord_DataWidth = 8192,
};

/* ShowMessageRecord: A text to show the operator. */
enum {
    PT_ShowMessageRecord_Size = 274,
    PT_ShowMessageRecord_MaxText = 256, /* the longest text sent */
    PT_ShowMessageRecord_Length = 9, /* i32, in: 1 + the text's length, at most 256 */
    PT_ShowMessageRecord_Text = 13, /* text, in: the text */
    PT_ShowMessageRecord_TextWidth = 257,
    PT_ShowMessageRecord_Tail = 270, /* i32, unused: 0 */
};

/* NumberARecord: The number of side A of a blank. */
enum {
    PT_NumberARecord_Size = 82,
    PT_NumberARecord_CapacityValue = 64, /* the capacity the module gives */
    PT_NumberARecord_Capacity = 9, /* i32, in: capacity in characters */
    PT_NumberARecord_Text = 13, /* text, out: the number (its first byte starts zero) */
    PT_NumberARecord_TextWidth = 65,
    PT_NumberARecord_ZeroTail = 78, /* bytes, zeroed: the record's last four bytes */
    PT_NumberARecord_ZeroTailWidth = 4,
};

/* TarSessionIdRecord: A blank's 64-bit tariff session id. */
enum {
    PT_TarSessionIdRecord_Size = 25,
    PT_TarSessionIdRecord_CapacityValue = 8, /* the capacity the module gives */
    PT_TarSessionIdRecord_Capacity = 9, /* i32, in: 8 */
    PT_TarSessionIdRecord_Low = 13, /* i32, in/out: low word, preset -1 */
    PT_TarSessionIdRecord_High = 17, /* i32, in/out: high word, preset -1 */
    PT_TarSessionIdRecord_Unset = 21, /* bytes, unused: not set */
    PT_TarSessionIdRecord_UnsetWidth = 4,
};

/* ServiceEnvelopeRecord: The service channel's envelope: Size is the inner record's size + 14. */
enum {
    PT_ServiceEnvelopeRecord_Envelope = 14, /* bytes beside the inner record */
    /* i32, in/out: in: the inner record's size; out: bytes answered */
    PT_ServiceEnvelopeRecord_InnerSize = 9,
    PT_ServiceEnvelopeRecord_Inner = 13, /* bytes, in/out: the inner record */
};

/* ServiceHeaderRecord: The start of a service's inner record; its data starts at HeaderSize. */
enum {
    PT_ServiceHeaderRecord_HeaderSize = 48,
    PT_ServiceHeaderRecord_InnerSize = 0, /* u32, in: the inner record's size */
    PT_ServiceHeaderRecord_Number = 4, /* i32, in: the service number */
    PT_ServiceHeaderRecord_Limit = 12, /* i32, in: 0x7FFFFFFF */
    PT_ServiceHeaderRecord_KeyLow = 16, /* i32, in: low half of the 64-bit key */
    PT_ServiceHeaderRecord_KeyHigh = 20, /* i32, in: high half of the 64-bit key */
    PT_ServiceHeaderRecord_Result = 24, /* i32, in/out: the host's result, preset 1 */
    PT_ServiceHeaderRecord_Status = 28, /* i32, in/out: the status, preset 3; 0 is success */
};

/* ErrorTextRecord: An error code of a tariff base and its text. */
enum {
    PT_ErrorTextRecord_Size = 1046,
    PT_ErrorTextRecord_BaseIndex = 9, /* i32, in: tariff base index */
    PT_ErrorTextRecord_ErrorCode = 13, /* i32, in: error code */
    PT_ErrorTextRecord_Text = 17, /* text, out: the text (its first byte starts zero) */
    PT_ErrorTextRecord_TextWidth = 1025,
    /* bytes, zeroed: the record's last four bytes (zero before the call) */
    PT_ErrorTextRecord_ZeroTail = 1042,
    PT_ErrorTextRecord_ZeroTailWidth = 4,
};

/* DialAddressRecord: A number to dial and its texts; a new entry has channel -1 and both dial
   parameters -2. */
enum {
    PT_DialAddressRecord_Size = 401,
    PT_DialAddressRecord_Channel = 0, /* i32, in/out: the channel to dial on, -1 any */
    PT_DialAddressRecord_DialParam1 = 4, /* i32, in/out: the host's first dial parameter */
    PT_DialAddressRecord_DialParam2 = 8, /* i32, in/out: the host's second dial parameter */
    /* counted text, in/out: the number to dial, at most 32 characters */
    PT_DialAddressRecord_Number = 12,
    PT_DialAddressRecord_NumberWidth = 33,
    PT_DialAddressRecord_Special = 45, /* u8, in/out: 1: a special number of the called place */
    /* counted text, in/out: what the operator sees, at most 100 */
    PT_DialAddressRecord_DisplayText = 46,
    PT_DialAddressRecord_DisplayTextWidth = 101,
    PT_DialAddressRecord_Place = 147, /* counted text, in/out: the called place, at most 50 */
    PT_DialAddressRecord_PlaceWidth = 51,
    PT_DialAddressRecord_ShortText = 198, /* counted text, in/out: a short text, at most 50 */
    PT_DialAddressRecord_ShortTextWidth = 51,
    /* counted text, in/out: the called subscriber's name, at most 50 */
    PT_DialAddressRecord_Name = 249,
    PT_DialAddressRecord_NameWidth = 51,
    PT_DialAddressRecord_Rest = 300, /* bytes, unused: zero */
    PT_DialAddressRecord_RestWidth = 101,
};

#ifdef __cplusplus
}
#endif

#endif /* PT_KOLVANE_HOST_H */
