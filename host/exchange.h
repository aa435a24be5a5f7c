// The office's telephone exchange: it owns the calls, the connections between
// them and the talk clock, moves them through their states as the operator
// workstation does, and tells the order that holds a call what happened with
// the blank messages a host sends (AttachCall, OnCallConnected,
// CanConnectSides, ConnectSides, the talk's ticks, OnTalkEnd, OnCallReleased,
// DetachCall). What the module asks of a call (release, hang up, a new state)
// changes the same state through the simulator's answers.
#pragma once

#include "host/office.h"
#include "rtl/byte_view.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace kv::host {

// The exchange's call states. The module reads meaning into 0, 11 and 12
// only (a call with no line, idle, busy); 4 and 9 are what it sets when a talk
// ends; the others are the exchange's own.
struct CallStates {
    static constexpr std::int32_t kNoLine =
        0; // the line dropped: the far end cleared, or the module released it
    static constexpr std::int32_t kRinging = 1;    // an incoming call rings at the office
    static constexpr std::int32_t kWaiting = 2;    // handed to an order's side, waiting for the operator
    static constexpr std::int32_t kAnswered = 3;   // the subscriber is on the line: put through
    static constexpr std::int32_t kTalked = 4;     // the talk is over
    static constexpr std::int32_t kReleased = 5;   // the office let the call go: no order holds it any more
    static constexpr std::int32_t kOutOfMoney = 9; // the talk stopped when the money ran out
    static constexpr std::int32_t kIdle = 11;      // dialled, the called line is free and rings; or hung up
    static constexpr std::int32_t kBusy = 12;      // dialled, the called line is busy
};

// How a talk ended, as the host tells the blank (OnTalkEnd).
struct TalkEnds {
    static constexpr std::int32_t kTimeUp = 1;  // the blank's allowed duration is reached
    static constexpr std::int32_t kCleared = 2; // a side hung up or was released, or the connection broke
};

// "answered (3)"; a state the exchange does not know shows as its number.
std::string CallStateText(std::int32_t state);
// Every state the exchange knows: "0 no line, 1 ringing, ...".
std::string CallStatesText();

// The way to the module: a blank message to the order the host keeps under
// `hostRef`. `message` null sends no buffer; `quiet` keeps the message out
// of the transcript (the talk's ticks). False when the module failed the
// message or no open blank has that reference.
class BlankLine {
public:
    virtual ~BlankLine() = default;
    virtual bool SendToBlank(std::uint32_t hostRef, std::uint32_t code, ByteRecord* message,
                             std::string_view name, bool quiet) = 0;
};

// The host's clock as the exchange moves it.
struct ExchangeClock {
    std::function<double()> Now;
    std::function<void(std::int64_t ms)> Advance;
};

class Exchange {
public:
    Exchange(Office& office, BlankLine& line, std::ostream& out, ExchangeClock clock);
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;

    // Each step answers why it could not be done, or nothing.
    std::optional<std::string> Ring(const std::string& id, char side, std::string_view number, bool incoming);
    // The call is handed to the order's side and the order is told
    // (AttachCall); a side the order does not have (GetSides) is refused.
    std::optional<std::string> Attach(const std::string& id, std::uint32_t hostRef);
    // Dials the call's dial address, else the first entry of the order's dial
    // list of its side, else its own number, on `channel` or the lowest free
    // one; the called line answers idle (11) or busy (12).
    std::optional<std::string> Dial(const std::string& id, std::optional<std::int32_t> channel, bool busy);
    // The subscriber answers: the order decides (OnCallConnected) whether the
    // call is put through; refused, the exchange hangs it up.
    std::optional<std::string> PutThrough(const std::string& id);
    // The calls of one order become one connection when the order agrees
    // (CanConnectSides, then ConnectSides). A refusal is no failure: the
    // order keeps no connection.
    std::optional<std::string> Connect(const std::vector<std::string>& ids);
    // The talk clock of the order's connection runs `seconds`, or until the
    // order's allowed duration is reached; it stops by itself there. An order
    // with no side B talks on its answered call A alone: the talk starts with
    // its first second and the call is put through again (OnCallConnected);
    // refused, the exchange hangs the call up.
    std::optional<std::string> Talk(std::uint32_t hostRef, std::optional<std::int32_t> seconds);
    // The subscriber puts the phone down: the line goes idle.
    std::optional<std::string> HangUp(const std::string& id);
    // The office releases the call: the order is told (OnCallReleased,
    // DetachCall) and no longer holds it.
    std::optional<std::string> Release(const std::string& id);

    // The call's handle, or nothing when the scenario rang no such call.
    std::optional<std::uint32_t> Handle(std::string_view id) const;
    // The order's connection, or null.
    const Connection* ConnectionOf(std::uint32_t hostRef) const;
    // The order's talk: its connection's, else its talk on call A alone; null
    // when it has talked on neither.
    const Connection* TalkOf(std::uint32_t hostRef) const;

    // What the module's call and connection requests do to the exchange.
    static void ModuleReleasedCall(Office& office, Call& call);
    static void ModuleHungUpCall(Office& office, Call& call);
    static void ModuleReleasedConnection(Connection& connection);

private:
    struct Found {
        std::uint32_t Handle;
        Call& Value;
    };
    std::optional<std::string> Find(const std::string& id, std::optional<Found>& found);
    std::uint32_t HolderOf(std::uint32_t call) const;
    Connection* TalkingConnectionOf(std::uint32_t call);
    std::int32_t FreeChannel() const;
    std::string DialListNumber(std::uint32_t hostRef, char side);
    std::optional<std::string> SidesOf(std::uint32_t hostRef);
    void SetState(const std::string& id, std::uint32_t handle, std::int32_t state);
    bool Tell(std::uint32_t hostRef, std::uint32_t code, std::uint32_t call, const char* name);
    std::optional<std::int32_t> Ask(std::uint32_t hostRef, std::uint32_t code, ByteRecord& message,
                                    const char* name, bool quiet, std::size_t answer = 9);
    std::optional<std::int32_t> AllowedSeconds(std::uint32_t hostRef);
    Connection* SideTalk(std::uint32_t hostRef);
    bool StartSideTalk(std::uint32_t hostRef, Connection& talk);
    bool IsSideTalk(const Connection& talk) const;
    void TellTalkDuration(std::uint32_t hostRef, std::int32_t seconds, bool quiet);
    const std::string& IdOf(std::uint32_t call) const;
    void Tick(std::uint32_t hostRef, Connection& connection);
    void EndTalk(std::uint32_t hostRef, Connection& connection, std::int32_t kind);
    void Clear(std::uint32_t call, const char* why);

    Office& O;
    BlankLine& Line;
    std::ostream& Out;
    ExchangeClock Clock;
    std::map<std::string, std::uint32_t, std::less<>> CallIds;
    // The talks on call A alone, by order: no connection joins them, so the
    // module never sees them as one.
    std::map<std::uint32_t, Connection> SideTalks;
    std::uint32_t NextCall = 0x7001;
    std::uint32_t NextConnection = 0x8001;
};

} // namespace kv::host
