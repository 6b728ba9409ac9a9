#pragma once
#include <QString>

namespace quillar::journeys {

class JourneyDriver;

// Walks the journey of this name; an unknown name fails.
void runJourney(JourneyDriver& driver, const QString& name);

}  // namespace quillar::journeys
