#pragma once

// Guards the program folder against a second running copy: two copies must never share
// one data file.
class SingleInstance {
public:
    virtual ~SingleInstance() = default;
    // True when this process now owns the program folder; false when another copy does.
    virtual bool acquire() = 0;
};
