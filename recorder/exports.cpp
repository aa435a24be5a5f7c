// pt_Recorder: a stand-in for the module that a host loads under the
// module's file name. It loads the real module from the folder `recorded`
// beside it (kRealModuleName),
// forwards every export and every request of the module unchanged, and writes
// what passed as a pt-host scenario and an office of the host's answers
// (traffic_log.h) in the folder PT_RECORDER_DIR names, else its own.
//
// The exports and the callback carry no context, so the recorder is one
// object for the whole library.
#include "pt_kolvane_host.h"
#include "recorder/module_files.h"
#include "recorder/traffic_log.h"

#include <cstdlib>
#include <string>

#if defined(_WIN32)
#define KV_RECORDER_EXPORT
#else
#define KV_RECORDER_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {
KV_RECORDER_EXPORT int32_t PT_STDCALL PT_Initialize(uint32_t hostWindow, int32_t* paymentType,
                                                    const char** typeName, tHostCallback callback,
                                                    int32_t* result) noexcept;
KV_RECORDER_EXPORT int32_t PT_STDCALL PT_Finalize(int32_t* result) noexcept;
KV_RECORDER_EXPORT int32_t PT_STDCALL PT_ProcessMessage(uint32_t key, uint32_t code, void* buffer,
                                                        int32_t* result) noexcept;
}

namespace kv::recorder {
namespace {

constexpr const char* kFolderVariable = "PT_RECORDER_DIR";

// The exports keep the module's own signatures.
[[maybe_unused]] constexpr tPT_Initialize kInitializeForm = &PT_Initialize;
[[maybe_unused]] constexpr tPT_Finalize kFinalizeForm = &PT_Finalize;
[[maybe_unused]] constexpr tPT_ProcessMessage kProcessMessageForm = &PT_ProcessMessage;

std::string RecordingFolder() {
    const char* named = std::getenv(kFolderVariable);
    if (!named || !*named) return RecorderFolder();
    std::string folder = named;
    if (folder.back() != '/' && folder.back() != '\\') folder += '/';
    return folder;
}

struct Recorder {
    void* Library = nullptr;
    tPT_Initialize Initialize = nullptr;
    tPT_Finalize Finalize = nullptr;
    tPT_ProcessMessage ProcessMessage = nullptr;
    tHostCallback HostCallback = nullptr;
    TrafficLog Log;
    bool LogTried = false;

    Recorder() = default;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    ~Recorder() {
        if (Library) CloseLibraryAtExit(Library);
    }

    // The real module, loaded at the first call, and the recording, opened
    // then: a folder the recorder cannot write to leaves the traffic
    // unrecorded but never stops it. False while the real module is not there
    // (the reason goes into the recording).
    bool Ready() {
        if (ProcessMessage) return true;
        std::string whyNot;
        if (!LogTried) {
            LogTried = true;
            (void)Log.Open(RecordingFolder(), whyNot);
        }
        const std::string path = RecorderFolder() + kRealModuleName;
        if (!Library) Library = OpenLibrary(path, whyNot);
        if (!Library) {
            Log.Step("# cannot load the real module " + path + ": " + whyNot);
            return false;
        }
        Initialize = reinterpret_cast<tPT_Initialize>(LibraryEntry(Library, "PT_Initialize"));
        Finalize = reinterpret_cast<tPT_Finalize>(LibraryEntry(Library, "PT_Finalize"));
        ProcessMessage = reinterpret_cast<tPT_ProcessMessage>(LibraryEntry(Library, "PT_ProcessMessage"));
        if (Initialize && Finalize && ProcessMessage) return true;
        Log.Step("# the real module " + path + " lacks an export");
        ProcessMessage = nullptr;
        return false;
    }
};

Recorder& TheRecorder() {
    static Recorder recorder;
    return recorder;
}

// What the module asks goes to the host's own callback; the record is copied
// before and after by the extent its header gives.
int32_t PT_STDCALL RecordingCallback(int32_t paymentType, uint32_t key, uint32_t code, void* record,
                                     int32_t* result) {
    Recorder& recorder = TheRecorder();
    std::string sent;
    std::size_t extent = 0;
    try {
        extent = RecordExtent(record, code == PT_rqCallInfo);
        sent = HexBytes(record, extent);
    } catch (...) {
    }
    const int32_t answer = recorder.HostCallback(paymentType, key, code, record, result);
    try {
        recorder.Log.Answer(
            AnswerLine(key, code, extent, sent, HexBytes(record, extent), answer & 0xFF, result));
    } catch (...) {
    }
    return answer;
}

// The real module ready and `step` (if any) recorded; else false with the
// result failed. A recording that fails never stops the traffic.
bool Begin(Recorder& recorder, const char* step, int32_t* result) noexcept {
    bool ready = false;
    try {
        ready = recorder.Ready();
        if (ready && step) recorder.Log.Step(step);
    } catch (...) {
        ready = recorder.ProcessMessage != nullptr;
    }
    if (!ready && result) *result = PT_rcFailed;
    return ready;
}

void RecordResult(Recorder& recorder, const int32_t* result) noexcept {
    try {
        if (result) recorder.Log.Step("expect result " + std::to_string(*result));
    } catch (...) {
    }
}

} // namespace
} // namespace kv::recorder

using kv::recorder::TheRecorder;

int32_t PT_STDCALL PT_Initialize(uint32_t hostWindow, int32_t* paymentType, const char** typeName,
                                 tHostCallback callback, int32_t* result) noexcept {
    auto& recorder = TheRecorder();
    if (!kv::recorder::Begin(recorder, "init", result)) return 0;
    // A host without a callback gives the module none, as it would have.
    recorder.HostCallback = callback;
    const int32_t started = recorder.Initialize(
        hostWindow, paymentType, typeName, callback ? &kv::recorder::RecordingCallback : nullptr, result);
    kv::recorder::RecordResult(recorder, result);
    return started;
}

int32_t PT_STDCALL PT_Finalize(int32_t* result) noexcept {
    auto& recorder = TheRecorder();
    if (!kv::recorder::Begin(recorder, "finalize", result)) return 0;
    const int32_t ended = recorder.Finalize(result);
    kv::recorder::RecordResult(recorder, result);
    return ended;
}

int32_t PT_STDCALL PT_ProcessMessage(uint32_t key, uint32_t code, void* buffer, int32_t* result) noexcept {
    auto& recorder = TheRecorder();
    if (!kv::recorder::Begin(recorder, nullptr, result)) return 0;
    std::string sent;
    std::size_t extent = 0;
    try {
        extent = kv::recorder::RecordExtent(buffer, false);
        sent = kv::recorder::HexBytes(buffer, extent);
    } catch (...) {
    }
    const int32_t success = recorder.ProcessMessage(key, code, buffer, result);
    try {
        recorder.Log.Step(kv::recorder::MessageLine(key, code, sent, success & 0xFF, result,
                                                    kv::recorder::HexBytes(buffer, extent)));
    } catch (...) {
    }
    return success;
}
