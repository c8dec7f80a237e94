// firstpaint: a preload library of the start-up meter that notices the first picture a
// program puts to the X server (its window's first paint, as Qt's xcb platform sends it:
// a shared-memory put, a plain put or xcb-util-image's put) and then, as the environment
// asks,
//   TALLIMER_FIRST_PAINT_REPORT=FILE  writes "CPU_NS MAXRSS_KIB" (the process's processor
//                                     time, all threads, and its peak resident memory so
//                                     far) to FILE and lets the program go on;
//   TALLIMER_FIRST_PAINT_EXIT=1       ends the process there, before the picture is sent,
//                                     so that a profiler's count stops at the first paint.
// The prototypes are libxcb's, written out so that no development header is needed.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

struct Cookie {
    unsigned int sequence;
};

std::atomic_flag seen = ATOMIC_FLAG_INIT;

void FirstPicture()
{
    if (seen.test_and_set())
        return;
    if (const char* file = std::getenv("TALLIMER_FIRST_PAINT_REPORT")) {
        timespec cpu{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        char line[64];
        const int length =
            std::snprintf(line, sizeof line, "%lld %ld\n",
                          static_cast<long long>(cpu.tv_sec) * 1000000000LL + cpu.tv_nsec, usage.ru_maxrss);
        const int fd = open(file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) {
            (void)!write(fd, line, static_cast<size_t>(length));
            close(fd);
        }
    }
    const char* stop = std::getenv("TALLIMER_FIRST_PAINT_EXIT");
    if (stop && *stop && *stop != '0')
        _exit(0);
}

// The real function: Qt's xcb platform plugin and the libraries it brings are opened
// locally, where RTLD_NEXT does not look, so the library is asked by name as well.
template <class Function> Function Next(const char* library, const char* name)
{
    void* real = dlsym(RTLD_NEXT, name);
    if (!real)
        if (void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD))
            real = dlsym(handle, name);
    if (!real) {
        std::fprintf(stderr, "firstpaint: no %s in %s\n", name, library);
        std::abort();
    }
    return reinterpret_cast<Function>(real);
}

}  // namespace

extern "C" {

Cookie xcb_shm_put_image(void* c, uint32_t drawable, uint32_t gc, uint16_t total_width, uint16_t total_height,
                         uint16_t src_x, uint16_t src_y, uint16_t src_width, uint16_t src_height, int16_t dst_x,
                         int16_t dst_y, uint8_t depth, uint8_t format, uint8_t send_event, uint32_t shmseg,
                         uint32_t offset)
{
    using Real = Cookie (*)(void*, uint32_t, uint32_t, uint16_t, uint16_t, uint16_t, uint16_t, uint16_t, uint16_t,
                            int16_t, int16_t, uint8_t, uint8_t, uint8_t, uint32_t, uint32_t);
    static const Real real = Next<Real>("libxcb-shm.so.0", "xcb_shm_put_image");
    FirstPicture();
    return real(c, drawable, gc, total_width, total_height, src_x, src_y, src_width, src_height, dst_x, dst_y, depth,
                format, send_event, shmseg, offset);
}

Cookie xcb_put_image(void* c, uint8_t format, uint32_t drawable, uint32_t gc, uint16_t width, uint16_t height,
                     int16_t dst_x, int16_t dst_y, uint8_t left_pad, uint8_t depth, uint32_t data_len,
                     const uint8_t* data)
{
    using Real = Cookie (*)(void*, uint8_t, uint32_t, uint32_t, uint16_t, uint16_t, int16_t, int16_t, uint8_t, uint8_t,
                            uint32_t, const uint8_t*);
    static const Real real = Next<Real>("libxcb.so.1", "xcb_put_image");
    FirstPicture();
    return real(c, format, drawable, gc, width, height, dst_x, dst_y, left_pad, depth, data_len, data);
}

Cookie xcb_image_put(void* c, uint32_t draw, uint32_t gc, void* image, int16_t x, int16_t y, uint8_t left_pad)
{
    using Real = Cookie (*)(void*, uint32_t, uint32_t, void*, int16_t, int16_t, uint8_t);
    static const Real real = Next<Real>("libxcb-image.so.0", "xcb_image_put");
    FirstPicture();
    return real(c, draw, gc, image, x, y, left_pad);
}

}  // extern "C"
