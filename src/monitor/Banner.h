#pragma once

struct Context;

// One step of the world-map banner: one twip to the right, wrapping at half its width,
// where the picture repeats.
void ScrollBanner(Context& ctx);
