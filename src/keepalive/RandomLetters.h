#pragma once

#include <QString>

class RandomSource;

// n random capital letters from the generator; empty for n below 1. "A" and "Z" come up half
// as often as the others.
QString RandomLetters(RandomSource& random, qint32 n);
