#pragma once

#include "accounting/ProfileParse.h"

#include <memory>

// What the program knows of the data file between two looks at it. A file that cannot be
// read is not an empty one: its last version read stands in for it on the screen, and
// nothing is written over it until it can be read again.
struct DataFileState {
    int readError = 0; // of the last look (an errno); 0 when it could be read
    bool readNoticeShown = false;
    std::shared_ptr<const ProfileParse> lastKnown; // the last version read; none yet: nullptr
};
