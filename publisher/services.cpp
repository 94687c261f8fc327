/*
 * Keeps the installed package pointer; without one, callers share a single recorder that lives
 * until exit.
 */
#include "publisher/services.h"

#include "publisher/recording_services.h"

namespace publisher {
namespace {
Services* current = nullptr;
}

Services& Services::Get() {
  static RecordingServices fallback;
  return current ? *current : fallback;
}

void Services::Use(Services* services) { current = services; }

}  // namespace publisher
