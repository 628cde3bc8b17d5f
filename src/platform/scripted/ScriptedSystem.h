/*
 * Fixed answers for the single-instance lock, screen size, version number, program path and random
 * numbers; tests change the public fields, and seeds counts how often seeding was asked for.
 */
#pragma once

#include "platform/RandomSource.h"
#include "platform/SingleInstance.h"
#include "platform/SystemInfo.h"

class ScriptedInstance : public SingleInstance {
public:
    bool available = true;
    bool acquire() override { return available; }
};

class ScriptedSystemInfo : public SystemInfo {
public:
    QSize screen{1920, 1080};
    /* Packs 6 into the top byte, 1 into the byte below it and 55 into the low 16 bits. */
    quint32 version = (6u << 24) | (1u << 16) | 55u;
    QString programPath = QStringLiteral("/usr/bin/tarifwacht");
    QSize screenSize() const override { return screen; }
    quint32 osVersion() const override { return version; }
    QString programFilePath() const override { return programPath; }
};

class ScriptedRandom : public RandomSource {
public:
    double value = 0.5;
    int seeds = 0;
    void seedFromTimeOfDay() override { ++seeds; }
    double next() override { return value; }
};
