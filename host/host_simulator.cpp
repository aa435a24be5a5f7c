#include "host/host_simulator.h"

#include <cstring>
#include <iterator>
#include <stdexcept>

namespace kv::host {
namespace {

// Not an owner: the constructor sets it and the destructor clears it.
HostSimulator* Instance = nullptr;

constexpr std::size_t kDataStart = 9;

// The record's size as its size field gives it; rqCallInfo declares 14 and
// carries its true size at 9.
std::size_t RecordSize(std::uint32_t code, const void* record) {
    const auto* bytes = static_cast<const std::uint8_t*>(record);
    std::uint32_t size;
    std::memcpy(&size, bytes, sizeof size);
    // The size must reach 13 before the four bytes at offset 9 may be read as part of the record.
    if (code == plugin::ToCode(RequestCode::rqCallInfo) && size >= kDataStart + sizeof(std::int32_t)) {
        std::int32_t declared;
        std::memcpy(&declared, bytes + kDataStart, sizeof declared);
        // The carried size can enlarge the record but not shrink it: a size field of 14 with 270
        // at offset 9 gives 270, with 10 it stays 14.
        if (declared > 0 && static_cast<std::uint32_t>(declared) > size)
            size = static_cast<std::uint32_t>(declared);
    }
    return size;
}

std::vector<std::uint8_t> Copy(const ByteView& record) {
    return {record.data(), record.data() + record.size()};
}

} // namespace

std::int32_t RecordedRequest::Service() const {
    // The inner record starts at 13 and its service number at 4 within it, so bytes 17 to 20 are
    // needed, that is 21 in all.
    if (!Is(RequestCode::rqService) || Sent.size() < 13 + 8) return -1;
    std::int32_t service;
    std::memcpy(&service, Sent.data() + 13 + 4, sizeof service);
    return service;
}

ByteView ServiceInner(const ByteView& outer) {
    constexpr std::size_t kInnerSize = 9;
    constexpr std::size_t kInner = 13;
    if (!outer.fits(kInnerSize, sizeof(std::int32_t)) || outer.size() < kInner) return {};
    const auto declared = outer.get<std::int32_t>(kInnerSize);
    const std::size_t room = outer.size() - kInner;
    // The declared size is used when it is positive and smaller than what follows the header. For
    // an outer record of 100 bytes the room is 87: a declared 60 gives 60, while 0 or 500 gives
    // 87.
    const std::size_t size =
        declared > 0 && static_cast<std::size_t>(declared) < room ? static_cast<std::size_t>(declared) : room;
    return outer.sub(kInner, size);
}

HostSimulator::HostSimulator() {
    // Thrown before Instance is touched. A constructor that throws gets no destructor call, so the
    // simulator already living stays registered.
    if (Instance) throw std::logic_error("only one host simulator may live at a time");
    Instance = this;
}

HostSimulator::~HostSimulator() { Instance = nullptr; }

HostSimulator* HostSimulator::Current() { return Instance; }

// The module calls this through a plain function pointer, so no exception may pass out of it; each
// one is turned into a log entry and the answer 0.
std::int32_t KV_STDCALL HostSimulator::Callback(std::int32_t paymentType, std::uint32_t key,
                                                std::uint32_t code, void* record, std::int32_t* result) {
    HostSimulator* host = Instance;
    if (!host) return 0;
    // Nested requests (from a hook calling back into the module) append
    // their own entries meanwhile, so the entry is addressed by position.
    const std::size_t index = host->Log.size();
    // The place is taken before handling, so an outer request stands in the log before the nested
    // ones it causes.
    host->Log.push_back({});
    try {
        RecordedRequest entry;
        entry.PaymentType = paymentType;
        entry.Key = key;
        entry.Code = code;
        const bool answer = host->Handle(key, code, record, result, entry);
        host->Store(index, std::move(entry));
        return answer ? 1 : 0;
    } catch (const std::exception& e) {
        host->StoreFailure(index, key, code, e.what());
    } catch (...) {
        host->StoreFailure(index, key, code, "unknown failure");
    }
    return 0;
}

bool HostSimulator::Handle(std::uint32_t key, std::uint32_t code, void* record, std::int32_t* result,
                           RecordedRequest& entry) {
    const ByteView view = record ? ByteView(record, RecordSize(code, record)) : ByteView();
    entry.HasRecord = record != nullptr;
    entry.Sent = Copy(view);

    bool answer = false;
    if (FalseToAll || FalseCodes.contains(code)) {
        answer = false;
    } else if (const auto fill = GarbageFor(code)) {
        if (view.size() > kDataStart) view.fill(kDataStart, view.size() - kDataStart, *fill);
        answer = true;
    } else {
        try {
            answer = Answer(key, code, view);
        } catch (const BufferRangeError& e) {
            entry.Error = e.what();
            answer = false;
        }
    }
    std::optional<std::int32_t> hookResult;
    if (Hook) {
        HookContext context{key, code, view, answer};
        Hook(context);
        hookResult = context.Result;
    }
    entry.Answered = Copy(view);
    entry.Answer = answer;
    if (result && hookResult) {
        *result = *hookResult;
    } else if (answer && result) {
        *result = 0;
    }
    return answer;
}

// A hook may have cleared the log meanwhile.
void HostSimulator::Store(std::size_t index, RecordedRequest entry) {
    if (index < Log.size()) Log[index] = std::move(entry);
}

void HostSimulator::StoreFailure(std::size_t index, std::uint32_t key, std::uint32_t code,
                                 std::string error) {
    RecordedRequest entry;
    entry.Key = key;
    entry.Code = code;
    entry.Error = std::move(error);
    Store(index, std::move(entry));
}

std::optional<std::uint8_t> HostSimulator::GarbageFor(std::uint32_t code) const {
    // Garbage set for a single code goes before the one set for all; an empty result means a
    // normal answer.
    if (const auto it = GarbageCodes.find(code); it != GarbageCodes.end()) return it->second;
    return GarbageToAll;
}

// The office and the log are kept; they are not behaviour.
void HostSimulator::ResetBehaviour() {
    FalseCodes.clear();
    FalseToAll = false;
    GarbageCodes.clear();
    GarbageToAll.reset();
    Hook = nullptr;
}

std::vector<RecordedRequest> HostSimulator::TakeRequestsFrom(std::size_t index) {
    if (index >= Log.size()) return {};
    std::vector<RecordedRequest> taken(
        std::make_move_iterator(Log.begin() + static_cast<std::ptrdiff_t>(index)),
        std::make_move_iterator(Log.end()));
    // Removes the entries just moved from; those before `index` stay in place.
    Log.resize(index);
    return taken;
}

std::vector<RecordedRequest> HostSimulator::RequestsOf(RequestCode code) const {
    std::vector<RecordedRequest> found;
    for (const RecordedRequest& r : Log)
        if (r.Is(code)) found.push_back(r);
    return found;
}

const RecordedRequest* HostSimulator::LastOf(RequestCode code) const {
    // The pointer leads into the log and is good until the log next grows or is cleared.
    for (auto it = Log.rbegin(); it != Log.rend(); ++it)
        if (it->Is(code)) return &*it;
    return nullptr;
}

bool HostSimulator::Answer(std::uint32_t key, std::uint32_t code, const ByteView& record) {
    const auto request = static_cast<RequestCode>(code);
    switch (code >> 16) {
    case 0:
        return AnswerHostWide(key, request, record);
    case 1: {
        const auto it = FOffice.Sessions.find(key);
        return it != FOffice.Sessions.end() && AnswerSession(it->second, request, record);
    }
    case 2: {
        const auto it = FOffice.Calls.find(key);
        return it != FOffice.Calls.end() && AnswerCall(it->second, request, record);
    }
    case 3: {
        const auto it = FOffice.Blanks.find(key);
        return it != FOffice.Blanks.end() && AnswerBlank(it->second, request, record);
    }
    case 4: {
        const auto it = FOffice.Connections.find(key);
        return it != FOffice.Connections.end() && AnswerConnection(it->second, request, record);
    }
    case 5:
        if (request == RequestCode::rqService) return AnswerService(record);
        return AnswerHostWide(key, request, record);
    default:
        return false;
    }
}

} // namespace kv::host
