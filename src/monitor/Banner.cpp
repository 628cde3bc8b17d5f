/*
 * Moves the banner one step per call by counting BannerOffset down.
 */
#include "monitor/Banner.h"

#include "monitor/Context.h"
#include "monitor/MainView.h"
#include "monitor/MonitorState.h"

void ScrollBanner(Context& ctx)
{
    MonitorState& state = ctx.state;
    // On the first call, and again at zero, the count restarts at half the width.
    if (state.BannerOffset == 0)
        state.BannerOffset = state.BannerHalfWidth;
    --state.BannerOffset;
    ctx.view.setBannerLeft(-state.BannerOffset);
}
