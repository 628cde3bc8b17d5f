#pragma once

#include <QByteArray>
#include <QDate>

// Log lines of `count` sessions of one minute for 'Mobil', fifty a day from 08:00 on, from
// `first` on: years of history for the tests that fill the history from the log.
QByteArray MinuteSessionLog(QDate first, int count);
