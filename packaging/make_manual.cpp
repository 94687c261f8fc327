// Build-time tool: writes the hemloft(6) manual page from the table behind --help.

#include <cstdio>
#include <string>

#include "app/manual_page.h"
#include "engine/storage/file_util.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_manual OUT_FILE VERSION DATE\n");
    return 2;
  }
  std::string error;
  if (!engine::WriteFileAtomic(argv[1], app::ManualPage(argv[2], argv[3]), &error)) {
    std::fprintf(stderr, "make_manual: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
