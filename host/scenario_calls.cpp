// The office's side of a scenario: its exchange (calls, connections, the
// talk, channel kinds), its clock and its store. The exchange tells the blank
// what a host would, through the runner's messages.
#include "host/module_screen.h"
#include "host/request_names.h"
#include "host/scenario_runner.h"
#include "host/scenario_steps.h"
#include "platform/clock.h"
#include "rtl/cp1251.h"
#include "rtl/date_time.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace kv::host {
namespace {

void Count(std::vector<std::pair<std::string, int>>& tally, const std::string& name) {
    const auto it =
        std::find_if(tally.begin(), tally.end(), [&](const auto& entry) { return entry.first == name; });
    if (it == tally.end())
        tally.emplace_back(name, 1);
    else
        ++it->second;
}

void ShowTally(std::ostream& out, std::string_view title,
               const std::vector<std::pair<std::string, int>>& tally) {
    if (tally.empty()) return;
    out << "  " << title << ':';
    for (std::size_t i = 0; i < tally.size(); ++i)
        out << (i ? ", " : " ") << tally[i].first << " x" << tally[i].second;
    out << '\n';
}

} // namespace

void ScenarioRunner::ShowQuietMessages() {
    ShowTally(Out, "the talk's seconds sent", QuietSent);
    ShowTally(Out, "and the host was asked", QuietAsked);
    QuietSent.clear();
    QuietAsked.clear();
}

double ScenarioRunner::HostNow() const { return Clock ? *Clock : platform::now(); }

void ScenarioRunner::ShowHostTime() {
    Out << "  host time " << formatDateTime("YYYY-MM-DD HH:NN:SS", HostNow()) << '\n';
}

// The host's clock: the times it answers (order, host and call times). The
// module's own clock is its process's; only where pt-host owns the module's
// screen (see module_screen.h) does it follow, with the screen's timers.
std::optional<std::string> ScenarioRunner::ClockStep(const ScenarioLine& line) {
    if (line.Command() == "at") {
        Clock = *ParseMoment(line.Words[1], line.ArgCount() == 2 ? line.Words[2] : "00:00");
        for (auto& [ref, blank] : Host.GetOffice().Blanks)
            blank.HostTime = *Clock;
        SyncScreenClock();
    } else {
        AdvanceClock(*ParseDuration(line.Words[1]));
    }
    ShowHostTime();
    return std::nullopt;
}

void ScenarioRunner::AdvanceClock(std::int64_t ms) {
    Clock = HostNow() + static_cast<double>(ms) / kMsPerDay;
    for (auto& [ref, blank] : Host.GetOffice().Blanks)
        blank.HostTime = *Clock;
    if (const KvScreenLink* screen = ModuleScreen()) screen->advance(screen->screen, ms);
}

// The exchange's messages go to the blank the host keeps under the reference.
bool ScenarioRunner::SendToBlank(std::uint32_t hostRef, std::uint32_t code, ByteRecord* message,
                                 std::string_view name, bool quiet) {
    std::uint32_t handle = 0;
    for (const auto& [blankName, entry] : Blanks)
        if (entry.HostRef == hostRef && entry.Handle) handle = entry.Handle;
    if (!handle) {
        if (!quiet)
            Out << "  " << name << ": the module holds no blank of host reference " << Hex(hostRef) << '\n';
        return false;
    }
    if (quiet) {
        const std::size_t first = Host.Requests().size();
        std::int32_t result = -1;
        const bool ok =
            (Module.ProcessMessage(handle, code, message ? message->data() : nullptr, &result) & 0xFF) == 1;
        Count(QuietSent, std::string(name));
        for (const RecordedRequest& request : Host.TakeRequestsFrom(first))
            Count(QuietAsked, RequestName(request.Code));
        return ok;
    }
    return message ? Send(handle, code, *message, name) : SendBare(handle, code, name);
}

std::optional<std::string> ScenarioRunner::CallStep(const ScenarioLine& line) {
    const std::string& id = line.Words[1];
    const std::size_t args = line.ArgCount();
    switch (FindCallEvent(line.Words[2])->Event) {
    case CallEvent::Ring:
        // Incoming unless the line ends with "outgoing".
        return Switchboard.Ring(id, line.Words[3][0], cp1251::fromUtf8(line.Words[4]), args == 4);
    case CallEvent::Through: {
        const BlankEntry* entry = Find(line.Words[3]);
        if (!entry) return "no blank named \"" + line.Words[3] + "\"";
        return Switchboard.Attach(id, entry->HostRef);
    }
    case CallEvent::Dial: {
        const auto channel = args >= 3 ? ParseInt(line.Words[3]) : std::nullopt;
        return Switchboard.Dial(id, channel, line.Words.back() == "busy");
    }
    case CallEvent::Connect:
        return Switchboard.PutThrough(id);
    case CallEvent::Talk:
        return CallTalk(id, *ParseDuration(line.Words[3]));
    case CallEvent::HangUp:
        return Switchboard.HangUp(id);
    case CallEvent::Release:
        return Switchboard.Release(id);
    }
    return std::nullopt;
}

// A call's talk: its blank's connection (made now when the call is answered
// and the blank has none) talks for the time; the clock runs the whole time
// even when the talk stops earlier; the call is then marked as talked.
std::optional<std::string> ScenarioRunner::CallTalk(const std::string& id, std::int64_t ms) {
    const auto handle = Switchboard.Handle(id);
    if (!handle) return "no call \"" + id + "\": ring it first";
    Office& office = Host.GetOffice();
    std::uint32_t holder = 0;
    for (const auto& [ref, blank] : office.Blanks)
        for (const auto& [side, held] : blank.Calls)
            if (held == *handle) holder = ref;
    std::int64_t talked = 0;
    if (holder) {
        const Connection* connection = Switchboard.ConnectionOf(holder);
        const bool connected = connection && connection->State == plugin::csConnected;
        if (!connected && office.Calls[*handle].State == CallStates::kAnswered)
            if (auto error = Switchboard.Connect({id})) return error;
        connection = Switchboard.ConnectionOf(holder);
        if (connection && connection->State == plugin::csConnected && connection->Talking) {
            const std::int32_t before = connection->TalkSeconds;
            auto error = Switchboard.Talk(holder, static_cast<std::int32_t>(ms / 1000));
            ShowQuietMessages();
            if (error) return error;
            talked = static_cast<std::int64_t>(connection->TalkSeconds - before) * 1000;
        }
    }
    AdvanceClock(ms - talked);
    office.Calls[*handle].State = CallStates::kTalked;
    Out << "  call " << id << ": " << CallStateText(CallStates::kTalked) << '\n';
    ShowHostTime();
    return std::nullopt;
}

std::optional<std::string> ScenarioRunner::ConnectStep(const ScenarioLine& line) {
    return Switchboard.Connect({line.Words.begin() + 1, line.Words.end()});
}

std::optional<std::string> ScenarioRunner::TalkStep(const ScenarioLine& line) {
    const BlankEntry* entry = Find(line.Words[1]);
    if (!entry) return "no blank named \"" + line.Words[1] + "\"";
    std::optional<std::int32_t> seconds;
    if (line.Words[2] != "until-money")
        seconds = static_cast<std::int32_t>(*ParseDuration(line.Words[2]) / 1000);
    auto error = Switchboard.Talk(entry->HostRef, seconds);
    ShowQuietMessages();
    ShowHostTime();
    return error;
}

// What the host answers about a channel's type (kind 2) or direction (kind 3).
std::optional<std::string> ScenarioRunner::ChannelStep(const ScenarioLine& line) {
    const std::int32_t channel = *ParseInt(line.Words[1]);
    const std::int32_t kind = *ParseInt(line.Words[3]);
    Host.GetOffice().ChannelInfo[{channel, kind}] = cp1251::fromUtf8(line.RestAfter(4));
    Out << "  channel " << channel << ", kind " << kind << ": \"" << line.RestAfter(4) << "\"\n";
    return std::nullopt;
}

// A blank's file in the store; names that could leave the folder are refused.
std::optional<std::string> ScenarioRunner::StorePath(const std::string& name, std::string& path) const {
    if (StoreDir.empty()) return "no store folder for this run";
    const bool plain =
        !name.empty() && name.front() != '.' &&
        name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-.") ==
            std::string::npos;
    if (!plain) return "a stored blank's name is letters, digits, '_', '-' and '.': \"" + name + "\"";
    path = StoreDir + "/" + name + ".txt";
    return std::nullopt;
}

} // namespace kv::host
