// The office's side of a scenario: its calls, its clock and its store. Call
// events change the host's call, session and connection state only; the
// scenario tells the blank with `send` what a host would.
#include "host/scenario_runner.h"
#include "host/scenario_steps.h"
#include "platform/clock.h"
#include "rtl/cp1251.h"
#include "rtl/date_time.h"

#include <chrono>
#include <cstdio>

namespace kv::host {
namespace {

constexpr double kMsPerDay = 86'400'000.0;

} // namespace

double ScenarioRunner::HostNow() const { return Clock ? *Clock : platform::now(); }

void ScenarioRunner::ShowHostTime() {
    Out << "  host time " << formatDateTime("YYYY-MM-DD HH:NN:SS", HostNow()) << '\n';
}

// The host's clock: the times it answers (order, host and call times). The
// module's own clock is its process's, which a host cannot set.
std::optional<std::string> ScenarioRunner::ClockStep(const ScenarioLine& line) {
    if (line.Command() == "at") {
        Clock = *ParseMoment(line.Words[1], line.ArgCount() == 2 ? line.Words[2] : "00:00");
    } else {
        Clock = HostNow() + static_cast<double>(*ParseDuration(line.Words[1])) / kMsPerDay;
    }
    for (auto& [ref, blank] : Host.GetOffice().Blanks)
        blank.HostTime = *Clock;
    ShowHostTime();
    return std::nullopt;
}

std::optional<std::string> ScenarioRunner::CallStep(const ScenarioLine& line) {
    const std::string& id = line.Words[1];
    const CallEventForm& event = *FindCallEvent(line.Words[2]);
    if (event.Event == CallEvent::Ring) return Ring(line);
    const auto known = CallIds.find(id);
    if (known == CallIds.end()) return "no call \"" + id + "\": ring it first";
    Call& call = Host.GetOffice().Calls[known->second];
    call.State = event.State;
    Out << "  call " << id << " (" << Hex(known->second) << "): " << event.Name << ", state " << event.State
        << '\n';
    switch (event.Event) {
    case CallEvent::Through:
        return PutThrough(known->second, line.Words[3]);
    case CallEvent::Connect:
        return Connect(known->second);
    case CallEvent::Talk:
        Clock = HostNow() + static_cast<double>(*ParseDuration(line.Words[3])) / kMsPerDay;
        ShowHostTime();
        break;
    default:
        for (auto& [handle, connection] : Host.GetOffice().Connections)
            connection.State = 0;
    }
    return std::nullopt;
}

// An incoming call on a side, made the session's current call.
std::optional<std::string> ScenarioRunner::Ring(const ScenarioLine& line) {
    const std::string& id = line.Words[1];
    if (CallIds.contains(id)) return "a call \"" + id + "\" rings already";
    const std::uint32_t handle = NextCallHandle++;
    Call call;
    call.State = FindCallEvent("ring")->State;
    call.Side = line.Words[3][0];
    call.Number = cp1251::fromUtf8(line.Words[4]);
    call.Ani = call.Number;
    call.Incoming = true;
    call.Time = HostNow();
    call.Channel = static_cast<std::int32_t>(handle - 0x7000);
    Host.GetOffice().Calls[handle] = call;
    Host.GetOffice().Sessions[Host.GetOffice().CurrentSession].Call = handle;
    CallIds[id] = handle;
    Out << "  call " << id << " (" << Hex(handle) << ") rings on side " << call.Side << " from "
        << line.Words[4] << ", channel " << call.Channel << '\n';
    return std::nullopt;
}

std::optional<std::string> ScenarioRunner::PutThrough(std::uint32_t call, const std::string& blank) {
    const BlankEntry* entry = Find(blank);
    if (!entry) return "no blank named \"" + blank + "\"";
    const char side = Host.GetOffice().Calls[call].Side;
    Host.GetOffice().Blanks[entry->HostRef].Calls[side] = call;
    Host.GetOffice().Sessions[Host.GetOffice().CurrentSession].ActiveCall = call;
    Out << "  put through to " << blank << " on side " << side << '\n';
    return std::nullopt;
}

std::optional<std::string> ScenarioRunner::Connect(std::uint32_t call) {
    const std::uint32_t handle = NextConnectionHandle++;
    Host.GetOffice().Connections[handle].State = 1;
    for (auto& [ref, blank] : Host.GetOffice().Blanks)
        for (const auto& [side, held] : blank.Calls)
            if (held == call) blank.Connection = handle;
    Out << "  connection " << Hex(handle) << '\n';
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
