#pragma once

#include <QString>

#include <stdexcept>

// A failure inside the monitor tick, with the number and German text that the error
// report shows.
class TickFailure : public std::runtime_error {
public:
    TickFailure(int number, const QString& text)
        : std::runtime_error(text.toStdString()), m_number(number), m_text(text)
    {
    }
    int number() const { return m_number; }
    QString text() const { return m_text; }

private:
    int m_number;
    QString m_text;
};
