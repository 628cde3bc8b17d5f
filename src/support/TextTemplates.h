#pragma once

#include <QString>
#include <QStringList>

// Replaces %1 to %10 by the arguments, in that order, each pass on the previous result.
QString FillPlaceholders(const QString& templ, const QStringList& args);

// Turns backslash sequences into characters: \t tab, \n carriage return, \l line feed,
// \h double quote (either case); any other escaped character stands for itself.
QString ExpandEscapes(const QString& text);

QString FormatText(const QString& templ, const QStringList& args = {});

// The text up to its first NUL character.
QString CutAtNul(const QString& text);

// Index of the first entry that matches, counted from lowerBound; lowerBound - 1 when none.
int FindInList(const QString& needle, const QStringList& list, bool caseSensitive, bool wholeMatch,
               int lowerBound = 0);
