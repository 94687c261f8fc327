#pragma once

#include <string>
#include <string_view>

namespace app {

// The hemloft(6) manual page in man(7) markup. Its OPTIONS section is written from FlagDocs(),
// the table --help prints, so the two cannot disagree.
std::string ManualPage(std::string_view version, std::string_view date);

// Text made safe for roff: backslashes and hyphens escaped, a line start that roff would take
// for a request (a dot or an apostrophe) guarded.
std::string RoffEscape(std::string_view text);

}  // namespace app
