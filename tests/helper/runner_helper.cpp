// A program for the runner's own tests, the same on every system: each mode
// misbehaves in one way that the runner must survive.
//   runner_helper sleep         sleeps for 30 s
//   runner_helper flood         writes "y" lines for ever
//   runner_helper crash         ends with a bad memory access
//   runner_helper leave-child   starts a sleeping copy of itself, says "started", and ends
//   runner_helper daemon        (POSIX) leaves a daemon behind: a grandchild in a session of
//                               its own, which says "daemon <pid>", closes its output and
//                               sleeps for 30 s; then ends
//   runner_helper echo          writes back each line it reads, until the end of its input
//   runner_helper spin          computes for ever, writing and reading nothing
//   runner_helper slow-prompt   says nothing for 1.5 s, as a program can on a busy
//                               machine, then asks "ready: " and writes back the line
//   runner_helper three-prompts asks "one: ", "two: " and "three: ", each for a line,
//                               then writes the three lines back on one line
//   runner_helper slow-answer   asks "ready: ", reads a line, says nothing for 1.5 s,
//                               then writes the line back and ends
//   runner_helper allocate-in-children  (POSIX) four children of 100 MiB each, for 3 s
//   runner_helper fork-many     (POSIX) a hundred children that sleep for 2 s
//   runner_helper threads       a hundred threads that sleep for 2 s
//   runner_helper session-keyring  (Linux) writes its session keyring's id
//   runner_helper shared-memory ID  (Linux) says whether it could read and attach the
//                               System V shared memory segment ID, made by its caller
//   runner_helper sockets       (Linux) makes a socket of each of four families, a pair
//                               and an io_uring, and writes which it made and which failed
//   runner_helper allocate      uses 256 MiB of memory, then ends: under a smaller
//                               memory limit it fails, where the limit holds
//   runner_helper says-cannot-start
//                               says on standard error what a program that cannot
//                               be started would, and exits with 127
//   runner_helper write-fd3     writes "three" on descriptor 3 (POSIX)
//   runner_helper descriptors   writes "open" and each descriptor open past its three
//                               streams (POSIX)
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif
#if defined(__linux__)
#include <sys/shm.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <utility>
#endif

int main(int argc, char* argv[])
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "sleep") {
        std::this_thread::sleep_for(std::chrono::seconds(30));
    }
    else if (mode == "flood") {
        while (std::cout << "y\n") {
        }
    }
    else if (mode == "crash") {
#if defined(_WIN32)
        RaiseException(EXCEPTION_ACCESS_VIOLATION, 0, 0, nullptr);
#else
        std::signal(SIGSEGV, SIG_DFL); // not AddressSanitizer's report: the system's own end
        std::raise(SIGSEGV);
#endif
    }
    else if (mode == "leave-child") {
#if defined(_WIN32)
        // The copy inherits standard output, and so holds it open.
        std::string command = std::string("\"") + argv[0] + "\" sleep";
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process = {};
        if (CreateProcessA(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                           &startup, &process) == 0) {
            return 2;
        }
#else
        if (fork() == 0) {
            execl(argv[0], argv[0], "sleep", static_cast<char*>(nullptr));
            _exit(2);
        }
#endif
        std::cout << "started" << std::endl;
    }
#if !defined(_WIN32)
    else if (mode == "daemon") {
        const pid_t child = fork();
        if (child == 0) {
            setsid(); // out of the run's process group
            if (fork() == 0) {
                std::cout << "daemon " << getpid() << std::endl;
                close(STDOUT_FILENO);
                close(STDERR_FILENO);
                std::this_thread::sleep_for(std::chrono::seconds(30));
            }
            _exit(0);
        }
        waitpid(child, nullptr, 0);
    }
#endif
    else if (mode == "echo") {
        std::string line;
        while (std::getline(std::cin, line)) {
            std::cout << line << std::endl;
        }
    }
    else if (mode == "spin") {
        volatile unsigned long long turns = 0;
        while (true) {
            turns = turns + 1;
        }
    }
    else if (mode == "slow-prompt") {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        std::string line;
        std::cout << "ready: ";
        std::getline(std::cin, line);
        std::cout << line << std::endl;
    }
    else if (mode == "three-prompts") {
        std::string lines[3];
        const char* const prompts[3] = {"one: ", "two: ", "three: "};
        for (int i = 0; i < 3; ++i) {
            std::cout << prompts[i] << std::flush;
            std::getline(std::cin, lines[i]);
        }
        std::cout << lines[0] << " " << lines[1] << " " << lines[2] << std::endl;
    }
    else if (mode == "slow-answer") {
        std::string line;
        std::cout << "ready: " << std::flush;
        std::getline(std::cin, line);
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        std::cout << line << std::endl;
    }
    else if (mode == "allocate") {
        std::vector<char> block(256 << 20, 'x'); // every page of it written
        std::cout << block[block.size() / 2] << "\n";
    }
    else if (mode == "threads") {
        std::vector<std::thread> threads;
        for (int thread = 0; thread < 100; ++thread) {
            threads.emplace_back([] { std::this_thread::sleep_for(std::chrono::seconds(2)); });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        std::cout << "done" << std::endl;
    }
#if defined(__linux__)
    else if (mode == "session-keyring") {
        constexpr long kGetKeyringId = 0, kSessionKeyring = -3; // KEYCTL_*, KEY_SPEC_*
        std::cout << syscall(SYS_keyctl, kGetKeyringId, kSessionKeyring, 0) << std::endl;
    }
    else if (mode == "shared-memory" && argc > 2) {
        const int id = std::atoi(argv[2]);
        shmid_ds segment = {};
        const bool read = shmctl(id, IPC_STAT, &segment) == 0;
        void* attached = shmat(id, nullptr, SHM_RDONLY);
        const bool attach = attached != reinterpret_cast<void*>(-1);
        if (attach) {
            shmdt(attached);
        }
        std::cout << (read ? "read" : "not read") << (attach ? ", attached" : ", not attached")
                  << std::endl;
    }
    else if (mode == "sockets") {
        const std::pair<const char*, int> families[] = {
            {"inet", AF_INET}, {"inet6", AF_INET6}, {"unix", AF_UNIX}, {"netlink", AF_NETLINK}};
        for (const auto& [name, family] : families) {
            const int made = socket(family, family == AF_NETLINK ? SOCK_RAW : SOCK_STREAM, 0);
            std::cout << name << (made >= 0 ? " made" : " failed") << "\n";
            if (made >= 0) {
                close(made);
            }
        }
        int pair[2];
        const bool paired = socketpair(AF_UNIX, SOCK_STREAM, 0, pair) == 0;
        std::cout << "pair" << (paired ? " made" : " failed") << "\n";
        if (paired) {
            close(pair[0]);
            close(pair[1]);
        }
        constexpr long kIoUringSetup = 425; // the same on x86-64 and AArch64
        char parameters[120] = {};          // struct io_uring_params, all zero
        const long ring = syscall(kIoUringSetup, 1, parameters);
        std::cout << "io_uring" << (ring >= 0 ? " made" : " failed") << std::endl;
        if (ring >= 0) {
            close(static_cast<int>(ring));
        }
    }
#endif
#if !defined(_WIN32)
    else if (mode == "fork-many") {
        // A hundred children that sleep a moment: a bounded stand-in for a
        // program that starts processes without end.
        for (int child = 0; child < 100; ++child) {
            if (fork() == 0) {
                std::this_thread::sleep_for(std::chrono::seconds(2));
                return 0;
            }
        }
        while (wait(nullptr) > 0) {
        }
        std::cout << "done" << std::endl;
    }
    else if (mode == "allocate-in-children") {
        // Four children of 100 MiB each: all together over a limit of 256 MiB.
        for (int child = 0; child < 4; ++child) {
            if (fork() == 0) {
                std::vector<char> block(100 << 20, 'x'); // every page of it written
                std::this_thread::sleep_for(std::chrono::seconds(3));
                return block[block.size() / 2] == 'x' ? 0 : 1;
            }
        }
        while (wait(nullptr) > 0) {
        }
        std::cout << "done" << std::endl;
    }
#endif
    else if (mode == "says-cannot-start") {
        std::cerr << "cannot start ./thricestep: No such file or directory" << std::endl;
        return 127;
    }
#if !defined(_WIN32)
    else if (mode == "write-fd3") {
        const std::string three = "three\n";
        if (write(3, three.data(), three.size()) != static_cast<ssize_t>(three.size())) {
            return 2;
        }
    }
    else if (mode == "descriptors") {
        std::string open = "open";
        for (int fd = 3; fd < 1024; ++fd) {
            if (fcntl(fd, F_GETFD) >= 0) {
                open += " " + std::to_string(fd);
            }
        }
        std::cout << open << std::endl;
    }
#endif
    else {
        std::cerr << "runner_helper: unknown mode " << mode << "\n";
        return 2;
    }
    return 0;
}
