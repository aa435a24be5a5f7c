// The steps of the pt-host language: their forms, the names of the messages a
// step may send, the host's call states, and the check of a line's form
// before anything runs.
#pragma once

#include "host/scenario.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::host {

// The template a macro step asks about unless it names one: the module's.
constexpr std::int32_t kDefaultTemplateId = 2000;

struct StepForm {
    std::string_view Name;
    std::size_t MinArgs;
    std::size_t MaxArgs;
    std::string_view Usage;
    std::string_view Help;
};

const std::vector<StepForm>& StepForms();
const StepForm* FindStep(std::string_view name);
// Every step's form and what it does, a line each, indented for a help text.
std::string StepsHelp();

// A blank message by its operation's name; +9 carries the argument (a call
// handle or a number) and the reply.
struct NamedMessage {
    std::string_view Name;
    std::uint32_t Code;
};
std::optional<std::uint32_t> BlankMessageCode(std::string_view name);
const std::vector<NamedMessage>& BlankMessages();

// What a `call` step does to a call of the office's exchange.
enum class CallEvent { Ring, Through, Dial, Connect, Talk, HangUp, Release };
struct CallEventForm {
    std::string_view Name;
    CallEvent Event;
};
const CallEventForm* FindCallEvent(std::string_view name);

// Why a line cannot run as written, or nothing.
std::optional<std::string> CheckStep(const ScenarioLine& line);

std::optional<std::int32_t> ParseInt(std::string_view text);
// "90s", "5m", "2h", "1d" (a plain number is seconds) as milliseconds.
std::optional<std::int64_t> ParseDuration(std::string_view text);
// "YYYY-MM-DD HH:MM[:SS]" as a date-time.
std::optional<double> ParseMoment(std::string_view date, std::string_view time);

} // namespace kv::host
