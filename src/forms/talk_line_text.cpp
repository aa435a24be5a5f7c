/*
 * Formats a talk time as minutes and two-digit seconds; 3725 seconds show as 62:05, without hours.
 */
#include "forms/talk_line_text.h"

#include "rtl/cp1251.h"
#include "rtl/format.h"

namespace kv::forms {

using namespace kv::literals;

std::string TalkLineText(std::int32_t talkSeconds) {
    if (talkSeconds < 1) return {};
    return kv::format("  Разговор %4d:%2.2dс."_w, talkSeconds / 60, talkSeconds % 60);
}

} // namespace kv::forms
