#include "host/operator_monkey.h"

#include "credit/credit_enquiry_blank.h"
#include "forms/credit_enquiry_form.h"
#include "forms/module_form.h"
#include "host/office_json.h"
#include "plugin/plugin_entry.h"
#include "winsys/posix/headless_desktop.h"

#include <array>
#include <iterator>

namespace kv::host {

namespace {

namespace keys = winsys::keys;
namespace shift = winsys::shift;

// The module as its own file makes it: the credit enquiry and its form.
const forms::tModuleFormClass<forms::TfmSpravkaCredit> kFormClass;

plugin::tPluginDescriptor Registered() {
    plugin::tPluginDescriptor saved = std::exchange(plugin::Descriptor(), {});
    plugin::RegisterPlugin(&credit::tCreditSpravkaMTFClass::Class(), &kFormClass, nullptr, nullptr, nullptr);
    return saved;
}

// The exports as the module's file has them, on this process's module.
std::int32_t KV_STDCALL InitializeHere(std::uint32_t hostWindow, std::int32_t* paymentType,
                                       const char** typeName, tHostCallback callback,
                                       std::int32_t* result) noexcept {
    return plugin::Initialize(hostWindow, paymentType, typeName, callback, result) ? 1 : 0;
}
std::int32_t KV_STDCALL FinalizeHere(std::int32_t* result) noexcept {
    return plugin::Finalize(result) ? 1 : 0;
}
std::int32_t KV_STDCALL ProcessMessageHere(std::uint32_t key, std::uint32_t code, void* buffer,
                                           std::int32_t* result) noexcept {
    return plugin::ProcessMessage(key, code, buffer, result) ? 1 : 0;
}

// The keys an operator's fingers find, the editing and the menu's among them.
constexpr std::array<int, 34> kKeys = {
    keys::kTab,
    keys::kEnter,
    keys::kEscape,
    keys::kSpace,
    keys::kBack,
    keys::kDel,
    keys::kInsert,
    keys::kHome,
    keys::kEnd,
    keys::kPageUp,
    keys::kPageDown,
    keys::kUp,
    keys::kDown,
    keys::kLeft,
    keys::kRight,
    keys::kPause,
    keys::kApps,
    keys::kF1,
    keys::kF1 + 1,
    keys::kF1 + 2,
    keys::kF4,
    keys::kF1 + 4,
    keys::kF1 + 7,
    keys::kF1 + 9,
    keys::kF1 + 11,
    '0',
    '5',
    '9',
    'A',
    'C',
    'S',
    'V',
    'X',
    'Z',
};
// Mostly plain keys: Shift, Ctrl and Alt now and then, and together.
constexpr std::array<winsys::ShiftState, 8> kShifts = {
    shift::kNone,  shift::kNone, shift::kNone, shift::kNone,
    shift::kShift, shift::kCtrl, shift::kAlt,  shift::kShift | shift::kCtrl,
};

constexpr std::string_view kShowOrder = "send order ShowForm 0\n";

// The host's doings between the operator's, each a few steps of a script;
// saving the order and taking it up again twice as often as the others, as
// what the operator's work comes to is the stored text.
constexpr std::array<std::string_view, 13> kHostSteps = {
    "send order ShowForm 0\n",
    "send order HideForm\nsend order ShowForm 0\n",
    "send order RefreshForm\n",
    "send order UpdateFormState\n",
    "advance 30s\n",
    "save order\ncreate again store order\nexpect result 0\nfree again\n",
    "save order\ncreate again store order\nexpect result 0\nfree again\n",
    "free order\ncreate order\nexpect result 0\nsend order ShowForm 0\n",
    "free order\ncreate order stored "
    "0=0\\r\\n1=500\\r\\n2=20261214103000\\r\\n99.-1=1\\r\\n12=4952345678\\r\\n"
    "99.1=4952345678\\r\\n16=VZ,KV\\r\\nH.Count=2\\r\\nH.0=H2026121410\\r\\nH.1=I3000Создан оператором 7\n"
    "expect result 0\nsend order ShowForm 0\n",
    "send order Archive\n",
    "send order Postpone\n",
    "send order Annul\n",
    "send order CanArchive\n",
};

// What a byte of kind means: most actions are keys and characters.
enum tActionKind : std::uint8_t {
    akKey,
    akCharacter,
    akDigit,
    akNumber, // a paying number the office knows, as the caller tells it
    akAlt,
    akClick,
    akRightClick,
    akDoubleClick,
    akTime,
    akHost,
    akPicture,
};
constexpr std::array<tActionKind, 32> kKinds = {
    akKey,    akKey,        akKey,         akKey,       akKey,       akKey,   akKey,   akKey,
    akKey,    akKey,        akCharacter,   akCharacter, akCharacter, akDigit, akDigit, akDigit,
    akNumber, akAlt,        akAlt,         akAlt,       akClick,     akClick, akClick, akClick,
    akClick,  akRightClick, akDoubleClick, akTime,      akHost,      akHost,  akHost,  akPicture,
};
// A kind byte with this bit queues the action with the next one, so that a
// modal window the first opens takes the next: at most this many together.
constexpr std::uint8_t kQueueWithNext = 0x80;
constexpr std::size_t kMostQueued = 6;

} // namespace

OperatorMonkey::OperatorMonkey(const std::string& storeDir)
    : Saved(Registered()), Watch({&InitializeHere, &FinalizeHere, &ProcessMessageHere}),
      Runner(Watch.Watched(), Simulator, Out, {}, {TranscriptForm::Quiet, storeDir}) {
    Simulator.GetOffice() = DemoOffice();
    Steps("at 2026-12-14 10:00\ninit\ncreate order\nexpect result 0\nsend order ShowForm 0\n");
}

OperatorMonkey::~OperatorMonkey() {
    Runner.Finish();
    plugin::Descriptor() = std::move(Saved);
}

void OperatorMonkey::Play(std::span<const std::uint8_t> bytes) {
    for (std::size_t at = 0; at + kActionSize <= bytes.size() && FFaults.empty(); at += kActionSize) {
        Act(bytes[at], bytes[at + 1], bytes[at + 2]);
        ++FPlayed;
    }
}

void OperatorMonkey::Act(std::uint8_t kind, std::uint8_t first, std::uint8_t second) {
    winsys::HeadlessDesktop* screen = Screen();
    if (!screen) {
        FFaults.push_back("the module has no window on the headless desktop");
        return;
    }
    // An order the operator closed is opened again from the queue: the host
    // shows it once more.
    if (screen->zOrder().empty() && screen->pendingInput() == 0) Steps(kShowOrder);
    Operate(kind, first, second);
    if ((kind & kQueueWithNext) && ++Queued < kMostQueued && screen->pendingInput() > 0) return;
    Queued = 0;
    screen->deliverInput();
    Check(kind, first, second);
}

void OperatorMonkey::Operate(std::uint8_t kind, std::uint8_t first, std::uint8_t second) {
    winsys::HeadlessDesktop& screen = *Screen();
    const std::vector<winsys::Window*> windows = screen.zOrder();
    // A point of the topmost window, or of the screen when none shows.
    const winsys::Rect area = windows.empty() ? winsys::Rect{0, 0, 1280, 1024} : windows.front()->bounds();
    const winsys::Point point{area.left + static_cast<int>(first * (area.right - area.left) / 256),
                              area.top + static_cast<int>(second * (area.bottom - area.top) / 256)};
    switch (kKinds[kind % kKinds.size()]) {
    case akKey:
        screen.pressKey(kKeys[first % kKeys.size()], kShifts[second % kShifts.size()]);
        break;
    case akCharacter:
        screen.type(std::string(1, static_cast<char>(first < 32 ? ' ' : first)));
        break;
    case akDigit:
        screen.type(std::string(1, static_cast<char>('0' + first % 10)));
        break;
    case akNumber: {
        const auto& accounts = Simulator.GetOffice().Tariff.Accounts;
        if (!accounts.empty()) screen.type(accounts[first % accounts.size()].Number);
        break;
    }
    case akAlt:
        screen.typeAlt(static_cast<char>(first < 32 ? '0' + first % 10 : first));
        break;
    case akClick:
        screen.click(point);
        break;
    case akRightClick:
        screen.click(point, winsys::MouseButton::Right);
        break;
    case akDoubleClick:
        screen.doubleClick(point);
        break;
    case akTime:
        screen.advance(std::chrono::milliseconds(first * 100));
        break;
    case akHost:
        HostStep(first);
        break;
    case akPicture:
        static_cast<void>(screen.picture());
        break;
    }
}

void OperatorMonkey::HostStep(std::uint8_t which) {
    // What the operator queued goes first, as the host's message waits in the
    // queue behind it.
    if (winsys::HeadlessDesktop* screen = Screen()) screen->deliverInput();
    Steps(kHostSteps[which % kHostSteps.size()]);
}

void OperatorMonkey::Steps(std::string_view script) {
    for (const ScenarioLine& line : ParseScenario(script)) {
        if (auto failure = Runner.Step(line))
            FFaults.push_back("the host's \"" + line.Text + "\": " + failure->Message);
    }
    Out.str("");
    Simulator.ClearRequests();
}

void OperatorMonkey::Check(std::uint8_t kind, std::uint8_t first, std::uint8_t second) {
    // The host keeps no log of what it was asked meanwhile: a long run would
    // only grow it.
    Simulator.ClearRequests();
    Watch.CheckBlanks();
    for (const std::string& fault : Watch.Faults())
        FFaults.push_back(fault);
    Watch.ClearFaults();
    if (auto fault = RegistryFault()) FFaults.push_back(*fault);
    if (FFaults.empty()) return;
    const std::string action = "action " + std::to_string(FPlayed + 1) + " (" + std::to_string(kind) + " " +
                               std::to_string(first) + " " + std::to_string(second) + "): ";
    for (std::string& fault : FFaults)
        fault.insert(0, action);
}

std::optional<std::string> OperatorMonkey::RegistryFault() const {
    const plugin::tObjectManager* manager = plugin::ObjectManager();
    if (!manager) return "the module is no longer initialized";
    std::size_t blanks = 0;
    for (const plugin::tObjectManagerItem& entry : manager->Entries()) {
        if (entry.Kind != plugin::okBlank) continue;
        ++blanks;
        if (!Watch.HostBlanks().contains(entry.Key))
            return "the registry holds blank " + std::to_string(entry.Key) + ", which the host never created";
    }
    if (blanks != Watch.HostBlanks().size()) return "a blank the host created and did not free is gone";
    return std::nullopt;
}

winsys::HeadlessDesktop* OperatorMonkey::Screen() const {
    const auto* form = dynamic_cast<const forms::TfmCustomMTF*>(plugin::Descriptor().Form.get());
    return form ? dynamic_cast<winsys::HeadlessDesktop*>(&form->Application().Desktop()) : nullptr;
}

} // namespace kv::host
