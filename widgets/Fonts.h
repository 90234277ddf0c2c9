#pragma once

// Makes the font "Tahoma" available: where no such family is installed, the metric-compatible
// one shipped with Wine is registered for this process.
void ensureTahoma();
