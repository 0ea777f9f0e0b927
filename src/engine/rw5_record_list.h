// Lists the records the RW5 reader dispatches, for inspecting how a file is read.
#pragma once

#include <functional>
#include <string>

#include "infra/text_lines.h"

namespace kelvano {

// Called once per dispatched line: index of the line in `lines`, record code, and the
// line's text after rewrites and continuation joining.
using TRecordSink =
    std::function<void(int index, const std::string& code, const std::string& text)>;

// Walks `lines` as the report's main pass does and reports every line it dispatches.
void ListRw5Records(const TTextLines& lines, const TRecordSink& sink);

}  // namespace kelvano
