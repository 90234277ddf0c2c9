// The time a later start takes to have its word searched in the running window: from just before
// `kavrel WORD` is spawned until that process has ended. The later start ends when the running
// program has answered, and the running program answers once it has carried the request out: the
// word is in the word box, the search has run and the list's result holds its rows (the list
// paints them on the next turn of the running program's event loop). Prints every round and the
// median, fastest and slowest, of the wall-clock time, of the processor time of the later start
// and of the running program's meanwhile (which the machine's load disturbs less), and the
// running program's processor time over its whole run.
//
//   bench_handover <kavrel program> <rounds> <word> [word...]
//
// DISPLAY names the X server. The database is the one beside the program; the program is started
// first (its socket appears when it claims it), and an uncounted round waits for its window.

#include "app/InstanceName.h"
#include "app/MainWindow.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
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

double cpuMs(const rusage& usage)
{
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

pid_t spawn(const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int failed =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) {
        std::perror("posix_spawn");
        std::exit(1);
    }
    return child;
}

struct Round {
    double wall = 0;
    double cpu = 0;
};

// Runs a later start with one word and waits for its end.
Round handOver(const std::string& program, const std::string& word)
{
    Round round;
    const double start = nowMs();
    const pid_t child = spawn(program, {word});
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    round.wall = nowMs() - start;
    round.cpu = cpuMs(usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "the later start of «%s» ended with status %d\n", word.c_str(),
                     status);
        std::exit(1);
    }
    return round;
}

void printMedian(const char* what, std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::printf("%s: median %.1f ms (%.1f .. %.1f)\n", what, values[values.size() / 2],
                values.front(), values.back());
}

// The processor time of a running process so far, from the scheduler's own count (in ns).
double runningCpuMs(pid_t process)
{
    QFile schedstat(QStringLiteral("/proc/%1/schedstat").arg(process));
    if (!schedstat.open(QIODevice::ReadOnly))
        return 0;
    return schedstat.readAll().split(' ').value(0).toDouble() / 1e6;
}

bool isSocket(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISSOCK(info.st_mode);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_handover <kavrel program> <rounds> <word> [word...]\n");
        return 2;
    }
    const std::string program = argv[1];
    const int rounds = std::atoi(argv[2]);
    const std::vector<std::string> words(argv + 3, argv + argc);
    const QFileInfo binary(QFile::decodeName(argv[1]));
    const QString socket = InstanceName::forDatabase(
                               MainWindow::databaseFile(binary.canonicalPath() + QLatin1Char('/')))
                               .path;
    if (isSocket(socket)) {
        std::fprintf(stderr, "a program already listens for this database\n");
        return 1;
    }

    const pid_t running = spawn(program, {});
    const double deadline = nowMs() + 60'000;
    while (!isSocket(socket)) {
        if (nowMs() > deadline) {
            std::fprintf(stderr, "the program made no socket within 60 s\n");
            kill(running, SIGTERM);
            return 1;
        }
        usleep(5000);
    }
    // The first answer comes once the window is up.
    handOver(program, words.front());

    std::vector<double> walls;
    std::vector<double> cpus;
    std::vector<double> runningCpus;
    for (int i = 0; i < rounds; ++i) {
        const std::string& word = words[size_t(i) % words.size()];
        const double runningBefore = runningCpuMs(running);
        const Round round = handOver(program, word);
        const double runningCpu = runningCpuMs(running) - runningBefore;
        walls.push_back(round.wall);
        cpus.push_back(round.cpu);
        runningCpus.push_back(runningCpu);
        std::printf("round %d «%s»: %.1f ms; processor time: later start %.1f ms, running "
                    "program %.1f ms\n",
                    i + 1, word.c_str(), round.wall, round.cpu, runningCpu);
    }
    kill(running, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(running, &status, 0, &usage);

    printMedian("later start until its word is searched (wall clock)", walls);
    printMedian("later start's processor time", cpus);
    printMedian("running program's processor time meanwhile", runningCpus);
    std::printf("running program's processor time, start-up included: %.0f ms\n", cpuMs(usage));
    return 0;
}
