#pragma once
// nestview's three stored settings (the file-type mask, the folder shown,
// the Shift-JIS switch) as a value, read from and written to the user's
// settings store (organisation ORIVANT, application = the program file's
// base name, group MOSSGATE). Every value is stored as text.
#include <QString>

struct WindowSettings {
    QString mask = QStringLiteral("*.htm*");   // MASK
    QString directory = QStringLiteral("/");   // DIRECTORY; a stored "C:\" is the root
    bool shiftJis = true;                      // NKF: "1" on, "0" off

    // NKF's stored text: a whole decimal integer, 0 off and any other on;
    // a text that is no integer is on.
    static bool parseShiftJis(const QString &stored);
    // A stored folder as a folder of this system ("C:\" is the root).
    static QString parseDirectory(const QString &stored);
};

// The settings as read, in the order MASK, DIRECTORY, NKF. A value stored
// as anything but text stops the reading there: `failure` names it, and
// `count` tells how many settings before it were read (missing ones are the
// defaults above).
struct StoredSettings {
    WindowSettings values;
    int count = 0;
    QString failure; // empty when all three were read
};

// `programName`: the running program file's base name ("nestview").
StoredSettings readSettings(const QString &programName);
// Throws common::FileError when the settings store cannot be written.
void writeSettings(const QString &programName, const WindowSettings &settings);
