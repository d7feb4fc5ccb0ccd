/*
 * Runs test code in a forked child and returns the text it produces, so changes the child makes to
 * itself never reach the test process. inChild sends the result through a pipe as UTF-8.
 * inOwnMounts runs its code in that child inside a new, private mount namespace. failModeChanges
 * installs a seccomp filter that makes mode-change calls fail with a chosen error.
 */
#include "ChildProcess.h"

#include <QByteArray>

#include <cstddef>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

QString inChild(const std::function<QString()>& run)
{
    int out[2];
    if (::pipe(out) != 0)
        return QStringLiteral("<no pipe>");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        const QByteArray said = run().toUtf8();
        [[maybe_unused]] const ssize_t written = ::write(out[1], said.constData(), size_t(said.size()));
        // _exit skips the exit handlers and static destructors the child inherited from the
        // parent.
        _exit(0);
    }
    ::close(out[1]);
    QByteArray got;
    char chunk[4096];
    // End of file comes only because the parent closed its own write end first; a read error also
    // ends the loop, keeping what arrived.
    for (ssize_t n; (n = ::read(out[0], chunk, sizeof chunk)) > 0;)
        got.append(chunk, n);
    ::close(out[0]);
    ::waitpid(child, nullptr, 0);
    return QString::fromUtf8(got);
}

QString inOwnMounts(const std::function<QString()>& run)
{
    return inChild([&]() -> QString {
        // Adding a user namespace lets an unprivileged process make a mount namespace; the
        // recursive private remount keeps its mounts from reaching the host.
        if ((::unshare(CLONE_NEWNS) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return kNoOwnMounts;
        return run();
    });
}

bool failModeChanges(int error)
{
#if defined(__x86_64__) || defined(__aarch64__)
#if defined(__x86_64__)
    constexpr unsigned arch = AUDIT_ARCH_X86_64;
#else
    constexpr unsigned arch = AUDIT_ARCH_AARCH64;
#endif
#ifndef __NR_chmod
    constexpr unsigned chmodCall = __NR_fchmodat;   // no older call of its own here
#else
    constexpr unsigned chmodCall = __NR_chmod;
#endif
    constexpr unsigned fchmodat2Call = 452;   // newer than some headers
    // Calls of another architecture pass; each jump on the four mode-change calls lands on the
    // last statement, which returns error masked to the data bits.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, arch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, chmodCall, 4, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fchmod, 3, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fchmodat, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, fchmodat2Call, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (unsigned(error) & SECCOMP_RET_DATA)),
    };
    sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    // No-new-privileges lets an unprivileged process install the filter.
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
#else
    (void)error;
    return false;
#endif
}
