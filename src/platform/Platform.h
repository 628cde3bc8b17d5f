#pragma once

class Clock;
class ConnectionState;
class Dialogs;
class Files;
class Icmp;
class InterfaceCounters;
class Shell;
class Sound;
class SingleInstance;
class SystemInfo;
class RandomSource;
class Registry;
class SessionService;
class Tray;

// Every outside service the program uses, handed around as one bundle. main.cpp builds it
// from the Linux backends, tests from the scripted ones.
struct Platform {
    Clock& clock;
    ConnectionState& connection;
    Dialogs& dialogs;
    Icmp& icmp;
    Shell& shell;
    Sound& sound;
    SingleInstance& instance;
    SystemInfo& system;
    RandomSource& random;
    Registry& registry;
    Tray& tray;
    SessionService& session;
    InterfaceCounters& counters;
    Files& files;
};
