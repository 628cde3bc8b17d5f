#pragma once

// Thrown by the test's terminate hook where the real program would end at once.
struct ProgramEnded {
    int exitCode;
};
