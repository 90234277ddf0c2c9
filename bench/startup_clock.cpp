// Start-up time of window programs: from just before the process is spawned until the X server
// maps its top-level window of the given title, told by the server's own MapNotify event rather
// than by polling. Several programs are started in turns (a, b, a, b...), so that their figures
// share the machine's load; after one uncounted start of each, prints every run and each program's
// median, fastest and slowest, of the wall-clock time and of the processor time the program used
// (until it is stopped, just after the map), which the other programs on the machine disturb less.
//
//   bench_startup_clock <title> <runs> <program> [program...]
//
// DISPLAY names the X server; nothing else may map windows of that title on it meanwhile.

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

double nowMs()
{
    timespec time{};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return double(time.tv_sec) * 1e3 + double(time.tv_nsec) / 1e6;
}

struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The window's title: _NET_WM_NAME, or WM_NAME when the program sets only that.
std::string title(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t netWmName)
{
    for (const xcb_atom_t property : {netWmName, xcb_atom_t(XCB_ATOM_WM_NAME)}) {
        const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
            nullptr));
        if (reply && xcb_get_property_value_length(reply.get()) > 0)
            return {static_cast<const char*>(xcb_get_property_value(reply.get())),
                    size_t(xcb_get_property_value_length(reply.get()))};
    }
    return {};
}

struct Session {
    xcb_connection_t* connection;
    xcb_atom_t netWmName;
    std::string wanted;
};

struct Start {
    double wall = 0; // ms from the spawn to the map
    double cpu = 0;  // ms of processor time the program used until it was stopped after the map
};

// Starts the program and times it until its window of the wanted title was mapped; nothing when
// the program ended first or nothing showed within 30 seconds.
std::optional<Start> timeStart(const Session& session, const char* program)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(program), nullptr};
    pid_t child = 0;
    const double start = nowMs();
    const int failed = posix_spawn(&child, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", program, std::strerror(failed));
        return std::nullopt;
    }

    std::optional<double> elapsed;
    pollfd events{xcb_get_file_descriptor(session.connection), POLLIN, 0};
    while (!elapsed && nowMs() - start < 30000) {
        while (xcb_generic_event_t* raw = xcb_poll_for_event(session.connection)) {
            const Reply<xcb_generic_event_t> event(raw);
            if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY)
                continue;
            const double mapped = nowMs();
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
            if (!elapsed &&
                title(session.connection, map->window, session.netWmName) == session.wanted)
                elapsed = mapped - start;
        }
        if (elapsed || waitpid(child, nullptr, WNOHANG) == child)
            break;
        poll(&events, 1, 100);
    }
    if (!elapsed)
        std::fprintf(stderr, "%s: no window \"%s\" mapped\n", program, session.wanted.c_str());
    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!elapsed)
        return std::nullopt;
    const auto ms = [](const timeval& time) {
        return double(time.tv_sec) * 1e3 + double(time.tv_usec) / 1e3;
    };
    return Start{*elapsed, ms(usage.ru_utime) + ms(usage.ru_stime)};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <title> <runs> <program> [program...]\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[2]);
    const std::vector<const char*> programs(argv + 3, argv + argc);

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "cannot connect to the X server\n");
        return 1;
    }
    // Top-level windows are children of the root: their maps reach its substructure listeners.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    const Session session{connection, atom(connection, "_NET_WM_NAME"), argv[1]};
    xcb_flush(connection);

    // One start of each, not counted: the first start after Xvfb's own start also pays for the
    // server's first fonts and for files not yet in the page cache.
    for (const char* program : programs)
        if (!timeStart(session, program))
            return 1;
    std::vector<std::vector<double>> walls(programs.size());
    std::vector<std::vector<double>> cpus(programs.size());
    for (int run = 0; run < runs; ++run) {
        for (size_t i = 0; i < programs.size(); ++i) {
            const std::optional<Start> start = timeStart(session, programs[i]);
            if (!start)
                return 1;
            walls[i].push_back(start->wall);
            cpus[i].push_back(start->cpu);
            std::printf("%s %.1f ms, processor %.1f ms\n", programs[i], start->wall, start->cpu);
            std::fflush(stdout);
        }
    }
    const auto summary = [](std::vector<double> times) {
        std::sort(times.begin(), times.end());
        char text[64];
        std::snprintf(text, sizeof text, "%.1f ms (%.1f .. %.1f)", times[times.size() / 2],
                      times.front(), times.back());
        return std::string(text);
    };
    for (size_t i = 0; i < programs.size(); ++i)
        std::printf("%s: median %s, processor %s, %d runs\n", programs[i],
                    summary(walls[i]).c_str(), summary(cpus[i]).c_str(), runs);
    xcb_disconnect(connection);
    return 0;
}
