/*
 * Empty bodies with unnamed parameters: callers still build the arguments, which go unread.
 */
#include "classes/managers/AnalyticsManager.h"

void AnalyticsManager::init() {}

void AnalyticsManager::track_page(const std::string&) {}

void AnalyticsManager::track_event(const std::string&, const std::string&, const std::string&, int) {}

void AnalyticsManager::track_error(const std::string&) {}
