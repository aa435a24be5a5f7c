/*
 * Checks the form of one script line before anything runs, and holds the tables of steps, blank
 * messages and call events that the words of a line are looked up in. CheckStep is the way in: it
 * finds the step's row, holds the argument count against it, and only then lets CheckArguments
 * look at single words, with checkers of their own for create, call and expect. The checks return
 * nothing for a good line and otherwise the reason as text, while the parsers return nothing when
 * they fail. The shared state is constant tables, each set up once, so pointers and references
 * into them stay valid.
 */
#include "host/scenario_steps.h"

#include "blank/blank_message.h"
#include "host/nearest_names.h"
#include "host/office_amount.h"
#include "host/operator_keys.h"
#include "host/raw_message.h"
#include "rtl/cp1251.h"
#include "rtl/date_time.h"

#include <charconv>
#include <limits>

namespace kv::host {
namespace {

// The upper bound for steps that take free text. No argument count exceeds it, so only the lower
// bound can refuse such a line.
constexpr std::size_t kUnlimited = std::numeric_limits<std::size_t>::max();

std::string Usage(const StepForm& form) { return "usage: " + std::string(form.Usage); }

// The whole text has to be the number. from_chars stops at the first character it cannot use, so
// "12x" leaves end short of the text's end and is refused, as are an empty text, a leading plus or
// space, and a value that overflows T. A minus sign is accepted, so a caller that needs a positive
// number tests for that itself.
template <class T>
std::optional<T> Number(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool IsSide(std::string_view word) { return word == "A" || word == "B"; }

// Looks only at the shape of the line; whether the file or the saved text exists is not asked
// here. NAME alone, one argument, makes a new blank, and any other form has its source word in
// Words[2].
std::optional<std::string> CheckCreate(const ScenarioLine& line, const StepForm& form) {
    if (line.ArgCount() == 1) return std::nullopt;
    const std::string& source = line.Words[2];
    // The saved name may be left out, so both two and three arguments pass.
    if (source == "store" && line.ArgCount() <= 3) return std::nullopt;
    // A stored text may spread over several words and has no upper bound, while a path has to be a
    // single argument.
    if ((source == "stored" && line.ArgCount() >= 3) || (source == "file" && line.ArgCount() == 3))
        return std::nullopt;
    return Usage(form);
}

// `call ID dial [CHANNEL] [busy]`.
bool IsDial(const ScenarioLine& line) {
    // next is the index of the first word not yet accounted for. Each optional word moves it on by
    // one, and the line is good when it ends just past the last argument. For "call 7 dial 2 busy"
    // there are 4 arguments and next goes 3, 4, 5, which is 4 + 1. For "call 7 dial busy 2" it
    // stops at 4, so the wrong order is refused.
    const std::size_t args = line.ArgCount();
    std::size_t next = 3;
    // Only a number above zero counts as a channel. A 0 or a word is not stepped over here, so
    // unless it is "busy" it stays behind and fails the final comparison.
    if (args >= next && ParseInt(line.Words[next]).value_or(0) > 0) ++next;
    if (args >= next && line.Words[next] == "busy") ++next;
    return next == args + 1;
}

// The table row for call allows 2 to 5 arguments whatever the event, so the exact count for each
// event is settled here. Words[2] can be read at once because the row guarantees two arguments.
// That the call ID or the blank is known is not checked.
std::optional<std::string> CheckCall(const ScenarioLine& line, const StepForm& form) {
    const CallEventForm* event = FindCallEvent(line.Words[2]);
    if (!event) return "a call event is ring, through, dial, connect, talk, hangup or release";
    const std::size_t args = line.ArgCount();
    switch (event->Event) {
    case CallEvent::Ring:
        // The count is tested first, so Words[3] and Words[5] are read only when they are there.
        // The number itself, Words[4], is taken as written.
        if (args < 4 || args > 5 || !IsSide(line.Words[3]) || (args == 5 && line.Words[5] != "outgoing"))
            return "usage: call ID ring A|B NUMBER [outgoing]";
        break;
    case CallEvent::Dial:
        if (!IsDial(line)) return "usage: call ID dial [CHANNEL] [busy]";
        break;
    case CallEvent::Through:
        if (args != 3) return "usage: call ID through BLANK";
        break;
    case CallEvent::Talk:
        if (args != 3 || !ParseDuration(line.Words[3])) return "usage: call ID talk DURATION (90s, 5m...)";
        break;
    // Connect, hangup and release take nothing after the event's name, so they have exactly two
    // arguments: the ID and the event.
    default:
        if (args != 2) return Usage(form);
    }
    return std::nullopt;
}

// The step's row demands two arguments, so Words[1] and Words[2] exist here. A kind that returns
// from its own test gives a usage text of its own; the others fall through to the full list at the
// end when their shape is wrong, just as an unknown kind does.
std::optional<std::string> CheckExpect(const ScenarioLine& line) {
    const std::string& what = line.Words[1];
    const std::size_t args = line.ArgCount();
    if (what == "result")
        return args == 2 && ParseInt(line.Words[2]) ? std::nullopt
                                                    : std::optional<std::string>("usage: expect result CODE");
    // The count includes the kind itself, so three arguments are "stored NAME KEY"; the value may
    // be missing or run over several words.
    if (what == "stored" && args >= 3) return std::nullopt;
    if (what == "macro" && args >= 3) return std::nullopt;
    if (what == "history" && args >= 3) return std::nullopt;
    if (what == "shown" && args >= 3) return std::nullopt;
    if (what == "reply")
        return args == 2 && ParseInt(line.Words[2]) ? std::nullopt
                                                    : std::optional<std::string>("usage: expect reply VALUE");
    // Both kinds have the same shape, so the kind's own word is put into the shared usage text.
    if ((what == "balance" || what == "booked") && args == 3)
        return ParseAmount(line.Words[3])
                   ? std::nullopt
                   : std::optional<std::string>("usage: expect " + what +
                                                " ACCOUNT AMOUNT (an amount like 123.45)");
    // The order of the tests matters: the count comes before Words[3] and Words[4] are read.
    if (what == "call" && args == 4 && line.Words[3] == "state" && ParseInt(line.Words[4]))
        return std::nullopt;
    if (what == "connection" && args == 3 && (line.Words[3] == "none" || ParseInt(line.Words[3])))
        return std::nullopt;
    if (what == "talk" && args == 3 && ParseInt(line.Words[3])) return std::nullopt;
    // A caption may be several words long, so there is no upper bound, whereas the name of a
    // focused control must be one argument.
    if (what == "window" && args >= 2) return std::nullopt;
    if (what == "focus" && args == 2) return std::nullopt;
    return "usage: expect result CODE | stored NAME KEY [VALUE] | macro NAME MACRO VALUE | history NAME TEXT "
           "| "
           "balance ACCOUNT AMOUNT | booked ACCOUNT AMOUNT | call ID state STATE | connection NAME "
           "STATE|none | talk NAME SECONDS | reply VALUE | shown NAME TEXT | window CAPTION | window none "
           "[CAPTION] | focus NAME";
}

// Copies the names of a table into strings for UnknownName. It serves any row type with a Name
// member, here both steps and blank messages.
template <typename Named>
std::vector<std::string> NamesOf(const std::vector<Named>& all) {
    std::vector<std::string> names;
    for (const Named& one : all)
        names.emplace_back(one.Name);
    return names;
}

// A chord that is no key: the keys near its last part, with its modifiers in
// front; or, where that part is a key, what the modifiers are.
std::string UnknownKey(const std::string& chord) {
    // The search starts one character before the last, so a plus at the very end counts as the key
    // and not as a separator: "Ctrl++" splits into "Ctrl+" and "+".
    const std::size_t plus = chord.rfind('+', chord.size() > 1 ? chord.size() - 2 : 0);
    const std::string modifiers = plus == std::string::npos ? std::string() : chord.substr(0, plus + 1);
    // The last part is a good key, so the fault lies in front of it. For "Shfit+Tab" the key Tab
    // parses, and the message lists the modifiers instead of similar keys.
    if (!modifiers.empty() && ParseKeyChord(chord.substr(plus + 1))) {
        std::string known;
        for (const std::string& name : ModifierNames())
            known += (known.empty() ? "" : ", ") + name;
        return "unknown key \"" + chord + "\"; the modifiers are " + known;
    }
    // The candidates carry the modifiers as they were typed, so that they compare with the whole
    // chord: for "Ctrl+PgUpp" one of them is "Ctrl+PgUp".
    std::vector<std::string> names;
    for (const std::string& name : KeyNames())
        names.push_back(modifiers + name);
    return UnknownName("key", chord, names);
}

// Must run after the count check in CheckStep, because the words are read by index without asking
// again whether they exist. The branches compare with the names in the step table, so a step
// renamed there but not here would lose its check without any error.
std::optional<std::string> CheckArguments(const ScenarioLine& line, const StepForm& form) {
    const std::string_view name = form.Name;
    const std::size_t args = line.ArgCount();
    if (name == "create") return CheckCreate(line, form);
    if (name == "call") return CheckCall(line, form);
    if (name == "expect") return CheckExpect(line);
    // In both forms the template id is the last argument, so Words[args] finds it in either.
    if ((name == "macro" && args == 3) || (name == "macro-help" && args == 1))
        if (!ParseInt(line.Words[args])) return "template id is no number";
    if (name == "property") {
        if (!ParseInt(line.Words[2])) return "property code is no number";
        if (args == 3 && !IsSide(line.Words[3])) return "side is A or B";
    }
    if (name == "raw") {
        std::string whyNot;
        // Parsed only to learn whether it can be; the result is dropped and the reason passed on.
        if (!ParseRawMessage(line, whyNot)) return whyNot;
    }
    if (name == "send") {
        // Only the message's name is checked. The optional word after it, a call ID or a number,
        // passes as it is.
        if (!BlankMessageCode(line.Words[2]))
            return UnknownName("blank message", line.Words[2], NamesOf(BlankMessages()));
    }
    if (name == "talk" && line.Words[2] != "until-money" && !ParseDuration(line.Words[2]))
        return "usage: talk NAME DURATION|until-money";
    if (name == "channel") {
        // An empty optional is unequal to both 2 and 3, so a kind that is no number is refused by
        // the same comparison.
        const auto kind = ParseInt(line.Words[3]);
        if (!ParseInt(line.Words[1]) || line.Words[2] != "kind" || (kind != 2 && kind != 3))
            return "usage: channel N kind 2|3 TEXT (2 the channel's type, 3 its direction)";
    }
    // Every chord is checked before any is pressed, and the first bad one gives the message.
    if (name == "press")
        for (std::size_t i = 1; i <= args; ++i)
            if (!ParseKeyChord(line.Words[i])) return UnknownKey(line.Words[i]);
    if (name == "type" || name == "alt") {
        const std::string_view text = line.RestAfter(1);
        // The text goes to Windows-1251 and back. A character that the code page lacks does not
        // survive the trip, so the two texts differ.
        if (cp1251::toUtf8(cp1251::fromUtf8(text)) != text)
            return "the text holds characters Windows-1251 has not";
        // Counted in Windows-1251, where each character is one byte. In UTF-8 the letter И takes
        // two bytes and would wrongly look like two characters.
        if (name == "alt" && cp1251::fromUtf8(text).size() != 1) return "usage: alt CHARACTER";
    }
    if (name == "click") {
        if (!ParseInt(line.Words[1]) || !ParseInt(line.Words[2])) return "usage: click X Y [right]";
        if (args == 3 && line.Words[3] != "right") return "usage: click X Y [right]";
    }
    if (name == "advance" && !ParseDuration(line.Words[1]))
        return "usage: advance DURATION (90s, 5m, 2h, 1d)";
    // Without a time the clock is set to midnight.
    if (name == "at" && !ParseMoment(line.Words[1], args == 2 ? line.Words[2] : "00:00"))
        return "usage: at YYYY-MM-DD [HH:MM[:SS]]";
    // Steps without a branch above, such as save, free or windows, need no more than the right
    // count of arguments.
    return std::nullopt;
}

} // namespace

// One row for each step, used both for checking and for the help, which lists them in this order.
// The two counts leave out the step's own name, so init has 0 and 0. A new step needs a row here,
// and a branch in CheckArguments if its words have to follow a form.
const std::vector<StepForm>& StepForms() {
    static const std::vector<StepForm> kForms = {
        {"init", 0, 0, "init", "PT_Initialize"},
        {"finalize", 0, 0, "finalize", "PT_Finalize"},
        {"create", 1, kUnlimited, "create NAME [stored TEXT | file PATH | store [SAVED-NAME]]",
         "a blank: new, from a stored text (\\r \\n \\t \\\\ escapes), a UTF-8 file, or the text saved in\n"
         "      the store under its own name or SAVED-NAME"},
        {"save", 1, 1, "save NAME", "the blank's text (0x30001); the host keeps it in the store"},
        {"macro", 2, 3, "macro NAME MACRO [TEMPLATE-ID]", "a print macro's value (manager message 3)"},
        {"macro-help", 0, 1, "macro-help [TEMPLATE-ID]", "the print macros' help (manager message 5)"},
        {"templates", 0, 0, "templates", "the template ids (manager message 4)"},
        {"flags", 0, 0, "flags", "the type flags (manager message 6)"},
        {"property", 2, 3, "property NAME CODE [A|B]", "a blank property (0x30002)"},
        {"send", 2, 3, "send NAME MESSAGE [CALL-ID|NUMBER]",
         "a blank message by name (CanArchive, Archive...)"},
        {"raw", 3, 7, "raw KEY CODE BYTES|- [-> true|false RESULT|- BYTES|-]",
         "a message as bytes in hex (a recording's); the module's reply must match the recorded one"},
        {"describe", 1, 1, "describe NAME", "describe the stored text (wmDescribeBlank)"},
        {"show", 1, 1, "show NAME", "show the stored text read-only (wmShowForm)"},
        {"hide", 0, 0, "hide", "hide the form (wmHideForm)"},
        {"origin", 0, 0, "origin", "where the form's content begins on the screen (wmFormOrigin)"},
        {"free", 1, 1, "free NAME", "free the blank (manager message 1)"},
        {"advance", 1, 1, "advance DURATION", "the host's clock moves on (90s, 5m, 2h, 1d)"},
        {"at", 1, 2, "at YYYY-MM-DD [HH:MM[:SS]]", "the host's clock is set"},
        {"call", 2, 5,
         "call ID ring A|B NUMBER [outgoing] | through BLANK | dial [CHANNEL] [busy] | connect | talk "
         "DURATION | "
         "hangup | release",
         "a call of the office's exchange: rings in on a side (or waits to be dialled out), is handed\n"
         "      to a blank's side (AttachCall), is dialled from its dial address, the blank's dial list or\n"
         "      its number (the line answers idle, or busy), answers and is put through when the blank\n"
         "      agrees (OnCallConnected), talks (connecting its blank first), hangs up (OnCallStateChanged)\n"
         "      or is released (OnCallReleased, DetachCall)"},
        {"connect", 1, 2, "connect ID [ID]",
         "the answered calls of one blank become a connection when the blank agrees (CanConnectSides,\n"
         "      ConnectSides)"},
        {"talk", 2, 2, "talk NAME DURATION|until-money",
         "the blank's connection talks second by second (TalkDuration, OnTalkCheck, OnTimer, a talk event\n"
         "      a minute); the talk stops by itself at the blank's allowed duration (OnTalkEnd kind 1); a "
         "blank\n"
         "      with no side B talks on its answered call A alone (put through again as the talk starts)"},
        {"channel", 4, kUnlimited, "channel N kind 2|3 TEXT",
         "what the host tells of channel N (rqChannelInfo): its type (2: ПА, МГЛ, АДАСЭ(д), СЛМ...) or\n"
         "      direction (3: исход)"},
        {"ledger", 0, 0, "ledger", "what the office booked on its accounts so far, and their balances"},
        {"expect", 2, kUnlimited, "expect WHAT ...",
         "a check: result CODE, reply VALUE (at +9 of the last send), stored NAME KEY [VALUE] (none: the\n"
         "      key left out), macro NAME MACRO VALUE, history NAME TEXT, shown NAME TEXT (the last text "
         "the\n"
         "      module had the host show),\n"
         "      balance ACCOUNT AMOUNT, booked ACCOUNT AMOUNT (booked on the account's charges so far),\n"
         "      call ID state STATE, connection NAME STATE|none, talk NAME SECONDS (the host's talk clock),\n"
         "      window CAPTION (a window of the module with that caption shows), window none [CAPTION]\n"
         "      (none shows, or none with that caption), focus NAME (the control with the focus in the\n"
         "      module's active window, or the highlighted item of a menu)"},
        // Operator input, on the module's own screen where the system has none.
        {"press", 1, kUnlimited, "press KEY...",
         "keys pressed in turn: Tab, Enter, Esc, Space, Back, F1-F24, PgUp, PgDn, Home, End, Ins, Del,\n"
         "      arrows (Up...), Pause, Apps, a letter or digit; modifiers in front: Shift+Tab, Ctrl+PgUp, "
         "Alt+Down"},
        {"type", 1, kUnlimited, "type TEXT", "the text typed where the keyboard is"},
        {"alt", 1, 1, "alt CHARACTER", "a character typed with Alt held (a hot key: alt 3, alt И)"},
        {"click", 2, 3, "click X Y [right]", "a mouse click at a point of the screen"},
        {"windows", 0, 0, "windows", "the module's visible windows, topmost first, with their places"},
        {"picture", 1, 1, "picture FILE", "the screen with the module's windows, as a PNG file"},
    };
    return kForms;
}

std::string StepsHelp() {
    std::string text;
    for (const StepForm& form : StepForms()) {
        text += "  ";
        text += form.Usage;
        // Six spaces, the same indent that the longer help texts carry after their own line
        // breaks, so that all their lines align.
        text += "\n      ";
        text += form.Help;
        text += '\n';
    }
    return text;
}

// The match is exact, including case. The pointer leads into the static table, so it may be kept
// and must not be freed.
const StepForm* FindStep(std::string_view name) {
    for (const StepForm& form : StepForms())
        if (form.Name == name) return &form;
    return nullptr;
}

// The names a send step may use with their codes. The same list supplies the suggestions when a
// name is unknown, so an entry added here is both accepted and suggested.
const std::vector<NamedMessage>& BlankMessages() {
    static const std::vector<NamedMessage> kMessages = {
        {"IsReadyToTalk", blank::message_codes::kIsReadyToTalk},
        {"UpdateFormState", blank::message_codes::kUpdateFormState},
        {"RefreshForm", blank::message_codes::kRefreshForm},
        {"OnTimer", blank::message_codes::kOnTimer},
        {"OnNotice", blank::message_codes::kOnNotice},
        {"AttachCall", blank::message_codes::kAttachCall},
        {"DetachCall", blank::message_codes::kDetachCall},
        {"OnCallReleased", blank::message_codes::kOnCallReleased},
        {"OnCallTariffData", blank::message_codes::kOnCallTariffData},
        {"OnCallStateChanged", blank::message_codes::kOnCallStateChanged},
        {"GetCallReadiness", blank::message_codes::kGetCallReadiness},
        {"OnCallConnected", blank::message_codes::kOnCallConnected},
        {"QueryProceed", blank::message_codes::kQueryProceed},
        {"OnExecuteStart", blank::message_codes::kOnExecuteStart},
        {"OnTalkCheck", blank::message_codes::kOnTalkCheck},
        {"OnResetTarTime", blank::message_codes::kOnResetTarTime},
        {"CanConnectSides", blank::message_codes::kCanConnectSides},
        {"ConnectSides", blank::message_codes::kConnectSides},
        {"OnTalkEvent", blank::message_codes::kOnTalkEvent},
        {"OnTalkEnd", blank::message_codes::kOnTalkEnd},
        {"ShowForm", blank::message_codes::kShowForm},
        {"HideForm", blank::message_codes::kHideForm},
        {"OnBackToOpen", blank::message_codes::kOnBackToOpen},
        {"OnCallInfoChanged", blank::message_codes::kOnCallInfoChanged},
        {"GetServiceFlag", blank::message_codes::kGetServiceFlag},
        {"CanArchive", blank::message_codes::kCanArchive},
        {"CanAnnul", blank::message_codes::kCanAnnul},
        {"CanPostpone", blank::message_codes::kCanPostpone},
        {"Archive", blank::message_codes::kArchive},
        {"Annul", blank::message_codes::kAnnul},
        {"Postpone", blank::message_codes::kPostpone},
        {"GetTag3", blank::message_codes::kGetTag3},
        {"CanUseCall", blank::message_codes::kCanUseCall},
    };
    return kMessages;
}

std::optional<std::uint32_t> BlankMessageCode(std::string_view name) {
    for (const NamedMessage& message : BlankMessages())
        if (message.Name == name) return message.Code;
    return std::nullopt;
}

// Returns null for an unknown word, which CheckCall turns into its message. The table is static
// because the returned pointer outlives the call.
const CallEventForm* FindCallEvent(std::string_view name) {
    static constexpr CallEventForm kEvents[] = {
        {"ring", CallEvent::Ring},       {"through", CallEvent::Through}, {"dial", CallEvent::Dial},
        {"connect", CallEvent::Connect}, {"talk", CallEvent::Talk},       {"hangup", CallEvent::HangUp},
        {"release", CallEvent::Release},
    };
    for (const CallEventForm& event : kEvents)
        if (event.Name == name) return &event;
    return nullptr;
}

// The order of the three tests matters: the row gives the bounds, and the bounds make the word
// indexes in CheckArguments valid.
std::optional<std::string> CheckStep(const ScenarioLine& line) {
    const StepForm* form = FindStep(line.Command());
    if (!form) return UnknownName("step", line.Command(), NamesOf(StepForms()));
    const std::size_t args = line.ArgCount();
    if (args < form->MinArgs || args > form->MaxArgs) return Usage(*form);
    return CheckArguments(line, *form);
}

// Decimal only and within 32 bits: 2147483647 passes, 2147483648 does not.
std::optional<std::int32_t> ParseInt(std::string_view text) { return Number<std::int32_t>(text); }

// "5m" becomes 5 * 60000 = 300000, and a plain "90" becomes 90000. Zero is a valid duration; a
// negative one is not.
std::optional<std::int64_t> ParseDuration(std::string_view text) {
    struct Unit {
        char Letter;
        std::int64_t Ms;
    };
    static constexpr Unit kUnits[] = {{'s', 1000}, {'m', 60'000}, {'h', 3'600'000}, {'d', 86'400'000}};
    std::int64_t unit = 1000;
    for (const Unit& u : kUnits)
        if (!text.empty() && text.back() == u.Letter) {
            unit = u.Ms;
            text.remove_suffix(1);
            // At most one letter may be taken off. Without leaving the loop, "5ms" would lose its
            // s and then its m and pass as five minutes; as it is, "5m" remains, which is no
            // number, and the text is refused. A unit letter alone leaves an empty text and fails
            // too.
            break;
        }
    const auto count = Number<std::int64_t>(text);
    constexpr std::int64_t kLimit = 3650LL * 86'400'000; // ten years
    // The limit is divided by the unit instead of the count being multiplied, so a huge count is
    // refused before the product could overflow. For days the limit is 3650, so "3650d" passes and
    // "3651d" does not.
    if (!count || *count < 0 || *count > kLimit / unit) return std::nullopt;
    return *count * unit;
}

std::optional<double> ParseMoment(std::string_view date, std::string_view time) {
    // The lengths are tested before the separators, so the fixed positions read here and below lie
    // inside the texts. Leading zeros are therefore required.
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') return std::nullopt;
    // Either HH:MM or HH:MM:SS. The second colon is looked at only when the length is 8, and
    // "9:30" with its 4 characters is refused.
    if (time.size() != 5 && !(time.size() == 8 && time[5] == ':')) return std::nullopt;
    if (time[2] != ':') return std::nullopt;
    const auto year = Number<int>(date.substr(0, 4));
    const auto month = Number<int>(date.substr(5, 2));
    const auto day = Number<int>(date.substr(8, 2));
    const auto hour = Number<int>(time.substr(0, 2));
    const auto minute = Number<int>(time.substr(3, 2));
    // Missing seconds count as 0, which keeps them apart from seconds that are written but are no
    // number.
    const auto second = time.size() == 8 ? Number<int>(time.substr(6, 2)) : std::optional<int>(0);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    // Up to here only the shape and the digits were checked, not the ranges: "25:00" gets this
    // far, and the answer of tryEncodeDateTime is returned unchanged.
    return tryEncodeDateTime({{*year, *month, *day}, {*hour, *minute, *second, 0}});
}

} // namespace kv::host
