// Composer: start-up, equation loading and the compiler run.
#include "driver/composer.h"

namespace vexa {

Composer& Composer::instance() {
  static Composer* composer = new Composer();  // lives until process exit
  return *composer;
}

Composer::Composer() = default;
Composer::~Composer() = default;

bool Composer::init(int, char**, bool) { return true; }

ModuleSources* Composer::addFile(const String&) { return nullptr; }

// The equation loader is not in place yet: every load fails.
bool Composer::loadEquation(const String&) { return false; }

bool Composer::run() { return !errors_; }

void Composer::start() {
  if (running_) return;
  running_ = true;
  run();
  running_ = false;
}

String Composer::equationName() const { return String(); }

}  // namespace vexa
