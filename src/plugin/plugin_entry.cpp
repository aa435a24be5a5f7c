#include "plugin/plugin_entry.h"

#include "log/module_log.h"
#include "plugin/descriptor.h"
#include "rtl/cp1251.h"

#include <exception>
#include <vector>

namespace kv::plugin {
namespace {

using namespace kv::literals;

void ReleaseForm() noexcept;

// Every later message arrives through the descriptor; the form is the one
// instance every blank is shown in.
void SetUp(std::uint32_t hostWindow, std::int32_t* paymentType, const char** typeName,
           tHostCallback callback) {
    tPluginDescriptor& d = Descriptor();
    d.SavedOwnerHandle = d.OwnerHandle;
    d.OwnerHandle = hostWindow;
    if (paymentType) *paymentType = d.BlankClass->GetPaymentType();
    if (typeName) *typeName = d.BlankClass->GetTypeName();
    d.HostCallback = callback;
    if (d.FormClass) {
        // Started again without a stop: the old form goes before the new one
        // takes over what there is one of (the screen lent to the host, its clock).
        ReleaseForm();
        d.Form = d.FormClass->Create();
        if (d.Form) d.Form->Hide();
        // Room to keep it for later is made now, when running out of memory
        // can still fail the start rather than free a running form.
        d.RetiredForms.reserve(d.RetiredForms.size() + 1);
    }
}

bool FormInUse(const tPluginForm& form) { return Descriptor().CallOutDepth > 0 || form.InUse(); }

// The module's code may still be running under the form (an event of it, a
// question it asks, a request to the host it waits on, inside which the host
// stops the module): the form is closed now and freed once that returns.
void ReleaseForm() noexcept {
    tPluginDescriptor& d = Descriptor();
    if (!d.Form) return;
    try {
        if (FormInUse(*d.Form)) {
            d.Form->Retire();
            d.RetiredForms.push_back(std::move(d.Form));
            return;
        }
    } catch (...) {
        // A form that fails to close is kept all the same if there is room
        // (it is idle once its events return), else freed now.
        if (d.RetiredForms.size() < d.RetiredForms.capacity()) d.RetiredForms.push_back(std::move(d.Form));
    }
    d.Form.reset();
}

void FreeRetiredForms() noexcept {
    std::erase_if(Descriptor().RetiredForms, [](const std::unique_ptr<tPluginForm>& form) {
        try {
            return !FormInUse(*form);
        } catch (...) {
            return false;
        }
    });
}

void ReportLeftovers() noexcept {
    try {
        Descriptor().HostCallback = nullptr;
        if (tObjectManager* manager = ObjectManager(); manager && manager->Count() > 0)
            log::LogWrite(std::string("Зависших объектов: "_w) + std::to_string(manager->Count()));
        ObjectManagerSlot().reset();
        SharedDirectories().Clear();
    } catch (...) {
    }
}

// Building the line can itself fail (no memory): then the failure goes
// unlogged rather than out of the export.
void LogFailure(std::string_view step, std::string_view message) noexcept {
    try {
        log::LogWrite(std::string(step) + " -> FAIL Message:" + std::string(message));
    } catch (...) {
    }
}

} // namespace

std::uint32_t ApplicationOwnerHandle() noexcept { return Descriptor().OwnerHandle; }

bool Initialize(std::uint32_t hostWindow, std::int32_t* paymentType, const char** typeName,
                tHostCallback callback, std::int32_t* result) noexcept {
    log::StartLog();
    FreeRetiredForms();
    try {
        tPluginDescriptor& d = Descriptor();
        if (!ObjectManagerSlot()) ObjectManagerSlot() = std::make_shared<tObjectManager>();
        SetResult(result, rcInvalid);
        if (!d.BlankClass) return false;
        SetUp(hostWindow, paymentType, typeName, callback);
        if (d.OnStart) return d.OnStart(result);
        SetResult(result, rcOk);
        return true;
    } catch (const std::exception& e) {
        SetResult(result, rcFailed);
        LogFailure("PT_Initialize", e.what());
    } catch (...) {
        SetResult(result, rcFailed);
        LogFailure("PT_Initialize", "");
    }
    return false;
}

bool Finalize(std::int32_t* result) noexcept {
    tPluginDescriptor& d = Descriptor();
    d.OwnerHandle = d.SavedOwnerHandle;
    d.HostCallback = nullptr;
    bool answer = true;
    try {
        if (d.OnStop) {
            answer = d.OnStop(result);
        } else {
            SetResult(result, rcOk);
        }
    } catch (...) {
        SetResult(result, rcFailed);
        answer = false;
    }
    // Freeing the form and the leftovers goes on whatever the stop step did.
    FreeRetiredForms();
    ReleaseForm();
    ReportLeftovers();
    log::StopLog();
    return answer;
}

bool ProcessMessage(std::uint32_t key, std::uint32_t code, void* buffer, std::int32_t* result) noexcept {
    FreeRetiredForms();
    try {
        const tMessageHandler handler = Descriptor().MessageHandler;
        if (!handler) throw std::logic_error("no message handler");
        return handler(key, code, buffer, result);
    } catch (...) {
        SetResult(result, rcFailed);
        return false;
    }
}

} // namespace kv::plugin
