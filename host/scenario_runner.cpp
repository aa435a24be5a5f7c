#include "host/scenario_runner.h"

#include "blank/blank_message.h"
#include "host/module_screen.h"
#include "host/scenario_steps.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "plugin/manager_records.h"
#include "plugin/window_records.h"
#include "rtl/byte_view.h"
#include "rtl/cp1251.h"
#include "rtl/date_time.h"
#include "winsys/keys.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <utility>

namespace kv::host {
namespace {

// The high word of a tariff session id whose base index (its low 4 bits) is
// 15: the session names no tariff base.
constexpr std::int32_t kNoTariffBaseWord = 15;

// Takes Windows-1251 and gives UTF-8, so text that is already UTF-8 must not pass through here.
std::string Quoted(std::string_view cp1251Text) {
    std::string text(1, '"');
    text += cp1251::toUtf8(cp1251Text);
    text += '"';
    return text;
}

// A window that does not close with Esc after this many is the module's fault.
constexpr int kEscapesToClose = 8;

// The steps that make or unmake the module, its blanks or its form: under a
// modal window of the module they would pull the ground from under it.
constexpr std::string_view kStepsOutsideWindows[] = {"init", "finalize", "create", "free", "show", "hide"};
constexpr std::string_view kMessagesOutsideWindows[] = {"ShowForm", "HideForm"};

template <std::size_t N>
bool Holds(const std::string_view (&names)[N], std::string_view name) {
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

std::string DateTimeText(double value) {
    return tryFormatDateTime("DD.MM.YYYY HH:NN:SS", value)
        .value_or("invalid date-time " + std::to_string(value));
}

} // namespace

std::optional<ScenarioLine> ScriptSteps::NextStep() {
    if ((Failure && Failed == AfterFailure::Stop) || Next == Lines.size()) return std::nullopt;
    return Lines[Next++];
}

void ScriptSteps::StepFailed(const ScenarioFailure& failure) {
    if (!Failure) Failure = failure;
}

// Members are built in the order the header declares them: Out refers into Log, and Switchboard
// takes Out, so Log and Out must stay declared ahead of Switchboard. The two lambdas hold this,
// which stays valid because the runner can't be copied.
ScenarioRunner::ScenarioRunner(ModuleExports module, HostSimulator& host, std::ostream& out,
                               std::string baseDir, RunnerOptions options)
    : Module(module), Host(host), Log(out, options.Form), Out(Log.Details()), BaseDir(std::move(baseDir)),
      StoreDir(std::move(options.StoreDir)),
      Switchboard(host.GetOffice(), *this, Out,
                  {[this] { return HostNow(); }, [this](std::int64_t ms) { AdvanceClock(ms); }}) {}

ScenarioRunner::~ScenarioRunner() { SetInputSource(nullptr, nullptr); }

// The lines after one that opened a modal window run inside it, as the
// window waits: the same source gives them there and here.
std::optional<ScenarioFailure> ScenarioRunner::Run(std::string_view script) {
    const std::vector<ScenarioLine> lines = ParseScenario(script);
    std::optional<ScenarioFailure> badLines;
    for (const ScenarioLine& line : lines) {
        auto error = CheckStep(line);
        if (!error) continue;
        if (badLines)
            badLines->OtherBadLines.emplace_back(line.Number, std::move(*error));
        else
            badLines = ScenarioFailure{line.Number, std::move(*error), {}};
    }
    if (badLines) return badLines;

    ScriptSteps steps(lines, ScriptSteps::AfterFailure::Stop);
    StepSource* outer = std::exchange(Source, &steps);
    while (const auto line = steps.NextStep())
        if (auto failure = Step(*line)) steps.StepFailed(*failure);
    Finish();
    Source = outer;
    return steps.FirstFailure();
}

std::int32_t ScenarioRunner::WaitingStep(void* runner) {
    return static_cast<ScenarioRunner*>(runner)->RunWaitingStep() ? 1 : 0;
}

// The step the window waits in shows what it did so far (before a person is
// asked for the next), the next step runs, and the step waiting goes on.
bool ScenarioRunner::RunWaitingStep() {
    const Transcript::StepLabel waiting = Log.Interrupt(Host.Requests());
    Host.ClearRequests();
    const std::optional<ScenarioLine> line = Source ? Source->NextStep() : std::nullopt;
    bool more = true;
    if (line) {
        ++WaitingDepth;
        const auto failure = Step(*line);
        --WaitingDepth;
        if (failure) Source->StepFailed(*failure);
    } else {
        more = CloseWaitingWindow();
    }
    Log.Resume(waiting);
    Host.ClearRequests();
    return more;
}

// No steps come, and a window of the module waits: it closes as the operator
// closes it, with Esc, and the window under it (if it waits too) the same way.
bool ScenarioRunner::CloseWaitingWindow() {
    const KvScreenLink* screen = ModuleScreen();
    if (!screen || EscapesLeft <= 0) return false;
    --EscapesLeft;
    const std::vector<ScreenWindow> windows = ScreenWindows(*screen);
    Log.BeginStep(0, "no more steps while a window of the module waits: Esc closes it");
    if (!windows.empty()) Out << "  window " << Quoted(windows.front().Caption) << '\n';
    screen->pressKey(screen->screen, winsys::keys::kEscape, winsys::shift::kNone);
    screen->deliver(screen->screen);
    Log.EndStep(Host.Requests(), false, "");
    return true;
}

std::optional<std::string> ScenarioRunner::RefusedInWindow(const ScenarioLine& line) const {
    if (WaitingDepth == 0) return std::nullopt;
    const std::string& command = line.Command();
    const bool refused = Holds(kStepsOutsideWindows, command) ||
                         (command == "send" && Holds(kMessagesOutsideWindows, line.Words[2]));
    if (!refused) return std::nullopt;
    const KvScreenLink* screen = ModuleScreen();
    const std::vector<ScreenWindow> windows = screen ? ScreenWindows(*screen) : std::vector<ScreenWindow>{};
    return "\"" + line.Text + "\" cannot run while a modal window of the module waits for input (" +
           (windows.empty() ? std::string("none shows") : Quoted(windows.front().Caption)) +
           "): close it first";
}

std::optional<ScenarioFailure> ScenarioRunner::Step(const ScenarioLine& line) {
    if (auto error = CheckStep(line)) return ScenarioFailure{line.Number, *error, {}};
    Log.BeginStep(line.Number, line.Text);
    Host.ClearRequests();
    // The module's windows wait for this runner's steps (another runner may
    // have had them), and those a step leaves open when no more come get a
    // fresh count of Esc presses.
    SetInputSource(&ScenarioRunner::WaitingStep, this);
    EscapesLeft = kEscapesToClose;
    for (auto& [ref, blank] : Host.GetOffice().Blanks)
        blank.HostTime = HostNow();
    auto error = RefusedInWindow(line);
    if (!error) error = Execute(line);
    Log.EndStep(Host.Requests(), line.Command() == "expect", error.value_or(""));
    if (error) return ScenarioFailure{line.Number, *error, {}};
    return std::nullopt;
}

// Its closing entries use line number 0, as no script line stands behind them. Finalize clears
// Initialized, so a second call does not finalize again, though it prints a ledger that isn't
// empty once more.
void ScenarioRunner::Finish() {
    if (Initialized) {
        Log.BeginStep(0, "the module is still initialized: finalizing it");
        Host.ClearRequests();
        (void)Finalize();
        Log.EndStep(Host.Requests(), false, "");
    }
    if (Host.GetOffice().Tariff.Ledger.empty()) return;
    Log.BeginStep(0, "what the office booked");
    Host.ClearRequests();
    ShowLedger();
    Log.EndStep(Host.Requests(), false, "");
}

// Null covers both an unknown name and a blank without stored text. The pointer leads into the map
// entry, so read it before the next step: a save or create under the same name replaces the text.
const std::string* ScenarioRunner::StoredText(std::string_view name) const {
    const auto it = Blanks.find(name);
    return it != Blanks.end() && it->second.Stored ? &*it->second.Stored : nullptr;
}

std::optional<std::string> ScenarioRunner::Execute(const ScenarioLine& line) {
    const std::string& command = line.Command();
    if (command == "init") return Init();
    if (command == "finalize") return Finalize();
    if (command == "create") return Create(line);
    if (command == "save") return Save(line.Words[1]);
    if (command == "macro") return Macro(line);
    if (command == "macro-help") return Help(line);
    if (command == "templates") return Templates();
    if (command == "flags") return Flags();
    if (command == "describe") return Describe(line.Words[1]);
    if (command == "show") return Show(line.Words[1]);
    if (command == "hide") return Hide();
    if (command == "origin") return Origin();
    if (command == "property") return Property(line);
    if (command == "send") return SendNamed(line);
    if (command == "expect" && line.Words[1] == "window") return ExpectWindow(line);
    if (command == "expect" && line.Words[1] == "focus") return ExpectFocus(line);
    if (command == "raw") return RawStep(line);
    if (command == "expect") return Expect(line);
    if (command == "call") return CallStep(line);
    if (command == "connect") return ConnectStep(line);
    if (command == "talk") return TalkStep(line);
    if (command == "channel") return ChannelStep(line);
    if (command == "advance" || command == "at") return ClockStep(line);
    if (command == "press" || command == "type" || command == "alt" || command == "click" ||
        command == "windows" || command == "picture")
        return OperatorStep(line);
    if (command == "ledger") {
        ShowLedger();
        return std::nullopt;
    }
    return Free(line.Words[1]);
}

// Key is a blank's handle, or 0 for messages not sent to one blank. Only the low byte of the
// return value counts, and it must be exactly 1. The result starts at -1, so a module that leaves
// it alone shows as -1. LastResult is updated on failure too.
bool ScenarioRunner::Send(std::uint32_t key, std::uint32_t code, ByteRecord& message,
                          std::string_view label) {
    std::int32_t result = -1;
    const bool ok = (Module.ProcessMessage(key, code, message.data(), &result) & 0xFF) == 1;
    LastResult = result;
    Out << "  " << label << " (" << Hex(code) << ", key " << Hex(key) << ") -> " << (ok ? "true" : "false")
        << ", result " << result << '\n';
    return ok;
}

// A message without a buffer.
bool ScenarioRunner::SendBare(std::uint32_t key, std::uint32_t code, std::string_view label) {
    std::int32_t result = -1;
    const bool ok = (Module.ProcessMessage(key, code, nullptr, &result) & 0xFF) == 1;
    LastResult = result;
    Out << "  " << label << " (" << Hex(code) << ", key " << Hex(key) << ") -> " << (ok ? "true" : "false")
        << ", result " << result << '\n';
    return ok;
}

// Splits at line feeds and drops one carriage return before each: "a\r\nb" prints as two lines, a
// and b. An empty line in the middle is printed, but a final line feed adds none, and empty text
// prints nothing.
void ScenarioRunner::PrintText(std::string_view cp1251Text) {
    std::string_view rest = cp1251Text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        Out << "    | " << cp1251::toUtf8(line) << '\n';
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
}

// Finding an entry doesn't mean the blank is open: freed and refused blanks stay in the map with
// Handle 0.
ScenarioRunner::BlankEntry* ScenarioRunner::Find(const std::string& name) {
    const auto it = Blanks.find(name);
    return it == Blanks.end() ? nullptr : &it->second;
}

// With a base folder of "cases", "a/b.txt" is read from "cases/a/b.txt", while a path starting
// with a slash is used as it is. Binary mode keeps line ends unchanged, and text is left untouched
// on failure.
std::optional<std::string> ScenarioRunner::ReadFile(std::string_view path, std::string& text) const {
    std::string full(path);
    if (!BaseDir.empty() && !full.empty() && full.front() != '/') full = BaseDir + "/" + full;
    std::ifstream file(full, std::ios::binary);
    if (!file) return "cannot read " + full;
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return std::nullopt;
}

std::optional<std::string> ScenarioRunner::Init() {
    std::int32_t paymentType = 0;
    const char* typeName = nullptr;
    std::int32_t result = -1;
    const bool ok =
        (Module.Initialize(HostWindow(), &paymentType, &typeName, &HostSimulator::Callback, &result) &
         0xFF) == 1;
    LastResult = result;
    Out << "  PT_Initialize -> " << (ok ? "true" : "false") << ", result " << result << '\n';
    if (ok) {
        Initialized = true;
        SyncScreenClock();
        Out << "  payment type " << paymentType << ", name " << Quoted(typeName ? typeName : "") << '\n';
    }
    return std::nullopt;
}

// A host closes what it handed the module before it finalizes it: every
// session, call and connection of the office is freed as an object, and the
// module answers true for those it had made an object for.
void ScenarioRunner::FreeHostObjects() {
    std::string freed;
    const auto free = [&](std::string_view kind, std::uint32_t handle) {
        std::int32_t result = -1;
        if ((Module.ProcessMessage(handle, plugin::mmFreeObject, nullptr, &result) & 0xFF) != 1) return;
        freed += " ";
        freed += kind;
        freed += " " + Hex(handle);
    };
    const Office& office = Host.GetOffice();
    for (const auto& entry : office.Connections)
        free("connection", entry.first);
    for (const auto& entry : office.Calls)
        free("call", entry.first);
    for (const auto& entry : office.Sessions)
        free("session", entry.first);
    if (!freed.empty()) Out << "  the host's objects freed:" << freed << '\n';
}

std::optional<std::string> ScenarioRunner::Finalize() {
    FreeHostObjects();
    std::int32_t result = -1;
    const bool ok = (Module.Finalize(&result) & 0xFF) == 1;
    Initialized = false;
    LastResult = result;
    Out << "  PT_Finalize -> " << (ok ? "true" : "false") << ", result " << result << '\n';
    std::string open;
    for (const auto& [name, entry] : Blanks)
        if (entry.Handle) open += " " + name;
    Out << "  blanks the host still holds:" << (open.empty() ? " none" : open) << '\n';
    // The module frees what it still had: those handles mean nothing now.
    for (auto& [name, entry] : Blanks)
        entry.Handle = 0;
    return std::nullopt;
}

std::optional<std::string> ScenarioRunner::Create(const ScenarioLine& line) {
    const std::string& name = line.Words[1];
    if (const BlankEntry* existing = Find(name); existing && existing->Handle)
        return "a blank named \"" + name + "\" is open already";
    std::string data;
    if (line.ArgCount() > 1 && line.Words[2] == "file") {
        if (auto error = ReadFile(line.Words[3], data)) return error;
        data = cp1251::fromUtf8(data);
    } else if (line.ArgCount() > 1 && line.Words[2] == "store") {
        const std::string& saved = line.ArgCount() == 3 ? line.Words[3] : name;
        std::string path;
        if (auto error = StorePath(saved, path)) return error;
        const auto stored = platform::readFile(path);
        if (!stored) return "nothing saved as \"" + saved + "\" in " + path;
        data = *stored;
    } else if (line.ArgCount() > 1) {
        data = cp1251::fromUtf8(Unescape(line.RestAfter(3)));
    }

    // The host's side of the order: the number and time the stored text
    // carries, or the next of the office's.
    BlankEntry entry;
    entry.HostRef = NextHostRef++;
    Blank& hostBlank = Host.GetOffice().Blanks[entry.HostRef];
    const auto storedNo = StoredValue(data, "1");
    hostBlank.OrderNo = storedNo ? ParseInt(*storedNo).value_or(NextOrderNo) : NextOrderNo;
    if (!storedNo) ++NextOrderNo;
    const auto storedTime = StoredValue(data, "2");
    hostBlank.OrderTime = storedTime ? stampToDateTime(*storedTime, HostNow()) : HostNow();
    hostBlank.HostTime = HostNow();
    hostBlank.Data = data;
    // The tariff session the host gives the order with its creation, and
    // answers for it from then on: named by the order, in no tariff base.
    hostBlank.TarSession = {static_cast<std::int32_t>(entry.HostRef), kNoTariffBaseWord};

    using namespace plugin::CreateBlankRecord;
    ByteRecord message(kSize + data.size());
    const ByteView view = message.view();
    view.put<std::uint32_t>(kHostReference, entry.HostRef);
    view.put<std::uint32_t>(kSession, Host.GetOffice().CurrentSession);
    view.put<std::int32_t>(kTarSessionLow, hostBlank.TarSession.Low);
    view.put<std::int32_t>(kTarSessionHigh, hostBlank.TarSession.High);
    if (!data.empty()) {
        view.put<std::int32_t>(kDataLength, static_cast<std::int32_t>(data.size()));
        view.put<std::int32_t>(kDataOffset, static_cast<std::int32_t>(kSize));
        view.copyFrom(kSize, data.data(), data.size());
    }
    Out << "  host reference " << Hex(entry.HostRef) << ", order " << hostBlank.OrderNo << ", "
        << (data.empty() ? std::string("a new blank") : std::to_string(data.size()) + " bytes of stored text")
        << '\n';
    if (Send(0, plugin::mmCreateBlank, message, "mmCreateBlank"))
        entry.Handle = view.get<std::uint32_t>(kHandle);
    Out << "  handle " << Hex(entry.Handle) << '\n';
    if (!data.empty()) entry.Stored = data;
    Blanks.insert_or_assign(name, std::move(entry));
    return std::nullopt;
}

// The host asks with no room first to learn the length, then with room for it.
std::optional<std::string> ScenarioRunner::Save(const std::string& name) {
    BlankEntry* entry = Find(name);
    if (!entry) return "no blank named \"" + name + "\"";
    using namespace blank::BlankTextRecord;
    ByteRecord probe(kSize);
    (void)Send(entry->Handle, blank::message_codes::kSaveText, probe, "save, asking the length");
    const auto length = probe.view().get<std::int32_t>(kRoom);
    if (length <= 0) {
        Out << "  nothing to store\n";
        return std::nullopt;
    }
    const auto size = static_cast<std::size_t>(length);
    ByteRecord save(kText + size);
    save.view().put<std::int32_t>(kRoom, length);
    if (!Send(entry->Handle, blank::message_codes::kSaveText, save, "save")) return std::nullopt;
    std::string text(size, '\0');
    save.view().copyTo(kText, text.data(), size);
    Out << "  stored text, " << size << " bytes:\n";
    PrintText(text);
    Host.GetOffice().Blanks[entry->HostRef].Data = text;
    entry->Stored = std::move(text);
    if (StoreDir.empty()) return std::nullopt;
    std::string path;
    if (auto error = StorePath(name, path)) return error;
    if (!platform::forceDirectories(StoreDir)) return "cannot make the store folder " + StoreDir;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!(file << *entry->Stored) || !file.flush()) return "cannot write " + path;
    Out << "  kept in " << path << '\n';
    return std::nullopt;
}

// The name is checked here because AskMacro uses the entry without testing it. If the module
// refuses the message, the step still succeeds and prints no value.
std::optional<std::string> ScenarioRunner::Macro(const ScenarioLine& line) {
    if (!Find(line.Words[1])) return "no blank named \"" + line.Words[1] + "\"";
    const auto reply = AskMacro(line.Words[1], line.Words[2],
                                line.ArgCount() == 3 ? *ParseInt(line.Words[3]) : kDefaultTemplateId);
    if (!reply) return std::nullopt;
    Out << "  value: ";
    if (reply->Kind.empty())
        Out << reply->Value << '\n';
    else if (reply->Kind == "text")
        Out << "text \"" << reply->Value << "\"\n";
    else
        Out << reply->Kind << ' ' << reply->Value << '\n';
    return std::nullopt;
}

// The macro's value as the module wrote it; nothing when the message failed.
std::optional<ScenarioRunner::MacroReply>
ScenarioRunner::AskMacro(const std::string& name, const std::string& macro, std::int32_t templateId) {
    BlankEntry* entry = Find(name);
    using namespace plugin::MacroValueRecord;
    namespace area = plugin::TypedValueRecord;
    constexpr std::uint16_t kRoom = 1024;
    constexpr std::size_t kArea = kSize;
    ByteRecord message(kArea + kValueHeaderSize + kRoom);
    const ByteView view = message.view();
    view.put<std::uint32_t>(kBlank, entry->Handle);
    view.putText(kName, kNameCapacity, cp1251::fromUtf8(macro));
    view.put<std::int32_t>(kValueLength, static_cast<std::int32_t>(kValueHeaderSize) + kRoom);
    view.put<std::int32_t>(kValueOffset, static_cast<std::int32_t>(kArea));
    view.put<std::int32_t>(kTemplateId, templateId);
    view.put<std::uint16_t>(kArea + area::kCount, kRoom);
    if (!Send(0, plugin::mmMacroValue, message, "mmMacroValue " + macro)) return std::nullopt;

    const auto kind = view.get<std::uint8_t>(kArea + area::kKind);
    const std::size_t count = std::min<std::size_t>(view.get<std::uint16_t>(kArea + area::kCount), kRoom);
    const std::size_t value = kArea + area::kValue;
    if (kind == 1) return MacroReply{"text", cp1251::toUtf8(view.getText(value, count))};
    if (kind == 2 && count == 4) return MacroReply{"integer", std::to_string(view.get<std::int32_t>(value))};
    if (kind == 3 && count == 8) {
        std::ostringstream money;
        money << static_cast<double>(view.get<std::int64_t>(value)) / 10000.0;
        return MacroReply{"money", money.str()};
    }
    if (kind == 5 && count == 8) return MacroReply{"date-time", DateTimeText(view.get<double>(value))};
    return MacroReply{"", "none written (kind " + std::to_string(kind) + ", " + std::to_string(count) +
                              " bytes)"};
}

// A blank message by its operation's name: the argument at +9 (a call of the
// scenario or a number), and what the module left there.
std::optional<std::string> ScenarioRunner::SendNamed(const ScenarioLine& line) {
    BlankEntry* entry = Find(line.Words[1]);
    if (!entry) return "no blank named \"" + line.Words[1] + "\"";
    std::int32_t argument = 0;
    if (line.ArgCount() == 3) {
        const std::string& word = line.Words[3];
        if (const auto call = Switchboard.Handle(word))
            argument = static_cast<std::int32_t>(*call);
        else if (const auto number = ParseInt(word))
            argument = *number;
        else
            return "\"" + word + "\" is neither a call of this scenario nor a number";
    }
    ByteRecord message(32);
    message.view().put<std::int32_t>(9, argument);
    const bool ok = Send(entry->Handle, *BlankMessageCode(line.Words[2]), message, line.Words[2]);
    const auto reply = message.view().get<std::int32_t>(9);
    LastReply = ok ? std::optional<std::int32_t>(reply) : std::nullopt;
    // A message without an argument answers at +9 (0: refused); one with an
    // argument shows its reply where it changed it.
    if (ok && (line.ArgCount() < 3 || reply != argument)) Out << "  reply at +9: " << reply << '\n';
    return std::nullopt;
}

std::optional<std::string> ScenarioRunner::Help(const ScenarioLine& line) {
    constexpr std::int32_t kCapacity = 4096;
    using namespace plugin::MacroHelpRecord;
    ByteRecord message(kSize + kCapacity + 1);
    const ByteView view = message.view();
    view.put<std::int32_t>(kTemplateId, line.ArgCount() == 1 ? *ParseInt(line.Words[1]) : kDefaultTemplateId);
    view.put<std::int32_t>(plugin::MacroHelpRecord::kCapacity, kCapacity);
    view.put<std::int32_t>(kOffset, static_cast<std::int32_t>(kSize));
    if (Send(0, plugin::mmMacroHelp, message, "mmMacroHelp")) PrintText(view.getText(kSize, kCapacity + 1));
    return std::nullopt;
}

std::optional<std::string> ScenarioRunner::Templates() {
    constexpr std::size_t kEntries = 16;
    using namespace plugin::TemplateIdsRecord;
    ByteRecord message(kIds + 4 * kEntries);
    const ByteView view = message.view();
    view.put<std::int32_t>(kRoom, 4 * kEntries);
    if (!Send(0, plugin::mmTemplateIds, message, "mmTemplateIds")) return std::nullopt;
    const std::size_t count =
        std::min<std::size_t>(static_cast<std::size_t>(view.get<std::int32_t>(kRoom)) / 4, kEntries);
    Out << "  template ids:";
    for (std::size_t i = 0; i < count; ++i)
        Out << ' ' << view.get<std::int32_t>(kIds + 4 * i);
    Out << '\n';
    return std::nullopt;
}

std::optional<std::string> ScenarioRunner::Flags() {
    using namespace plugin::TypeFlagsRecord;
    ByteRecord message(kSize);
    if (Send(0, plugin::mmTypeFlags, message, "mmTypeFlags"))
        Out << "  type flags " << message.view().get<std::int32_t>(kFlags) << '\n';
    return std::nullopt;
}

std::optional<std::string> ScenarioRunner::Describe(const std::string& name) {
    BlankEntry* entry = Find(name);
    if (!entry) return "no blank named \"" + name + "\"";
    const std::string text = entry->Stored.value_or("");
    using namespace plugin::DescribeBlankRecord;
    constexpr std::size_t kData = kSize;
    ByteRecord message(kData + text.size() + 1);
    const ByteView view = message.view();
    if (!text.empty()) {
        view.put<std::int32_t>(kDataLength, static_cast<std::int32_t>(text.size()));
        view.put<std::int32_t>(kDataOffset, static_cast<std::int32_t>(kData));
        view.copyFrom(kData, text.data(), text.size());
    }
    if (Send(0, plugin::wmDescribeBlank, message, "wmDescribeBlank")) {
        const std::string description = view.getText(kDescription, kDescriptionCapacity);
        Out << "  description:" << (description.empty() ? " (empty)" : "") << '\n';
        PrintText(description);
    }
    return std::nullopt;
}

std::optional<std::string> ScenarioRunner::Show(const std::string& name) {
    BlankEntry* entry = Find(name);
    if (!entry) return "no blank named \"" + name + "\"";
    const std::string text = entry->Stored.value_or("");
    using namespace plugin::ShowFormRecord;
    constexpr std::size_t kData = kSize;
    ByteRecord message(kData + text.size() + 1);
    const ByteView view = message.view();
    if (!text.empty()) {
        view.put<std::int32_t>(kDataLength, static_cast<std::int32_t>(text.size()));
        view.put<std::int32_t>(kDataOffset, static_cast<std::int32_t>(kData));
        view.copyFrom(kData, text.data(), text.size());
    }
    Out << "  showing " << (text.empty() ? "empty fields" : "the stored text read-only") << '\n';
    if (Send(0, plugin::wmShowForm, message, "wmShowForm"))
        Out << "  form window " << Hex(view.get<std::uint32_t>(kWindowHandle)) << '\n';
    return std::nullopt;
}

std::optional<std::string> ScenarioRunner::Hide() {
    (void)SendBare(0, plugin::wmHideForm, "wmHideForm");
    return std::nullopt;
}

std::optional<std::string> ScenarioRunner::Origin() {
    using namespace plugin::FormOriginRecord;
    ByteRecord message(kSize);
    if (Send(0, plugin::wmFormOrigin, message, "wmFormOrigin"))
        Out << "  origin " << message.view().get<std::int32_t>(kX) << ", "
            << message.view().get<std::int32_t>(kY) << '\n';
    return std::nullopt;
}

std::optional<std::string> ScenarioRunner::Property(const ScenarioLine& line) {
    BlankEntry* entry = Find(line.Words[1]);
    if (!entry) return "no blank named \"" + line.Words[1] + "\"";
    const std::int32_t code = *ParseInt(line.Words[2]);
    using namespace blank::PropertyRecord;
    constexpr std::int32_t kRoom = 256;
    constexpr std::size_t kData = kSize;
    ByteRecord message(kData + kRoom);
    const ByteView view = message.view();
    view.put<std::int32_t>(kCode, code);
    view.put<std::int32_t>(kLength, kRoom);
    view.put<std::int32_t>(kOffset, static_cast<std::int32_t>(kData));
    const char side = line.ArgCount() == 3 ? line.Words[3][0] : 'A';
    view.put<char>(kData + 4, side);
    if (!Send(entry->Handle, blank::message_codes::kGetProperty, message, "property " + line.Words[2]))
        return std::nullopt;

    const auto length = static_cast<std::size_t>(std::clamp(view.get<std::int32_t>(kLength), 0, kRoom));
    Out << "  value: ";
    using namespace blank::property_codes;
    switch (code) {
    case kProcTime:
    case kExecTime:
        Out << "date-time " << DateTimeText(view.get<double>(kData)) << '\n';
        break;
    case kTotalCost:
        Out << "amount " << view.get<double>(kData) << '\n';
        break;
    case kSides:
    case kDisplayNumberB:
    case kDisplayNumberA:
        Out << "text " << Quoted(view.getText(kData, length)) << '\n';
        break;
    case kSideValue:
    case kSideValue2:
        Out << "side " << view.get<char>(kData + 4) << ": " << view.get<std::int32_t>(kData) << '\n';
        break;
    default:
        Out << "integer " << view.get<std::int32_t>(kData) << '\n';
    }
    return std::nullopt;
}

std::optional<std::string> ScenarioRunner::Free(const std::string& name) {
    BlankEntry* entry = Find(name);
    if (!entry) return "no blank named \"" + name + "\"";
    if (SendBare(entry->Handle, plugin::mmFreeObject, "mmFreeObject")) entry->Handle = 0;
    return std::nullopt;
}

} // namespace kv::host
