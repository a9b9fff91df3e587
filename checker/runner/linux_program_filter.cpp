// program_filter.hpp on Linux: a seccomp filter of classic BPF, made on the
// stack (no memory is allocated between fork and exec); the answers to its
// user notifications, in the supervisor.
#include "program_filter.hpp"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace runner {

namespace {

#if defined(__x86_64__)
constexpr std::uint32_t kArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr std::uint32_t kArchitecture = AUDIT_ARCH_AARCH64;
#else
constexpr std::uint32_t kArchitecture = 0; // not known here: no filter
#endif

constexpr std::uint32_t kNumber = offsetof(seccomp_data, nr);
constexpr std::uint32_t kArch = offsetof(seccomp_data, arch);
constexpr std::uint32_t kFirstArgument = offsetof(seccomp_data, args); // its low word

constexpr std::uint32_t kAllow = SECCOMP_RET_ALLOW;

constexpr std::uint32_t refused(int error)
{
    return SECCOMP_RET_ERRNO | (static_cast<std::uint32_t>(error) & SECCOMP_RET_DATA);
}

// A filter of at most kLength instructions, each added in order.
class Filter {
  public:
    void load(std::uint32_t offset)
    {
        add(BPF_LD | BPF_W | BPF_ABS, offset, 0, 0);
    }
    void answer(std::uint32_t action)
    {
        add(BPF_RET | BPF_K, action, 0, 0);
    }
    // With the call's number loaded: `action` for call `number`.
    void answer(long number, std::uint32_t action)
    {
        add(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(number), 0, 1);
        answer(action);
    }
    void jump(unsigned code, std::uint32_t value, std::uint8_t if_true, std::uint8_t if_false)
    {
        add(BPF_JMP | code | BPF_K, value, if_true, if_false);
    }
    bool set()
    {
        if (full_) {
            errno = E2BIG;
            return false;
        }
        sock_fprog program = {size_, code_};
        return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
               prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program, 0, 0) == 0;
    }
    // As set(), with a listener for its SECCOMP_RET_USER_NOTIF answers: its
    // descriptor, or -1 with errno set.
    int set_with_listener()
    {
        if (full_) {
            errno = E2BIG;
            return -1;
        }
        sock_fprog program = {size_, code_};
        if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
            return -1;
        }
        return static_cast<int>(syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER,
                                        SECCOMP_FILTER_FLAG_NEW_LISTENER, &program));
    }

  private:
    void add(unsigned code, std::uint32_t value, std::uint8_t if_true, std::uint8_t if_false)
    {
        if (size_ == kLength) {
            full_ = true;
            return;
        }
        code_[size_++] = {static_cast<std::uint16_t>(code), if_true, if_false, value};
    }
    static constexpr unsigned short kLength = 96;
    sock_filter code_[kLength] = {};
    unsigned short size_ = 0;
    bool full_ = false; // a filter cut short would let through what it lacks
};

// The filter of confine_program, with `start` the answer to a start of
// another process where `processes` is 1.
void make_filter(Filter& filter, std::size_t processes, std::uint32_t start)
{
    // Calls of another ABI (x86's 32-bit ones through int 0x80, x32's,
    // arm32's) have other numbers: none is known, so none is made.
    filter.load(kArch);
    filter.jump(BPF_JEQ, kArchitecture, 1, 0);
    filter.answer(refused(ENOSYS));
    filter.load(kNumber);
#if defined(__x86_64__)
    filter.jump(BPF_JGE, 0x40000000U, 0, 1); // __X32_SYSCALL_BIT
    filter.answer(refused(ENOSYS));
#endif
    // Keys of the caller's, and keys that outlive the check.
    filter.answer(SYS_add_key, refused(EPERM));
    filter.answer(SYS_request_key, refused(EPERM));
    filter.answer(SYS_keyctl, refused(EPERM));
    // Memory that no process holds: System V shared memory, message queues
    // and semaphores, POSIX message queues, memory files. Without
    // bubblewrap the program shares the machine's IPC namespace, whose
    // objects are reached by id or by name: every call on them is refused,
    // not only the ones that make them.
    for (const long call :
         {SYS_shmget, SYS_shmat, SYS_shmctl, SYS_shmdt, SYS_msgget, SYS_msgsnd, SYS_msgrcv,
          SYS_msgctl, SYS_semget, SYS_semop, SYS_semtimedop, SYS_semctl, SYS_mq_open, SYS_mq_unlink,
          SYS_mq_timedsend, SYS_mq_timedreceive, SYS_mq_notify, SYS_mq_getsetattr}) {
        filter.answer(call, refused(EPERM));
    }
    filter.answer(SYS_memfd_create, refused(EPERM));
#if defined(SYS_memfd_secret)
    filter.answer(SYS_memfd_secret, refused(EPERM));
#endif
    // Another process's descriptors and memory (report-exit's report).
#if defined(SYS_pidfd_getfd)
    filter.answer(SYS_pidfd_getfd, refused(EPERM));
#else
    filter.answer(438, refused(EPERM));      // pidfd_getfd, the same on both
#endif
    filter.answer(SYS_process_vm_readv, refused(EPERM));
    filter.answer(SYS_process_vm_writev, refused(EPERM));
    // The network: a check's box shares the machine's network namespace,
    // where an AF_UNIX socket reaches the machine's abstract names too, so
    // no socket of any family; io_uring would open one without the call.
    filter.answer(SYS_socket, refused(EACCES));
#if defined(SYS_io_uring_setup)
    filter.answer(SYS_io_uring_setup, refused(EPERM));
#else
    filter.answer(425, refused(EPERM));      // io_uring_setup, the same on both
#endif
    if (processes == 1) {
        // With more, LeakSanitizer's tracer needs ptrace; all it can reach
        // then is report-exit, which cannot be traced, and processes of the
        // program's own, under this filter.
        filter.answer(SYS_ptrace, refused(EPERM));
#if defined(SYS_fork)
        filter.answer(SYS_fork, start);
#endif
#if defined(SYS_vfork)
        filter.answer(SYS_vfork, start);
#endif
#if defined(SYS_clone3)
        filter.answer(SYS_clone3, refused(ENOSYS));
#else
        filter.answer(435, refused(ENOSYS)); // clone3, the same on both
#endif
        // clone: a thread (CLONE_THREAD) starts, a process does not. Its
        // flags are the first argument on both.
        filter.jump(BPF_JEQ, static_cast<std::uint32_t>(SYS_clone), 0, 3);
        filter.load(kFirstArgument);
        filter.jump(BPF_JSET, CLONE_THREAD, 1, 0);
        filter.answer(start);
    }
    filter.answer(kAllow);
}

} // namespace

bool confine_program(std::size_t processes, int* listener)
{
    if (listener != nullptr) {
        *listener = -1;
    }
    if (kArchitecture == 0) {
        return true;
    }
    // Message queues hold memory after their process has ended.
    const rlimit none = {0, 0};
    if (setrlimit(RLIMIT_MSGQUEUE, &none) != 0) {
        return false;
    }
    if (listener != nullptr && processes == 1) {
        Filter told;
        make_filter(told, processes, SECCOMP_RET_USER_NOTIF);
        *listener = told.set_with_listener();
        if (*listener >= 0) {
            return true;
        }
        // No user notification here (before Linux 5.0, or a listener set
        // already around lessoncheck): refused at once, untold.
    }
    Filter filter;
    make_filter(filter, processes, refused(EAGAIN));
    return filter.set();
}

bool answer_refused_start(int listener)
{
    seccomp_notif_sizes sizes = {};
    if (syscall(SYS_seccomp, SECCOMP_GET_NOTIF_SIZES, 0, &sizes) != 0) {
        return false;
    }
    // The system's structures may be larger than this header's.
    std::vector<unsigned char> asked(
        std::max<std::size_t>(sizes.seccomp_notif, sizeof(seccomp_notif)));
    std::vector<unsigned char> told(
        std::max<std::size_t>(sizes.seccomp_notif_resp, sizeof(seccomp_notif_resp)));
    auto* notification = reinterpret_cast<seccomp_notif*>(asked.data());
    while (ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, notification) != 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    auto* answer = reinterpret_cast<seccomp_notif_resp*>(told.data());
    answer->id = notification->id;
    answer->error = -EAGAIN;
    // ENOENT: the caller is gone already (killed): its start was refused all the same.
    while (ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, answer) != 0 && errno == EINTR) {
    }
    return true;
}

bool program_filter_holds()
{
    return kArchitecture != 0;
}

bool leave_callers_keyring()
{
    constexpr int kJoinSessionKeyring = 1; // KEYCTL_JOIN_SESSION_KEYRING
    if (syscall(SYS_keyctl, kJoinSessionKeyring, nullptr) >= 0) {
        return true;
    }
    // No keyrings here (ENOSYS), or a filter around lessoncheck refuses
    // them (EPERM, as a container's may): then none is reached either.
    return errno == ENOSYS || errno == EPERM;
}

} // namespace runner
