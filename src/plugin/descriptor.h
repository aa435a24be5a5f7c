// The module-wide state, all of it in one place (the log keeps its own): the
// registration record that ties the exports to the one blank class and form
// class, the one object registry with the directories its orders share, and
// the application's owner window.
#pragma once

#include "plugin/blank_class.h"
#include "plugin/frame.h"
#include "plugin/object_manager.h"
#include "plugin/pt_api.h"
#include "plugin/shared_directories.h"

#include <memory>
#include <vector>

namespace kv::plugin {

using tHookFunction = bool (*)(std::int32_t* result);

struct tPluginDescriptor {
    const tBlankClass* BlankClass = nullptr;
    const tFormClass* FormClass = nullptr;
    tHookFunction OnStart = nullptr;
    tMessageHandler MessageHandler = nullptr;
    std::unique_ptr<tPluginForm> Form;
    // Forms PT_Finalize could not free because the module's code under them
    // was still running; freed at the next entry that finds them idle.
    std::vector<std::unique_ptr<tPluginForm>> RetiredForms;
    // Requests to the host under way: the module's code waits below each.
    std::int32_t CallOutDepth = 0;
    tHostCallback HostCallback = nullptr;
    tHookFunction OnStop = nullptr;

    // The registry exists from PT_Initialize to PT_Finalize; null outside. A
    // message that creates or runs a blank holds it too, so a host that stops
    // the module from inside one of the blank's requests cannot free it
    // underneath.
    std::shared_ptr<tObjectManager> Registry;
    // Forgotten with the registry: a module started again asks afresh.
    tSharedDirectories Directories;
    // The host's main window while the module is initialized, and the owner
    // it replaced, which PT_Finalize puts back.
    std::uint32_t OwnerHandle = 0;
    std::uint32_t SavedOwnerHandle = 0;
};

tPluginDescriptor& Descriptor();

inline std::shared_ptr<tObjectManager>& ObjectManagerSlot() { return Descriptor().Registry; }
inline tObjectManager* ObjectManager() { return ObjectManagerSlot().get(); }
inline tSharedDirectories& SharedDirectories() { return Descriptor().Directories; }

void RegisterPlugin(const tBlankClass* blankClass, const tFormClass* formClass, tHookFunction onStart,
                    tMessageHandler messageHandler, tHookFunction onStop);

} // namespace kv::plugin
