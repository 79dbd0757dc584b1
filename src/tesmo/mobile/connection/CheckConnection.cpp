#include "tesmo/mobile/connection/CheckConnection.h"

CheckConnection::CheckConnection() {
    status_ = monitor_.availability.add([this](bool availableNow) { onStatus(availableNow); });
}

CheckConnection::~CheckConnection() { stop_checking(); }

void CheckConnection::check_url(const std::string& url, bool persistant) {
    persistant_ = persistant;
    lastStatus_.clear();
    stop_checking();
    monitor_.start(url);
}

void CheckConnection::stop_checking() { monitor_.stop(); }

void CheckConnection::onStatus(bool availableNow) {
    available = availableNow;
    std::string status = available ? FOUND_CONNECTION : LOST_CONNECTION;
    bool changed = status != lastStatus_;
    lastStatus_ = status;
    if (!persistant_) stop_checking();
    if (changed) signal.dispatch(status);
}
