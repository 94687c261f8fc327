#pragma once

#include <string>

namespace app {

// What a frame showed, for grouping frame times in the run report.
struct FrameLabel {
  std::string step;    // the running step's object name; "" between steps
  std::string screen;  // "feed", "room", "shop", "thrift shop", "level" or "loading"
};

// The label of the frame about to run, read from the live game objects.
FrameLabel CurrentFrameLabel();

}  // namespace app
