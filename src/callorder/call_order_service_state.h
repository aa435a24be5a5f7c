// The state of a side's charge, where the blank may have none.
#pragma once

#include "blank/blank_tar_service.h"

#include <memory>

namespace kv::callorder {

inline blank::tTarServiceState StateOf(const std::shared_ptr<blank::tBlankTarService>& service) {
    return service ? service->GetState() : blank::tssNotOpened;
}
inline bool Running(const std::shared_ptr<blank::tBlankTarService>& service) {
    return service && service->IsRunning();
}
inline bool Opened(const std::shared_ptr<blank::tBlankTarService>& service) {
    return StateOf(service) == blank::tssOpened;
}

} // namespace kv::callorder
