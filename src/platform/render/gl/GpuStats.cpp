#include "platform/render/gl/GpuStats.h"

#include <cstdio>
#include <ctime>

#include "platform/core/Log.h"
#include "platform/render/gl/GlApi.h"

namespace engine::gl {

namespace {
GpuCounters g_frame;
GpuCounters g_total;
// A broken state can raise an error every call; the log should show the
// first ones, not drown.
constexpr std::int64_t kLoggedErrors = 16;

// The calling thread's own CPU time: a software rasteriser's worker threads
// and a busy machine's waits stay out of it.
double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}
}  // namespace

GpuStats::DriverTime::DriverTime() : start_(ThreadSeconds()) {}

GpuStats::DriverTime::~DriverTime() {
    const double s = ThreadSeconds() - start_;
    g_frame.driverSeconds += s;
    g_total.driverSeconds += s;
}

void GpuStats::BeginFrame() {
    g_frame = {};
}
const GpuCounters& GpuStats::frame() {
    return g_frame;
}
const GpuCounters& GpuStats::total() {
    return g_total;
}

void GpuStats::CountDraw(std::int64_t instances, std::int64_t triangles) {
    for (GpuCounters* c : {&g_frame, &g_total}) {
        c->drawCalls += 1;
        c->instances += instances;
        c->triangles += triangles;
    }
}

int GpuStats::CheckErrors(const char* where) {
    int n = 0;
    // glGetError keeps one flag per kind; a bounded loop guards against a
    // lost context that reports forever.
    for (GLenum e = glGetError(); e != GL_NO_ERROR && n < 32; e = glGetError()) {
        ++n;
        if (g_total.glErrors + n <= kLoggedErrors) {
            char code[16];
            std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(e));
            Log::Error("GL error ", code, " at ", where);
        }
    }
    g_frame.glErrors += n;
    g_total.glErrors += n;
    return n;
}

}  // namespace engine::gl
