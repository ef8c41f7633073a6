#pragma once

#include <future>

namespace platform {

// Work the desktop hands to a thread of its own (fonts, sounds, meshes). The browser build has no
// threads, so a plain static file server can serve it: there the same work runs inline, on the
// game's thread, when its result is first asked for.
#ifdef __EMSCRIPTEN__
inline constexpr std::launch kWorkerLaunch = std::launch::deferred;
inline constexpr bool kHasWorkerThreads = false;
#else
inline constexpr std::launch kWorkerLaunch = std::launch::async;
inline constexpr bool kHasWorkerThreads = true;
#endif

// Whether work started with kWorkerLaunch can be taken now without waiting on a thread: inline
// work always can.
template <class T>
bool WorkerReady(const std::future<T>& work) {
    const std::future_status s = work.wait_for(std::chrono::seconds(0));
    return s == std::future_status::ready || s == std::future_status::deferred;
}

}  // namespace platform
