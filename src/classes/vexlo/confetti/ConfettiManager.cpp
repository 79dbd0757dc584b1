#include "classes/vexlo/confetti/ConfettiManager.h"

void ConfettiManager::create(const platform::Rectangle& rect) { rect_ = rect; }

void ConfettiManager::start() { running_ = true; }

void ConfettiManager::stop() { running_ = false; }
