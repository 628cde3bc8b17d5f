#pragma once

#include <QLocale>

#include <string>

// Pins a locale for Qt and for the C library alike, as QApplication does from LANG, and puts
// both back at the end. A German locale pins de_DE.UTF-8 for the C library too, so that any
// conversion that still follows LC_NUMERIC meets the decimal comma; every other locale pins
// C.UTF-8. When the machine lacks the C library's locale the running test fails: a test that
// means German must never quietly run under C.
class PinnedLocale {
public:
    explicit PinnedLocale(const QLocale& locale);
    ~PinnedLocale();
    PinnedLocale(const PinnedLocale&) = delete;
    PinnedLocale& operator=(const PinnedLocale&) = delete;

    static QLocale german() { return QLocale(QLocale::German, QLocale::Germany); }

private:
    QLocale m_previousQt;
    std::string m_previousC;
};
