// A blank's history as the form's history page shows it: a bold navy line
// for each day, then the day's entries with their time.
#pragma once

#include "blank/blank_history.h"
#include "toolkit/rich_edit.h"

namespace kv::forms {

// Rebuilds `view` from `history` in one update bracket (closed even when
// building fails), ending scrolled to the last line. The first entry always
// gets its day line, today's too.
void ShowHistory(toolkit::TRichEdit& view, const blank::tBlankHistory& history);

} // namespace kv::forms
