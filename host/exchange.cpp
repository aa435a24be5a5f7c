/*
 * Runs a scripted telephone office in memory: a step finds its call by the scenario's id, checks
 * that the step is possible, changes the shared Office records and sends blank messages to the
 * order holding the call. The module can change the same records while it handles a message, so
 * new state is stored before the order is told. The usual path is ring, attach, put through,
 * connect, talk, then hang up or release, with an outgoing call dialled before it is put through.
 * A talk is either a Connection in the Office or a private one in SideTalks. Errors come back as
 * text, while an order's refusal to take a call or connect its sides goes to the transcript and
 * completes the step.
 */
#include "host/exchange.h"

#include "blank/blank_message.h"
#include "host/transcript.h"
#include "plugin/dial_address.h"
#include "rtl/cp1251.h"
#include "rtl/date_time.h"

#include <algorithm>
#include <set>

namespace kv::host {
namespace {

using namespace blank::message_codes;

// Byte offsets in a blank message. The first 32-bit argument takes bytes 9 to 12, so a message
// carrying just a call handle is 9 + 4 = 13 bytes long, and a second 32-bit argument at 13 makes
// it 17.
constexpr std::size_t kArgument = 9;
constexpr std::size_t kSecondArgument = 13;
constexpr std::size_t kCallMessageSize = 13;
constexpr std::size_t kReleasedMessageSize = 17;
constexpr std::size_t kTalkEndMessageSize = 14;
// A property record with room for one 32-bit value.
constexpr std::size_t kPropertyValue = blank::PropertyRecord::kSize;
// The value follows the property record directly, so its offset within the message equals the
// record's size.
constexpr std::size_t kPropertyMessageSize = kPropertyValue + sizeof(std::int32_t);
constexpr std::int32_t kTalkDurationProperty = 4;
constexpr std::int32_t kAllowedDurationProperty = 5;
constexpr std::int32_t kSidesProperty = 7;

constexpr std::uint8_t kPeriodicTalkEvent = 1;
constexpr std::int32_t kSecondsPerTalkEvent = 60;
// A talk "until the money runs out" that has not stopped after a day never will.
constexpr std::int32_t kLongestTalk = kSecondsPerDay;
constexpr std::int64_t kMsPerSecond = 1000;

// One row of the table that turns a state number into its transcript name.
struct StateName {
    std::int32_t State;
    std::string_view Name;
};
// Row order is the order in which CallStatesText lists the states. A state missing here still
// prints, but as a bare number.
constexpr StateName kStateNames[] = {
    {CallStates::kNoLine, "no line"},
    {CallStates::kRinging, "ringing"},
    {CallStates::kWaiting, "waiting"},
    {CallStates::kAnswered, "answered"},
    {CallStates::kTalked, "talked"},
    {CallStates::kReleased, "released"},
    {CallStates::kOutOfMoney, "out of money"},
    {CallStates::kIdle, "idle"},
    {CallStates::kBusy, "busy"},
};

// Builds the buffer for both reading and writing a property: the record announces a 4-byte value
// lying right behind it. A writer fills in the value afterwards; a reader sends the buffer as it
// is and takes the value from the same place.
ByteRecord PropertyMessage(std::int32_t code) {
    ByteRecord message(kPropertyMessageSize);
    message.put<std::int32_t>(blank::PropertyRecord::kCode, code);
    message.put<std::int32_t>(blank::PropertyRecord::kLength, sizeof(std::int32_t));
    message.put<std::int32_t>(blank::PropertyRecord::kOffset, static_cast<std::int32_t>(kPropertyValue));
    return message;
}

// The connections that still join `handle`.
template <class Visit>
void ForConnectionsOf(Office& office, std::uint32_t handle, Visit visit) {
    // Released connections stay in the office's table, so the state has to be tested as well as
    // the handle; otherwise a call's earlier connections would be visited too.
    for (auto& [key, connection] : office.Connections)
        if (connection.State == plugin::csConnected &&
            std::find(connection.Calls.begin(), connection.Calls.end(), handle) != connection.Calls.end())
            visit(connection);
}

// Finds the handle by comparing addresses, so `call` must be the very element stored in
// office.Calls. A copy, even an equal one, yields 0.
std::uint32_t HandleOf(const Office& office, const Call& call) {
    for (const auto& [handle, held] : office.Calls)
        if (&held == &call) return handle;
    // Zero stands for no call; the exchange numbers its own calls from 0x7001 up.
    return 0;
}

// The module dropped the call's line: its connection breaks; the talk's end
// is told by the step whose talk it broke.
void DropLine(Office& office, Call& call, std::int32_t state) {
    // Just the records change here. Talks on call A alone live in the Exchange object, out of
    // reach of this function; Talk notices their end by finding the line off after a tick.
    call.LineState = plugin::kOffLine;
    call.State = state;
    ForConnectionsOf(office, HandleOf(office, call),
                     [](Connection& connection) { connection.State = plugin::csReleased; });
}

} // namespace

// The number follows the name so that a transcript line can be matched with the module's numeric
// states: 3 gives "answered (3)", while an unlisted 7 gives "7".
std::string CallStateText(std::int32_t state) {
    for (const StateName& name : kStateNames)
        if (name.State == state) return std::string(name.Name) + " (" + std::to_string(state) + ")";
    return std::to_string(state);
}

std::string CallStatesText() {
    std::string text;
    for (const StateName& name : kStateNames)
        text += (text.empty() ? "" : ", ") + std::to_string(name.State) + " " + std::string(name.Name);
    return text;
}

// The office, line and stream are held by reference and must outlive the exchange; the clock's
// functions are moved in.
Exchange::Exchange(Office& office, BlankLine& line, std::ostream& out, ExchangeClock clock)
    : O(office), Line(line), Out(out), Clock(std::move(clock)) {}

std::optional<std::uint32_t> Exchange::Handle(std::string_view id) const {
    const auto it = CallIds.find(id);
    if (it == CallIds.end()) return std::nullopt;
    return it->second;
}

// The blank keeps its connection's handle after a release, so the result may be a connection that
// is no longer connected. Callers that need a live one must test its State.
const Connection* Exchange::ConnectionOf(std::uint32_t hostRef) const {
    const auto blank = O.Blanks.find(hostRef);
    if (blank == O.Blanks.end()) return nullptr;
    const auto connection = O.Connections.find(blank->second.Connection);
    return connection == O.Connections.end() ? nullptr : &connection->second;
}

// A connection wins even when it is already released, so a side talk shows up here just for an
// order with no connection on record.
const Connection* Exchange::TalkOf(std::uint32_t hostRef) const {
    if (const Connection* connection = ConnectionOf(hostRef)) return connection;
    const auto talk = SideTalks.find(hostRef);
    return talk == SideTalks.end() ? nullptr : &talk->second;
}

// Compares addresses, because an order can have both a connection and a side talk on record under
// the same host reference.
bool Exchange::IsSideTalk(const Connection& talk) const {
    const auto found = SideTalks.find(talk.Blank);
    return found != SideTalks.end() && &found->second == &talk;
}

// Reverse search through the ids. The fallback is static because the method returns a reference,
// which must stay valid after the call.
const std::string& Exchange::IdOf(std::uint32_t call) const {
    static const std::string kUnknown = "?";
    for (const auto& [id, handle] : CallIds)
        if (handle == call) return id;
    return kUnknown;
}

// Common first step of the methods that take a call id. On success `found` holds the handle and a
// reference into the office's table, so changes through it reach the stored call; on failure it
// stays as it was and the reason is returned.
std::optional<std::string> Exchange::Find(const std::string& id, std::optional<Found>& found) {
    const auto known = CallIds.find(id);
    if (known == CallIds.end()) return "no call \"" + id + "\": ring it first";
    const auto call = O.Calls.find(known->second);
    if (call == O.Calls.end()) return "the office no longer has the call \"" + id + "\"";
    // Found has a reference member and so cannot be assigned; emplace constructs it in place.
    found.emplace(Found{known->second, call->second});
    return std::nullopt;
}

// Which order holds a call is recorded in the blanks' side tables alone, so the answer comes from
// scanning them. The result 0 means that no order holds it, and callers test it as a boolean.
std::uint32_t Exchange::HolderOf(std::uint32_t call) const {
    for (const auto& [hostRef, blank] : O.Blanks)
        for (const auto& [side, held] : blank.Calls)
            if (held == call) return hostRef;
    return 0;
}

// Looks among the office's connections first, then among the talks on call A alone. Both kinds
// must still be connected, so a call whose talk broke counts as free and may join a new
// connection.
Connection* Exchange::TalkingConnectionOf(std::uint32_t call) {
    Connection* found = nullptr;
    ForConnectionsOf(O, call, [&](Connection& connection) { found = &connection; });
    if (found) return found;
    for (auto& [hostRef, talk] : SideTalks)
        if (talk.State == plugin::csConnected &&
            std::find(talk.Calls.begin(), talk.Calls.end(), call) != talk.Calls.end())
            return &talk;
    return nullptr;
}

// Returns the lowest positive number that no call uses: with 1, 2 and 4 taken it gives 3. Busy and
// released calls carry channel -1 and block nothing, but a call hung up through HangUp keeps its
// channel until it is dialled again or released.
std::int32_t Exchange::FreeChannel() const {
    std::set<std::int32_t> used;
    for (const auto& [handle, call] : O.Calls)
        if (call.Channel > 0) used.insert(call.Channel);
    std::int32_t channel = 1;
    while (used.contains(channel))
        ++channel;
    return channel;
}

// Sends a message whose one argument is a call handle and expects no answer value.
bool Exchange::Tell(std::uint32_t hostRef, std::uint32_t code, std::uint32_t call, const char* name) {
    ByteRecord message(kCallMessageSize);
    message.put<std::uint32_t>(kArgument, call);
    return Line.SendToBlank(hostRef, code, &message, name, false);
}

// The buffer goes both ways: the module writes its answer into the message that was sent, and it
// is read back at offset `answer`. An empty result means that the message failed, which differs
// from an answer of 0.
std::optional<std::int32_t> Exchange::Ask(std::uint32_t hostRef, std::uint32_t code, ByteRecord& message,
                                          const char* name, bool quiet, std::size_t answer) {
    if (!Line.SendToBlank(hostRef, code, &message, name, quiet)) return std::nullopt;
    return message.get<std::int32_t>(answer);
}

// The new state is stored before the order hears of it, so whatever the module looks up while
// handling the message already agrees with it. A call no order holds changes silently for the
// module.
void Exchange::SetState(const std::string& id, std::uint32_t handle, std::int32_t state) {
    O.Calls[handle].State = state;
    Out << "  call " << id << ": " << CallStateText(state) << '\n';
    if (const std::uint32_t holder = HolderOf(handle))
        Tell(holder, kOnCallStateChanged, handle, "OnCallStateChanged");
}

// Creates the call record without telling any order, as none holds it yet. Ids are never removed
// from CallIds, so the id of a released call cannot be used again.
std::optional<std::string> Exchange::Ring(const std::string& id, char side, std::string_view number,
                                          bool incoming) {
    if (CallIds.contains(id)) return "a call \"" + id + "\" rings already";
    const std::uint32_t handle = NextCall++;
    Call call;
    call.Side = side;
    call.Number = number;
    call.Incoming = incoming;
    call.Time = Clock.Now();
    // An incoming call occupies a channel and a line at once. An outgoing one gets both from Dial
    // and starts as idle, the same state as a dialled free line or a hung-up call; LineState is
    // what tells these apart.
    if (incoming) {
        call.Ani = call.Number;
        call.Channel = FreeChannel();
        call.LineState = plugin::kOnLine;
        call.State = CallStates::kRinging;
    } else {
        call.State = CallStates::kIdle;
    }
    O.Calls[handle] = call;
    // The current operator session now points at the newest call; Release clears the pointer
    // again.
    O.Sessions[O.CurrentSession].Call = handle;
    CallIds[id] = handle;
    Out << "  call " << id << " (" << Hex(handle) << ") ";
    if (incoming)
        Out << "rings on side " << side << " from " << cp1251::toUtf8(number) << ", channel " << call.Channel;
    else
        Out << "on side " << side << " waits to be dialled to " << cp1251::toUtf8(number);
    Out << ": " << CallStateText(call.State) << '\n';
    return std::nullopt;
}

// The sides the order has (GetSides); nothing when it does not answer.
std::optional<std::string> Exchange::SidesOf(std::uint32_t hostRef) {
    ByteRecord message = PropertyMessage(kSidesProperty);
    if (!Line.SendToBlank(hostRef, kGetProperty, &message, "GetProperty Sides", false)) return std::nullopt;
    // The module writes back the length it filled in. It is clamped to 0..4 because the value has
    // room for four bytes: a reported 9 would otherwise read past the buffer.
    const auto length = std::clamp<std::int32_t>(message.get<std::int32_t>(blank::PropertyRecord::kLength), 0,
                                                 sizeof(std::int32_t));
    std::string sides;
    for (std::int32_t i = 0; i < length; ++i) {
        const auto side = message.get<std::uint8_t>(kPropertyValue + static_cast<std::size_t>(i));
        // A zero byte ends the list early, so a length of 4 with the bytes 'A', 'B', 0, 0 gives
        // "AB".
        if (side == 0) break;
        sides += static_cast<char>(side);
    }
    return sides;
}

// All refusals come before the first change, so a refused call leaves the office as it was.
// Handing a call again to the order that already holds it is allowed. If the order does not answer
// the question about its sides, the side check is skipped.
std::optional<std::string> Exchange::Attach(const std::string& id, std::uint32_t hostRef) {
    std::optional<Found> call;
    if (auto error = Find(id, call)) return error;
    if (call->Value.State == CallStates::kReleased) return "call \"" + id + "\" is released";
    if (const std::uint32_t holder = HolderOf(call->Handle); holder && holder != hostRef)
        return "call \"" + id + "\" belongs to another order";
    // A host hands a call only to a side the order has: an enquiry has the
    // paying side alone.
    if (const auto sides = SidesOf(hostRef); sides && sides->find(call->Value.Side) == std::string::npos)
        return "the order has no side " + std::string(1, call->Value.Side) + " (its sides: " + *sides + ")";
    Blank& blank = O.Blanks[hostRef];
    // A side holds one call: a later call on the same side takes the place of the earlier one,
    // which then belongs to no order.
    blank.Calls[call->Value.Side] = call->Handle;
    // The host keeps side A's number for the order: its tariffication takes
    // it for the paying account until the order names one.
    if (call->Value.Side == 'A') blank.NumberA = call->Value.Incoming ? call->Value.Ani : call->Value.Number;
    // The order's tariffication starts with its first call.
    if (blank.TarSession.Low == -1 && blank.TarSession.High == -1)
        blank.TarSession = {static_cast<std::int32_t>(hostRef), 0};
    O.Sessions[O.CurrentSession].ActiveCall = call->Handle;
    // Ringing alone turns into waiting; an outgoing call, or one already answered, keeps its state
    // when handed over.
    if (call->Value.State == CallStates::kRinging) call->Value.State = CallStates::kWaiting;
    Out << "  handed to the order on side " << call->Value.Side << ": " << CallStateText(call->Value.State)
        << '\n';
    // Sent last, so that the module finds the call, its side and the active session already in
    // place when it handles the message.
    Tell(hostRef, kAttachCall, call->Handle, "AttachCall");
    return std::nullopt;
}

// The number of the first entry of the order's dial list for the side.
std::string Exchange::DialListNumber(std::uint32_t hostRef, char side) {
    using namespace blank::DialListRecord;
    // The side goes out in the record and the module fills the count and entries into the same
    // record. An empty string covers a failed message, an empty list and a first entry without a
    // number, and lets Dial fall back to the call's own number.
    ByteRecord message(kSize);
    message.put<char>(kSide, side);
    if (!Line.SendToBlank(hostRef, kGetDialList, &message, "GetDialList", false)) return {};
    if (message.get<std::int32_t>(kCount) <= 0) return {};
    plugin::tDialAddress first;
    message.view().copyTo(kEntries, first.Raw().data(), plugin::DialAddressRecord::kSize);
    return first.Number();
}

std::optional<std::string> Exchange::Dial(const std::string& id, std::optional<std::int32_t> channel,
                                          bool busy) {
    std::optional<Found> call;
    if (auto error = Find(id, call)) return error;
    Call& c = call->Value;
    if (c.State == CallStates::kReleased) return "call \"" + id + "\" is released";
    // Tests the line, not the state, because idle also describes a call that was never dialled or
    // was hung up, and those may be dialled.
    if (c.LineState != plugin::kOffLine)
        return "call \"" + id + "\" is on a line already: hang it up or release it first";
    std::string number;
    std::string_view from;
    if (c.DialAddress && !c.DialAddress->Number().empty()) {
        number = c.DialAddress->Number();
        // The order is asked for its dial list just when the call has no dial address with a
        // number, so a number set on the call spares the module the message.
        from = "its dial address";
    } else if (const std::uint32_t holder = HolderOf(call->Handle)) {
        number = DialListNumber(holder, c.Side);
        from = "the order's dial list";
    }
    if (number.empty() && !c.Number.empty()) {
        number = c.Number;
        from = "its number";
    }
    if (number.empty())
        return "call \"" + id + "\" has nothing to dial: no dial address, dial list or number";
    // Checked before the call is touched, so a refused channel leaves its number, address and line
    // unchanged. The call's own present channel does not count as taken.
    if (channel) {
        for (const auto& [handle, other] : O.Calls)
            if (handle != call->Handle && other.Channel == *channel)
                return "channel " + std::to_string(*channel) + " is taken";
    }
    // From here on the call's number is the one really dialled, even when it came from the dial
    // address or the order's list.
    c.Number = number;
    // The call keeps the address it was dialled to.
    if (!c.DialAddress) {
        c.DialAddress = plugin::tDialAddress::Template();
        c.DialAddress->SetNumber(number);
        c.DialAddress->SetDisplayText(number);
    }
    Out << "  call " << id << " dials " << cp1251::toUtf8(number) << " (" << from << ")";
    if (busy) {
        // A busy call gets no channel and its line stays off, so it can be dialled again straight
        // away without hanging up.
        c.Channel = -1;
        Out << ": the line is busy\n";
    } else {
        c.Channel = channel.value_or(FreeChannel());
        // Seized lies between off and on the line: PutThrough accepts it, while a second Dial is
        // refused. The line is on only once the subscriber answers.
        c.LineState = plugin::kSeized;
        Out << " on channel " << c.Channel << ": the line is free and rings\n";
    }
    SetState(id, call->Handle, busy ? CallStates::kBusy : CallStates::kIdle);
    return std::nullopt;
}

// Accepts a ringing incoming call as well as a dialled one, since both have a line. An answered
// call that no order holds stays on the line.
std::optional<std::string> Exchange::PutThrough(const std::string& id) {
    std::optional<Found> call;
    if (auto error = Find(id, call)) return error;
    Call& c = call->Value;
    if (c.State == CallStates::kReleased || c.LineState == plugin::kOffLine)
        return "call \"" + id + "\" is on no line (" + CallStateText(c.State) + "): dial it first";
    // Set directly and not through SetState: the order learns of the answer from OnCallConnected,
    // with no separate state message before it.
    c.State = CallStates::kAnswered;
    c.LineState = plugin::kOnLine;
    Out << "  call " << id << " answers: " << CallStateText(c.State) << '\n';
    const std::uint32_t holder = HolderOf(call->Handle);
    if (!holder) {
        Out << "  no order holds the call\n";
        return std::nullopt;
    }
    ByteRecord message(kCallMessageSize);
    message.put<std::uint32_t>(kArgument, call->Handle);
    const auto accepted = Ask(holder, kOnCallConnected, message, "OnCallConnected", false);
    // The answer takes the place of the handle at the same offset, so an order refuses by writing
    // 0 there. A failed message counts as a refusal too.
    if (accepted && *accepted != 0) {
        Out << "  put through\n";
        return std::nullopt;
    }
    Out << "  the order does not take the call: the exchange hangs it up\n";
    // The line goes off before SetState tells the order, so the order sees an idle call that is
    // already off the line.
    c.LineState = plugin::kOffLine;
    SetState(id, call->Handle, CallStates::kIdle);
    return std::nullopt;
}

// Checks every id before asking the order anything, so one unfit call stops the step with no
// connection made. The calls must have one holder, be answered, be named once and be in no live
// connection or side talk.
std::optional<std::string> Exchange::Connect(const std::vector<std::string>& ids) {
    std::vector<std::uint32_t> handles;
    std::uint32_t holder = 0;
    for (const std::string& id : ids) {
        std::optional<Found> call;
        if (auto error = Find(id, call)) return error;
        const std::uint32_t owner = HolderOf(call->Handle);
        if (!owner)
            return "call \"" + id + "\" belongs to no order: hand it over first (call ID through BLANK)";
        if (holder && owner != holder) return "the calls of a connection belong to one order";
        holder = owner;
        if (std::find(handles.begin(), handles.end(), call->Handle) != handles.end())
            return "call \"" + id + "\" is named twice";
        if (call->Value.State != CallStates::kAnswered)
            return "call \"" + id + "\" is not answered (" + CallStateText(call->Value.State) +
                   "): put it through first (call ID connect)";
        if (TalkingConnectionOf(call->Handle)) return "call \"" + id + "\" is in a connection already";
        handles.push_back(call->Handle);
    }
    ByteRecord question(kCallMessageSize);
    const auto agreed = Ask(holder, kCanConnectSides, question, "CanConnectSides", false);
    // No answer is treated like the answer 0, and either one ends the step without an error.
    if (!agreed || *agreed == 0) {
        Out << "  the order does not connect its sides\n";
        return std::nullopt;
    }
    const std::uint32_t handle = NextConnection++;
    Connection& connection = O.Connections[handle];
    connection.State = plugin::csConnected;
    connection.Blank = holder;
    connection.Calls = handles;
    connection.Talking = true;
    // The connection is filled in and linked to its order before ConnectSides goes out, because
    // the module may look it up, or release it, while handling that message.
    O.Blanks[holder].Connection = handle;
    Out << "  connection " << Hex(handle) << ": connected\n";
    Line.SendToBlank(holder, kConnectSides, nullptr, "ConnectSides", false);
    // `connection` refers to the stored record, so a release made during ConnectSides shows up
    // here.
    if (connection.State != plugin::csConnected) Out << "  the order released the connection\n";
    return std::nullopt;
}

// An empty result means no known limit, whether the question failed or the order answered a
// negative number. Zero is a real limit: it ends a talk before its first tick.
std::optional<std::int32_t> Exchange::AllowedSeconds(std::uint32_t hostRef) {
    ByteRecord message = PropertyMessage(kAllowedDurationProperty);
    const auto allowed =
        Ask(hostRef, kGetProperty, message, "GetProperty AllowedDuration", true, kPropertyValue);
    if (!allowed || *allowed < 0) return std::nullopt;
    return allowed;
}

// Sends the total length of the talk so far, not the seconds added since the last message.
void Exchange::TellTalkDuration(std::uint32_t hostRef, std::int32_t seconds, bool quiet) {
    ByteRecord duration = PropertyMessage(kTalkDurationProperty);
    duration.put<std::int32_t>(kPropertyValue, seconds);
    // SetProperty answers false with result 6 even when it applied the value.
    Line.SendToBlank(hostRef, kSetProperty, &duration, "SetProperty TalkDuration", quiet);
}

// One second of talk: the host's talk clock, the blank's talk check and
// timer, and at each full minute the periodic talk event.
void Exchange::Tick(std::uint32_t hostRef, Connection& connection) {
    // The count and the clock move before any message, so the order handles the check and the
    // timer with the new second already in effect.
    ++connection.TalkSeconds;
    Clock.Advance(kMsPerSecond);
    TellTalkDuration(hostRef, connection.TalkSeconds, true);
    ByteRecord check(kCallMessageSize);
    Line.SendToBlank(hostRef, kOnTalkCheck, &check, "OnTalkCheck", true);
    Line.SendToBlank(hostRef, kOnTimer, nullptr, "OnTimer", true);
    // Counts over the whole talk, not one Talk step: after a step of 40 s, the event falls on the
    // 20th second of the next one.
    if (connection.TalkSeconds % kSecondsPerTalkEvent == 0) {
        ByteRecord event(kCallMessageSize);
        event.put<std::uint8_t>(kArgument, kPeriodicTalkEvent);
        Line.SendToBlank(hostRef, kOnTalkEvent, &event, "OnTalkEvent", true);
    }
}

void Exchange::EndTalk(std::uint32_t hostRef, Connection& connection, std::int32_t kind) {
    // Lets OnTalkEnd go out once per talk, although both the talk loop and a later hang-up or
    // release may come through here. State is left to the caller: a talk that ran out of time
    // stays connected, and Talk then reports it as over.
    if (!connection.Talking) return;
    connection.Talking = false;
    Out << "  the talk ends after " << connection.TalkSeconds << " s, kind " << kind << '\n';
    ByteRecord message(kTalkEndMessageSize);
    message.put<std::int32_t>(kArgument, kind);
    Line.SendToBlank(hostRef, kOnTalkEnd, &message, "OnTalkEnd", false);
}

// The order's talk on its answered call A alone, when it has no side B to
// connect it with; a talk already begun on that call goes on.
Connection* Exchange::SideTalk(std::uint32_t hostRef) {
    const auto blank = O.Blanks.find(hostRef);
    if (blank == O.Blanks.end()) return nullptr;
    const auto held = blank->second.Calls.find('A');
    if (held == blank->second.Calls.end()) return nullptr;
    const std::vector<std::uint32_t> calls{held->second};
    // A talk that reached its allowed time is still connected, so it is returned as well and
    // cannot be restarted on the same line. After a hang-up the old talk is released, and an
    // answered redial begins a new one.
    if (const auto talk = SideTalks.find(hostRef);
        talk != SideTalks.end() && talk->second.Calls == calls && talk->second.State == plugin::csConnected)
        return &talk->second;
    const auto call = O.Calls.find(held->second);
    if (call == O.Calls.end() || call->second.State != CallStates::kAnswered ||
        call->second.LineState != plugin::kOnLine)
        return nullptr;
    if (const auto sides = SidesOf(hostRef); !sides || sides->find('B') != std::string::npos) return nullptr;
    // Overwrites the order's earlier side talk, so that its seconds and ended flag do not carry
    // over into the new one.
    Connection& talk = SideTalks[hostRef] = Connection{};
    talk.State = plugin::csConnected;
    talk.Blank = hostRef;
    talk.Calls = calls;
    talk.Talking = true;
    return &talk;
}

// The talk's first second: the order hears the talk clock, then the call put
// through again, and starts charging it; refused, the call is hung up.
bool Exchange::StartSideTalk(std::uint32_t hostRef, Connection& talk) {
    const std::uint32_t call = talk.Calls.front();
    // This second is counted here instead of in Tick, so it brings no talk check or timer message.
    ++talk.TalkSeconds;
    Clock.Advance(kMsPerSecond);
    Out << "  call " << IdOf(call) << " talks alone (the order has no side B)\n";
    TellTalkDuration(hostRef, talk.TalkSeconds, false);
    ByteRecord message(kCallMessageSize);
    message.put<std::uint32_t>(kArgument, call);
    if (const auto accepted = Ask(hostRef, kOnCallConnected, message, "OnCallConnected", false);
        accepted && *accepted != 0)
        return true;
    Out << "  the order does not take the talk: the exchange hangs the call up\n";
    // The talk is still connected at this point, so HangUp finds it, sends OnTalkEnd with kind 2
    // and releases it before the call goes idle.
    HangUp(IdOf(call));
    return false;
}

// Runs the live connection if there is one, else a talk on call A alone. A talk whose given
// seconds run out is only paused: 20 s under a limit of 30 s leaves it open, and the next step
// goes on from second 20.
std::optional<std::string> Exchange::Talk(std::uint32_t hostRef, std::optional<std::int32_t> seconds) {
    const auto blank = O.Blanks.find(hostRef);
    const auto found =
        blank == O.Blanks.end() ? O.Connections.end() : O.Connections.find(blank->second.Connection);
    Connection* connection = found != O.Connections.end() && found->second.State == plugin::csConnected
                                 ? &found->second
                                 : SideTalk(hostRef);
    if (!connection) return "the order has no connection to talk on: connect its calls first";
    if (!connection->Talking) return "the talk of this connection is over";
    const bool alone = IsSideTalk(*connection);
    const std::int32_t start = connection->TalkSeconds;
    std::int32_t left = seconds.value_or(kLongestTalk);
    if (alone && connection->TalkSeconds == 0 && left > 0) {
        // A refused call has been hung up and reported by now, so the step ends without an error.
        // When accepted, the second already spent is taken off: a talk of 10 s is this one plus 9
        // ticks.
        if (!StartSideTalk(hostRef, *connection)) return std::nullopt;
        --left;
    }
    // A call whose line dropped (the module released or hung it up) breaks a
    // talk it has alone; a connection's breaks with it.
    const auto broken = [&] {
        return connection->State != plugin::csConnected ||
               std::any_of(connection->Calls.begin(), connection->Calls.end(), [&](std::uint32_t call) {
                   const auto held = O.Calls.find(call);
                   return held == O.Calls.end() || held->second.LineState == plugin::kOffLine;
               });
    };
    for (;;) {
        // Asked again before each tick, because the order may change its limit while the talk
        // runs. It comes before the test of the remaining seconds, so a 30 s talk under a 30 s
        // limit ends as time up and is not merely paused.
        const auto allowed = AllowedSeconds(hostRef);
        if (allowed && connection->TalkSeconds >= *allowed) {
            Out << "  the order allows " << *allowed << " s of talk\n";
            EndTalk(hostRef, *connection, TalkEnds::kTimeUp);
            break;
        }
        if (!seconds && !allowed) return "the order allows a talk without end: give the talk a duration";
        if (left == 0) {
            if (!seconds) return "the talk did not stop within a day";
            break;
        }
        Tick(hostRef, *connection);
        --left;
        // The messages of a tick let the module drop a call or the connection, so both are looked
        // at right after it.
        if (broken()) {
            Out << (alone ? "  the call left the line during the talk\n"
                          : "  the connection was released during the talk\n");
            EndTalk(hostRef, *connection, TalkEnds::kCleared);
            // Needed for a talk that broke through a call's line alone: a side talk is not
            // released by the module's requests, and would otherwise still pass for a live one.
            connection->State = plugin::csReleased;
            break;
        }
    }
    Out << "  talked " << connection->TalkSeconds - start << " s, " << connection->TalkSeconds
        << " s in all\n";
    return std::nullopt;
}

// The call's line is gone: a talk on it ends and its connection is released.
void Exchange::Clear(std::uint32_t call, const char* why) {
    // Must run before the caller drops the line, so that the order hears of the talk's end before
    // the call's new state. The other call of the connection keeps its line and its answered
    // state, and can be connected again.
    Connection* connection = TalkingConnectionOf(call);
    if (!connection) return;
    EndTalk(connection->Blank, *connection, TalkEnds::kCleared);
    connection->State = plugin::csReleased;
    if (IsSideTalk(*connection))
        Out << "  the talk on the call is over: the call " << why << '\n';
    else
        Out << "  the connection is released: a call " << why << '\n';
}

std::optional<std::string> Exchange::HangUp(const std::string& id) {
    std::optional<Found> call;
    if (auto error = Find(id, call)) return error;
    if (call->Value.State == CallStates::kReleased) return "call \"" + id + "\" is released";
    Clear(call->Handle, "hung up");
    call->Value.LineState = plugin::kOffLine;
    SetState(id, call->Handle, CallStates::kIdle);
    return std::nullopt;
}

// The call stays in the office's table as released, and later steps on it are refused by that
// state.
std::optional<std::string> Exchange::Release(const std::string& id) {
    std::optional<Found> call;
    if (auto error = Find(id, call)) return error;
    Call& c = call->Value;
    if (c.State == CallStates::kReleased) return "call \"" + id + "\" is released already";
    Clear(call->Handle, "was released");
    c.LineState = plugin::kOffLine;
    // Set directly because the order hears OnCallReleased instead of a state change.
    c.State = CallStates::kReleased;
    Out << "  call " << id << ": " << CallStateText(c.State) << '\n';
    if (const std::uint32_t holder = HolderOf(call->Handle)) {
        ByteRecord message(kReleasedMessageSize);
        message.put<std::uint32_t>(kArgument, call->Handle);
        message.put<std::int32_t>(kSecondArgument, 0); // released by the office
        Line.SendToBlank(holder, kOnCallReleased, &message, "OnCallReleased", false);
        // Detached while it still names its channel, as the order's history keeps it.
        Tell(holder, kDetachCall, call->Handle, "DetachCall");
        // Removed after both messages, so the order still holds the call while the module handles
        // them.
        std::erase_if(O.Blanks[holder].Calls, [&](const auto& held) { return held.second == call->Handle; });
    }
    c.Channel = -1;
    // Sessions refer to calls by handle, and 0 means none; without this a session would go on
    // naming a released call.
    for (auto& [handle, session] : O.Sessions) {
        if (session.Call == call->Handle) session.Call = 0;
        if (session.ActiveCall == call->Handle) session.ActiveCall = 0;
    }
    return std::nullopt;
}

// Like a hang-up by the module, but the call also gives up its channel, which becomes free for the
// next one. No message goes back to the order from here.
void Exchange::ModuleReleasedCall(Office& office, Call& call) {
    DropLine(office, call, CallStates::kNoLine);
    call.Channel = -1;
}

void Exchange::ModuleHungUpCall(Office& office, Call& call) { DropLine(office, call, CallStates::kIdle); }

// Leaves the talk marked as going on, so the running Talk step finds the connection broken after
// its tick and still sends OnTalkEnd.
void Exchange::ModuleReleasedConnection(Connection& connection) { connection.State = plugin::csReleased; }

} // namespace kv::host
