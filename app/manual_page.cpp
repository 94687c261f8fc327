/*
 * Builds the manual page as one string of roff markup. The fixed sections are literals that
 * already carry their own escapes, while the version, the date and the flag texts pass through
 * RoffEscape on their way in. The option entries go between the fixed parts, in the order
 * FlagDocs() returns them.
 */
#include "app/manual_page.h"

#include <sstream>

#include "app/options.h"

namespace app {

// Works one character at a time, so an escape just added is not escaped again. Text that is
// already escaped must not be passed in: its backslashes would show up in print.
std::string RoffEscape(std::string_view text) {
  std::string out;
  bool lineStart = true;
  for (char c : text) {
    // The zero-width \& only goes in front; the character itself is still added below. A line
    // starting with ".5 s" then prints its dot instead of being read as a request.
    if (lineStart && (c == '.' || c == '\'')) out += "\\&";
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";  // a plain "-" may print as a hyphen, which breaks copied flags
    else
      out += c;
    lineStart = c == '\n';
  }
  return out;
}

std::string ManualPage(std::string_view version, std::string_view date) {
  std::ostringstream m;
  m << ".TH HEMLOFT 6 \"" << RoffEscape(date) << "\" \"hemloft " << RoffEscape(version)
    << "\" \"Games\"\n"
    << ".SH NAME\n"
    << "hemloft \\- remake thrift\\-shop clothes, style the outfit and post the photo\n"
    << ".SH SYNOPSIS\n"
    << ".B hemloft\n"
    << ".RI [ options ]\n"
    << ".SH DESCRIPTION\n"
    << ".B hemloft\n"
    << "is a portrait, touch\\-first 3D casual game about running a clothes\\-remaking business, "
       "one day at a time: pick a second\\-hand garment from the thrift\\-shop rack, remake it in "
       "short hands\\-on steps, style the outfit, shoot the photo and post it.\n"
    << ".PP\n"
    << "In the window the mouse is the finger. Without a display the game renders offscreen and "
       "simulates 1/60 s per frame;\n"
    << ".B \\-\\-frames\n"
    << "or\n"
    << ".B \\-\\-autoplay\n"
    << "says when to stop.\n"
    << ".SH OPTIONS\n"
    << "A value can follow its flag as the next argument or after an equals sign "
       "(\\fB\\-\\-size=720x1280\\fR).\n";
  // Each entry is a .TP paragraph: the bold flag and its italic argument form the tag line, and
  // the help after the newline becomes the indented body.
  for (const FlagDoc& f : FlagDocs()) {
    m << ".TP\n\\fB" << RoffEscape(f.name) << "\\fR";
    if (!f.argument.empty()) m << " \\fI" << RoffEscape(f.argument) << "\\fR";
    m << "\n" << RoffEscape(f.help) << "\n";
  }
  m << ".SH FILES\n"
    << ".TP\n"
    << ".I $XDG_DATA_HOME/hemloft\n"
    << "Saved progress (\\fIprefs.sqlite3\\fR), the feed's pictures and the analytics log; "
       "\\fI~/.local/share/hemloft\\fR when \\fBXDG_DATA_HOME\\fR is unset.\n"
    << ".TP\n"
    << ".I publisher.json\n"
    << "In the data folder: the advertisement settings and the addresses of the privacy policy "
       "and the terms of use.\n"
    << ".TP\n"
    << ".I /usr/share/hemloft\n"
    << "The game's data files, found as \\fI../share/hemloft\\fR beside the program wherever it "
       "is installed.\n"
    << ".SH EXIT STATUS\n"
    << "0 after a normal run, 1 when the run failed (missing data files, an unwritable picture or "
       "an autoplay run that did not finish), 2 for a bad command line.\n"
    << ".SH EXAMPLES\n"
    << ".TP\n"
    << ".B hemloft \\-\\-size 720x1280\n"
    << "A bigger window.\n"
    << ".TP\n"
    << ".B hemloft \\-\\-headless \\-\\-autoplay \\-\\-days 3 \\-\\-screenshot end.png\n"
    << "Let the built\\-in player play three days without a window and keep the last frame.\n";
  return m.str();
}

}  // namespace app
