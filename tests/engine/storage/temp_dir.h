#pragma once

#include "tests/support/temp_dir.h"

namespace engine::testing {

// Storage tests' scratch folders.
class TempDir : public hemloft::testing::TempDir {
 public:
  TempDir() : hemloft::testing::TempDir("storage") {}
};

}  // namespace engine::testing
