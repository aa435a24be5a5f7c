/*
 * Keeps the one module-wide record, built on first use, and fills in its registration.
 */
#include "plugin/descriptor.h"

#include "plugin/route_message.h"

namespace kv::plugin {

tPluginDescriptor& Descriptor() {
    static tPluginDescriptor descriptor;
    return descriptor;
}

void RegisterPlugin(const tBlankClass* blankClass, const tFormClass* formClass, tHookFunction onStart,
                    tMessageHandler messageHandler, tHookFunction onStop) {
    tPluginDescriptor& d = Descriptor();
    d.BlankClass = blankClass;
    d.FormClass = formClass;
    d.OnStart = onStart;
    // Null selects RouteMessage.
    d.MessageHandler = messageHandler ? messageHandler : &RouteMessage;
    d.OnStop = onStop;
    // A form made through the previous form class must not outlive its registration.
    d.Form.reset();
}

} // namespace kv::plugin
