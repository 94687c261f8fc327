/*
 * Checks the manual page against the flag table and pins down the escaping used to build the
 * expected entries. The first test searches with an offset that only moves forward, so the entries
 * have to follow the table's order and end before the files section. The second feeds the escaping
 * short strings on its own.
 */
#include "app/manual_page.h"

#include <gtest/gtest.h>

#include "app/options.h"

namespace {

TEST(ManualPageTest, OptionsSectionIsTheHelpTableInOrder) {
  const std::string page = app::ManualPage("1.2.3", "2026-01-02");
  EXPECT_EQ(page.rfind(".TH HEMLOFT 6 \"2026\\-01\\-02\" \"hemloft 1.2.3\"", 0), 0u)
      << page.substr(0, 80);
  const std::string help = app::HelpText();
  size_t from = page.find(".SH OPTIONS");
  ASSERT_NE(from, std::string::npos);
  for (const app::FlagDoc& f : app::FlagDocs()) {
    std::string entry = ".TP\n\\fB" + app::RoffEscape(f.name) + "\\fR";
    if (!f.argument.empty()) entry += " \\fI" + app::RoffEscape(f.argument) + "\\fR";
    entry += "\n" + app::RoffEscape(f.help) + "\n";
    const size_t at = page.find(entry, from);
    ASSERT_NE(at, std::string::npos) << "manual lacks or reorders " << f.name;
    // Searching on from the end of this entry makes order count: an entry placed before its
    // predecessor is not found.
    from = at + entry.size();
    EXPECT_NE(help.find(std::string(f.help)), std::string::npos) << f.name;
  }
  EXPECT_LE(from, page.find(".SH FILES"));
}

TEST(ManualPageTest, RoffEscapeKeepsTextLiteral) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"--size WxH", "\\-\\-size WxH"},
      {"C:\\dir", "C:\\edir"},
      {".hidden at a line start", "\\&.hidden at a line start"},
      {"first\n'quoted", "first\n\\&'quoted"},
      {"a dot. mid-line", "a dot. mid\\-line"},
      {"$XDG_DATA_HOME/hemloft", "$XDG_DATA_HOME/hemloft"},
  };
  for (const Case& c : cases) EXPECT_EQ(app::RoffEscape(c.in), c.out) << c.in;
}

}  // namespace
