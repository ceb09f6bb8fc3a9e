#pragma once

#include <QString>

// The boxes of the main window, as a run knows them.
enum class Box { Source, Removal, Result };

// The box's control in both editions' tables.
QString BoxName(Box box);
