#pragma once
// Counters for the debug overlay and the render tests: draw calls and what
// they drew, and GL errors seen. One set per process (there is one GL
// context); main thread only.
#include <cstdint>

namespace engine::gl {

struct GpuCounters {
    std::int64_t drawCalls = 0;
    std::int64_t instances = 0;  // objects drawn (an instanced call counts each)
    std::int64_t triangles = 0;
    std::int64_t glErrors = 0;
    // Main-thread CPU time inside the GL calls where a driver does its work
    // (draws, buffer uploads, clears); the rest of drawing is the renderer's.
    double driverSeconds = 0;
};

class GpuStats {
  public:
    // Starts a new frame: `frame()` restarts from zero, `total()` keeps counting.
    static void BeginFrame();
    static const GpuCounters& frame();
    static const GpuCounters& total();

    // Called by every draw the renderer issues.
    static void CountDraw(std::int64_t instances, std::int64_t triangles);

    // Reads and clears the GL error flags, counts them and logs the first
    // few with `where`. Returns how many were pending.
    static int CheckErrors(const char* where);

    // Adds the main thread's CPU time from its making to its end to
    // `driverSeconds`; put around the driver's heavy calls only.
    class DriverTime {
      public:
        DriverTime();
        ~DriverTime();
        DriverTime(const DriverTime&) = delete;
        DriverTime& operator=(const DriverTime&) = delete;

      private:
        double start_;
    };
};

}  // namespace engine::gl
