// Text from a raw file placed into an HTML report: escaped so that a point named "<b>"
// or a comment holding markup shows as written and cannot change the page.
#pragma once

#include <string>
#include <string_view>

namespace kelvano {

// Replaces "&", "<", ">", '"' and "'" by their character references.
std::string HtmlEscape(std::string_view text);
// The same, appended to `out`.
void AppendHtmlEscaped(std::string& out, std::string_view text);

}  // namespace kelvano
