#pragma once

#include <QIcon>

// The application's own icon, in the sizes that the desktop asks for.
QIcon applicationIcon();
