// Proxies for the host's calls, connections and sessions: thin wrappers that
// ask the host about the object their HostHandle names.
//
// The host may free a proxy while answering one of its requests. The registry
// then drops its reference, and HostRequest keeps the object alive only while
// the host is inside the call; an operation that touches its own state after a
// request therefore holds the object itself until it returns.
#pragma once

#include "plugin/dial_address.h"
#include "plugin/host_requests.h"
#include "plugin/internal_class.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kv::plugin {

// A call's channel when it has none.
inline constexpr std::int32_t kNoChannel = -1;

// What the host answers of a call's line (rqCallLineState). The blanks'
// rules look for a call off the line and one on it; any other value is the
// host's own.
enum tLineState : std::uint8_t {
    kOffLine = 0, // no line
    kSeized = 1,  // dialling or ringing
    kOnLine = 2,  // the subscriber is on the line
};

// What the host answers of a connection (rqConnState). The blanks' rules
// look for these values only; any other is the host's own and means neither.
enum tConnectionState : std::int32_t {
    csUnknown = -1,  // the host did not answer
    csReleased = 0,  // the sides are not joined, or no longer
    csConnected = 1, // the two sides are joined: the talk is on
};

class tRMTCall : public tInternalClass {
public:
    using tInternalClass::tInternalClass;

    std::int32_t GetState() const { return rqCallState(HostHandle); }
    tLineState GetLineState() const { return static_cast<tLineState>(rqCallLineState(HostHandle)); }
    std::uint8_t GetMode() const { return rqCallMode(HostHandle); }
    // 'A' or 'B'; a blank when the host does not say.
    char GetSide() const { return rqCallSide(HostHandle); }
    std::int32_t GetIdentKind() const { return rqCallIdentKind(HostHandle); }
    double GetCallTime() const { return rqCallTime(HostHandle); }
    std::int32_t GetChannel() const { return rqCallChannel(HostHandle); }
    std::string GetNumber() const { return rqCallNumber(HostHandle); }
    std::int32_t GetDialParam1() const { return rqCallDialParam1(HostHandle); }
    std::int32_t GetDialParam2() const { return rqCallDialParam2(HostHandle); }
    std::int32_t GetParam() const { return rqCallGetParam(HostHandle); }
    void SetParam(std::int32_t value) const { rqCallSetParam(HostHandle, value); }

    // The host's dial address for the call, which also becomes the cached
    // one; none (and the cache unchanged) when the host has none.
    std::optional<tDialAddress> GetDialAddress();
    // Gives the call a dial address, or clears it (null). The record's
    // channel is set first, in place: -1 while the call is idle (states 0, 11
    // and 12), else the call's channel.
    void SetDialAddress(tDialAddress* record);
    const tDialAddress& CachedDialAddress() const { return DialAddress; }

    void SetOption(std::int32_t value) const { rqCallSetOption(HostHandle, value); }
    bool IsIncoming() const { return rqCallIncoming(HostHandle); }
    [[nodiscard]] bool SetState(std::int32_t state) const { return rqCallSetState(HostHandle, state); }
    void SetFlag(std::int32_t value) const { rqCallSetFlag(HostHandle, value); }
    bool HangUp() const { return rqCallHangUp(HostHandle); }
    bool Release() const { return rqCallRelease(HostHandle); }
    std::string GetIdentText() const { return rqCallIdentText(HostHandle); }
    std::int32_t GetIdentCode() const { return rqCallIdentCode(HostHandle); }
    std::string GetAni() const { return rqCallAni(HostHandle); }
    // False and all zero when the host does not answer.
    [[nodiscard]] bool GetTarData(tCallTarData& data) const { return rqCallTarData(HostHandle, data); }
    std::string GetInfo() const { return rqCallInfo(HostHandle); }

private:
    tDialAddress DialAddress;
};

class tRMTConn : public tInternalClass {
public:
    using tInternalClass::tInternalClass;

    tConnectionState GetState() const { return static_cast<tConnectionState>(rqConnState(HostHandle)); }
    void Warn(bool flag) const { rqConnWarn(HostHandle, flag ? 1 : 0); }
    void Release() const { rqConnRelease(HostHandle); }
};

class tRMTSession : public tInternalClass {
public:
    using tInternalClass::tInternalClass;
    // Tells the host the session is released (when it names one); the object
    // goes whatever the host does.
    ~tRMTSession() override;

    std::shared_ptr<tRMTCall> QueryCall() const { return rqSessionCall(HostHandle); }
    std::shared_ptr<tRMTCall> QueryActiveCall() const { return rqSessionActiveCall(HostHandle); }
    // No call sends the null handle.
    virtual void SetCall(const tRMTCall* call);
    void AttachSessionCall(const tRMTCall* call, char side) const;
    void RequestLock() const { rqSessionLock(HostHandle); }
    void RequestUnlock() const { rqSessionUnlock(HostHandle); }
    void CancelSession() const { rqSessionCancel(HostHandle); }
    void KeepConnection() const { rqSessionKeepConnection(HostHandle); }
};

} // namespace kv::plugin
