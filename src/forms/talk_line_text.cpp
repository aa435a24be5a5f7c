/*
 * Splits whole seconds into minutes and seconds; minutes run on past an hour, so 3725 shows 62:05.
 */
#include "forms/talk_line_text.h"

#include "rtl/cp1251.h"
#include "rtl/format.h"

namespace kv::forms {

using namespace kv::literals;

std::string TalkLineText(std::int32_t talk_seconds) {
    if (talk_seconds < 1) return {};
    return kv::format("  Разговор %4d:%2.2dс."_w, talk_seconds / 60, talk_seconds % 60);
}

} // namespace kv::forms
